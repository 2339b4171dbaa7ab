#!/usr/bin/env bash
# What `make dist` packs, packed here from the build's own program: the
# archive's name and its files, sums that check, and the program it holds
# printing its version line in a root that holds nothing else (no /dev, /proc,
# /etc or libraries): the static program needs nothing beside it.
#
#   dist_test.sh SOURCE_DIR PROGRAM MAN_PAGE WORK_DIR STATIC
#
# STATIC says whether this build links the program statically; where it does
# not (the sanitizer build, or static archives missing) there is nothing to
# pack and the test is skipped (77). The empty root needs chroot, so root;
# as anyone else the test checks the archive and then skips.
set -euo pipefail
src=${1:?source dir}
program=${2:?program}
man_page=${3:?man page}
work=${4:?work dir}
static=${5:?static}

if [ "$static" != 1 ]; then
  echo "skipped: this build links the program with shared libraries"
  exit 77
fi
fail() {
  echo "dist_test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
# Without the debug information of this build (a release build has none), so
# that packing takes a moment rather than seconds.
objcopy --strip-debug "$program" "$work/ujust-tovrel"
archive=$("$src/packaging/dist/pack.sh" "$work/ujust-tovrel" "$man_page" "$work/out")
name=$(basename "$archive" .tar.gz)
[[ $name =~ ^ujust-tovrel-[0-9]+(\.[0-9]+)*(\+[0-9]{8}\.[0-9]{6}\.git[0-9a-f]+)?-$(uname -m)-linux$ ]] ||
  fail "unexpected archive name $name"

listed=$(tar -tzf "$archive" | sort)
expected=$(printf '%s\n' "$name/" "$name/LICENSE" "$name/README.md" "$name/SHA256SUMS" \
  "$name/ujust-tovrel" "$name/ujust-tovrel.1" | sort)
[ "$listed" = "$expected" ] || fail "the archive holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"

mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
unpacked=$work/unpacked/$name
(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || fail "the sums do not check"
[ -x "$unpacked/ujust-tovrel" ] || fail "the program is not executable"
cmp -s "$unpacked/ujust-tovrel.1" "$man_page" || fail "the man page differs from the build's"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: running the program in an empty root needs root (chroot)"
  exit 77
fi
mkdir "$work/root"
cp "$unpacked/ujust-tovrel" "$work/root/"
outside=$("$unpacked/ujust-tovrel" -v)
inside=$(chroot "$work/root" /ujust-tovrel -v) || fail "the program did not run in the empty root"
[[ $inside == "ujust-tovrel version "* ]] || fail "unexpected version line in the empty root: $inside"
[ "$inside" = "$outside" ] || fail "the version line differs in the empty root: $inside (outside: $outside)"
rm -rf "$work"
