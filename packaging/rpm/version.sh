#!/usr/bin/env bash
# Prints the package version of a source tree: the one rule for `make rpm` and
# for COPR (both go through build.sh).
#
#   packaging/rpm/version.sh [SPEC]
#
# ujust-tovrel.spec's release_version is the last release; it changes in the commit
# that is tagged with the next one.
#
# - A commit tagged vX.Y.Z (or X.Y.Z) builds X.Y.Z, which must then be the
#   release_version of ujust-tovrel.spec: a tag that disagrees with it is a mistake
#   and fails.
# - Any other commit builds a snapshot of the last release,
#   RELEASE^YYYYMMDD.HHMMSS.gitSHORT, with the time of the commit (committer
#   time, UTC; never the clock, so that a rebuild of the same commit gets the
#   same version). rpm sorts it after RELEASE and before every later release;
#   the time of day orders the snapshots of one day, which the short commit id
#   alone would not.
# - Outside a git work tree (a release tarball) it is ujust-tovrel.spec's
#   release_version, as the RPM spec file alone gives it. Git is asked only when the
#   source folder (two up from this script) is itself the top of a work tree:
#   a tarball unpacked inside another repository must not take its commits.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
spec=${1:-$here/ujust-tovrel.spec}

release=$(sed -n 's/^%global[ \t]\+release_version[ \t]\+\([^ \t]\+\)[ \t]*$/\1/p' "$spec")
if ! [[ $release =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
  echo "version.sh: no release_version of the form X.Y.Z in $spec" >&2
  exit 1
fi

root=$(cd "$here/../.." && pwd -P)
top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$root" ] ||
  ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  echo "$release"
  exit 0
fi

tagged=""
while read -r tag; do
  if [[ $tag =~ ^v?([0-9]+(\.[0-9]+)*)$ ]]; then
    if [ "${BASH_REMATCH[1]}" != "$release" ]; then
      echo "version.sh: HEAD is tagged $tag, but ujust-tovrel.spec's release_version is $release" >&2
      exit 1
    fi
    tagged=$release
  fi
done < <(git -C "$root" tag --points-at HEAD)
if [ -n "$tagged" ]; then
  echo "$tagged"
  exit 0
fi

when=$(TZ=UTC0 git -C "$root" log -1 --format=%cd --date=format-local:%Y%m%d.%H%M%S HEAD)
short=$(git -C "$root" rev-parse --short=7 HEAD)
echo "$release^$when.git$short"
