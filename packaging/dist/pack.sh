#!/usr/bin/env bash
# Packs the program for installing without a package manager: on Fedora
# Atomic images into ~/.local, with nothing layered onto the image.
#
#   packaging/dist/pack.sh PROGRAM MAN_PAGE OUTDIR
#
# Writes OUTDIR/ujust-tovrel-VERSION-ARCH-linux.tar.gz and prints its path. The
# archive holds one folder of the same name with the program, the man page,
# README.md, LICENSE and SHA256SUMS (the sums of the other four, for
# `sha256sum -c`). VERSION is the package version (packaging/rpm/version.sh)
# with a snapshot's `^` written `+`, which a shell takes without quoting; ARCH
# is this machine's (`uname -m`), the one the program was built for.
#
# The program must be static: the archive is for systems where nothing beside
# it is installed, and a program that needs an interpreter or shared libraries
# is refused. The same inputs give the same bytes: names sorted, owner root,
# every time the commit's (SOURCE_DATE_EPOCH when set).
set -euo pipefail

program=${1:?usage: pack.sh PROGRAM MAN_PAGE OUTDIR}
man_page=${2:?usage: pack.sh PROGRAM MAN_PAGE OUTDIR}
outdir=${3:?usage: pack.sh PROGRAM MAN_PAGE OUTDIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

if readelf --program-headers --wide "$program" | grep -q INTERP ||
  readelf --dynamic --wide "$program" | grep -q NEEDED; then
  echo "pack.sh: $program is not static (configure with TOVREL_STATIC=ON where the static libraries are installed)" >&2
  exit 1
fi

version=$("$root/packaging/rpm/version.sh")
name=ujust-tovrel-${version//^/+}-$(uname -m)-linux
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}

mkdir -p "$outdir"
stage=$(mktemp -d "$outdir/.pack-XXXXXX")
trap 'rm -rf "$stage"' EXIT
dir=$stage/$name
mkdir "$dir"
install -m 0755 "$program" "$dir/ujust-tovrel"
install -m 0644 "$man_page" "$dir/ujust-tovrel.1"
install -m 0644 "$root/README.md" "$root/LICENSE" "$dir/"
(cd "$dir" && sha256sum ujust-tovrel ujust-tovrel.1 README.md LICENSE >SHA256SUMS)
chmod 0644 "$dir/SHA256SUMS"

archive=$outdir/$name.tar.gz
tar --create --directory "$stage" --sort=name --owner=0 --group=0 --numeric-owner \
  --mtime="@$epoch" --format=gnu "$name" | gzip -n >"$archive.part"
mv "$archive.part" "$archive"
echo "$archive"
