#!/usr/bin/env bash
# Builds the RPMs of this repository's HEAD.
#
#   packaging/rpm/build.sh srpm OUTDIR [SPEC]  the source RPM into OUTDIR
#   packaging/rpm/build.sh rpm OUTDIR          the source RPM, then the binary
#                                              RPM rebuilt from it, into OUTDIR
#
# The sources are `git archive` of HEAD, so what is packaged is what is
# committed, never the state of the work tree. The packaged RPM spec file (also left in
# OUTDIR, for rpmlint) is the RPM spec file with three things from git: the package
# version (version.sh: the release on a tagged commit, else a snapshot that
# sorts after it), the commit id, which the binary built from the source RPM
# (here, or by COPR from the same source RPM) stamps in its version line, and
# the changelog entry: the commit's author and date and the subjects of the
# commits since the last release. On a system whose rpm has no CMake macros
# (Debian) the Fedora ones are loaded from debian-rpmbuild.macros, and build
# dependencies are not checked, because rpm cannot see Debian's packages.
set -euo pipefail

mode=${1:?usage: build.sh srpm|rpm OUTDIR [SPEC]}
outdir=${2:?usage: build.sh srpm|rpm OUTDIR [SPEC]}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
spec=${3:-$here/ujust-tovrel.spec}

mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)
# A fixed place for rpmbuild's tree, so that a compiler cache finds the same
# paths again from one run to the next.
work=$outdir/.rpmbuild
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/SOURCES" "$work/SPECS" "$work/BUILD"

name=$(rpmspec -q --srpm --qf '%{name}' "$spec")
version=$("$here/version.sh" "$spec")
release=$(rpmspec -q --srpm --define 'dist %{nil}' --qf '%{release}' "$spec")
commit=$(git -C "$root" rev-parse --verify HEAD)

git -C "$root" archive --format=tar.gz --prefix="$name-$version/" \
  -o "$work/SOURCES/$name-$version.tar.gz" HEAD

# The commits since the last release: since the newest release tag before
# HEAD, or all of them before the first release; the newest 30 by name.
last_release=$(git -C "$root" describe --tags --abbrev=0 --match 'v[0-9]*' --match '[0-9]*' \
  "$commit^" 2>/dev/null || true)
range=$commit
if [ -n "$last_release" ]; then range=$last_release..$commit; fi
count=$(git -C "$root" rev-list --count "$range")
changelog() {
  LC_ALL=C TZ=UTC0 git -C "$root" log -1 \
    --format="* %cd %an <%ae> - $version-$release" --date=format-local:'%a %b %d %Y' "$commit"
  # A subject is one line of text; a per cent sign would start a macro.
  git -C "$root" log -30 --format='- %s' "$range" | sed 's/%/%%/g'
  if [ "$count" -gt 30 ]; then
    echo "- and $((count - 30)) earlier commits"
  fi
}

packaged_spec=$outdir/$name.spec
{
  printf '%%global package_version %s\n' "$version"
  printf '%%global commit %s\n' "$commit"
  cat "$spec"
  changelog
} >"$packaged_spec"
cp "$packaged_spec" "$work/SPECS/$name.spec"
nvr=$name-$version-$(rpmspec -q --srpm --qf '%{release}' "$packaged_spec")

rpmbuild_args=(
  --define "_topdir $work"
  --define "_srcrpmdir $outdir"
  --define "_rpmdir $outdir"
  --define "_rpmfilename %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm"
)
if [ "$(rpm --eval '%{?cmake_build:defined}')" != defined ]; then
  rpmbuild_args+=(--load "$here/debian-rpmbuild.macros" --nodeps)
fi

rpmbuild "${rpmbuild_args[@]}" --nodeps --quiet -bs "$work/SPECS/$name.spec" >/dev/null
srpm=$outdir/$nvr.src.rpm
echo "$srpm"
if [ "$mode" = rpm ]; then
  rpmbuild "${rpmbuild_args[@]}" --quiet --rebuild "$srpm" >"$work/rebuild.log" 2>&1 ||
    { cat "$work/rebuild.log" >&2; exit 1; }
  echo "$outdir/$nvr.$(rpm --eval '%{_arch}').rpm"
fi
