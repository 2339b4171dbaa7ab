#!/usr/bin/env bash
# Builds the RPMs of this repository's HEAD.
#
#   packaging/rpm/build.sh srpm OUTDIR [SPEC]  the source RPM into OUTDIR
#   packaging/rpm/build.sh rpm OUTDIR          the source RPM, then the binary
#                                              RPM rebuilt from it, into OUTDIR
#
# The sources are `git archive` of HEAD, so what is packaged is what is
# committed, never the state of the work tree. The commit id goes into the
# packaged spec, so that the binary built from the source RPM (here, or by
# COPR from the same source RPM) stamps it in its version line. On a system
# whose rpm has no CMake macros (Debian) the Fedora ones are loaded from
# debian-rpmbuild.macros, and build dependencies are not checked, because rpm
# cannot see Debian's packages.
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
version=$(rpmspec -q --srpm --qf '%{version}' "$spec")
nvr=$(rpmspec -q --srpm --qf '%{name}-%{version}-%{release}' "$spec")
commit=$(git -C "$root" rev-parse --verify HEAD)

git -C "$root" archive --format=tar.gz --prefix="$name-$version/" \
  -o "$work/SOURCES/$name-$version.tar.gz" HEAD
{
  printf '%%global commit %s\n' "$commit"
  cat "$spec"
} >"$work/SPECS/$name.spec"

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
