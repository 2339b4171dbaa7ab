#!/usr/bin/env bash
# The package versions that packaging/rpm/version.sh derives, in a throw-away
# repository with a made-up history, and their order by rpm's own comparison:
# a release, the snapshots after it (two of one day among them), the next
# release. Also the source RPM that build.sh makes there: its version, and a
# changelog written from git that keeps a per cent sign of a commit subject.
#
#   version_order_test.sh SOURCE_DIR WORK_DIR
#
# Exits 77 (skipped) where rpm or git is missing: `make test` installs rpm, a
# bare CMake build may not have it.
set -euo pipefail
src=${1:?source dir}
work=${2:?work dir}
for tool in rpm rpmspec rpmbuild git; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/repo/packaging/rpm" "$work/tarball/packaging/rpm"
for f in build.sh version.sh ujust-tovrel.spec debian-rpmbuild.macros; do
  cp "$src/packaging/rpm/$f" "$work/repo/packaging/rpm/"
done
cp "$src/packaging/rpm/version.sh" "$src/packaging/rpm/ujust-tovrel.spec" "$work/tarball/packaging/rpm/"
repo=$work/repo
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git -C "$repo" init -q
release=$(sed -n 's/^%global release_version //p' "$repo/packaging/rpm/ujust-tovrel.spec")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# commit EPOCH SUBJECT: a commit at that time (author and committer).
commit() {
  GIT_AUTHOR_DATE="@$1 +0000" GIT_COMMITTER_DATE="@$1 +0000" \
    git -C "$repo" -c user.name=Tester -c user.email=tester@example.org \
    commit -q --allow-empty -m "$2"
}
version() { "$repo/packaging/rpm/version.sh" "$repo/packaging/rpm/ujust-tovrel.spec"; }
short() { git -C "$repo" rev-parse --short=7 HEAD; }
# expect WHAT WANTED: the version (or the error) is WANTED; it is left in $got.
expect() {
  got=$(version 2>&1) || true
  [ "$got" = "$2" ] || fail "$1: version is '$got', expected '$2'"
}
vercmp() { rpm --eval "%{lua: print(rpm.vercmp('$1', '$2'))}"; }
bump() {
  sed -i "s/^%global release_version .*/%global release_version $1/" "$repo/packaging/rpm/ujust-tovrel.spec"
  git -C "$repo" add -A
}

# 1764763200 is 2025-12-03T12:00:00Z.
[ "$("$work/tarball/packaging/rpm/version.sh" "$work/tarball/packaging/rpm/ujust-tovrel.spec")" = "$release" ] ||
  fail "outside git the version is not ujust-tovrel.spec's $release"

git -C "$repo" add -A
commit 1764763200 "first commit"
expect "an untagged first commit" "$release^20251203.120000.git$(short)"
first=$got
git -C "$repo" tag "v$release"
expect "the commit tagged v$release" "$release"
tagged=$got
commit 1764766800 "a fix, 50% faster"
expect "a commit after the release" "$release^20251203.130000.git$(short)"
same_day_1=$got
commit 1764766801 "another fix, a second later"
expect "the next commit, on the same day" "$release^20251203.130001.git$(short)"
same_day_2=$got
commit 1764849600 "a fix on the next day"
expect "a commit on the next day" "$release^20251204.120000.git$(short)"
next_day=$got
git -C "$repo" tag v9.9.9
expect "a tag that disagrees with the RPM spec file" \
  "version.sh: HEAD is tagged v9.9.9, but ujust-tovrel.spec's release_version is $release"
git -C "$repo" tag -d v9.9.9 >/dev/null

# The source RPM of this snapshot.
out=$work/srpm
if "$repo/packaging/rpm/build.sh" srpm "$out" >"$work/build.log" 2>&1; then
  srpm=$(ls "$out"/*.src.rpm)
  [ "$(rpm -qp --qf '%{version}' "$srpm")" = "$next_day" ] ||
    fail "the source RPM's version is $(rpm -qp --qf '%{version}' "$srpm"), expected $next_day"
  log=$(rpm -qp --changelog "$srpm")
  head=$(head -1 <<<"$log")
  [ "$head" = "* Thu Dec 04 2025 Tester <tester@example.org> - $next_day-1" ] ||
    fail "changelog entry: $head"
  # The release commit is not listed: only what came after it.
  [ "$(tail -n +2 <<<"$log")" = "- a fix on the next day
- another fix, a second later
- a fix, 50% faster" ] || fail "changelog lines: $log"
else
  fail "build.sh srpm: $(cat "$work/build.log")"
fi

bump 0.1.1
commit 1764856800 "release 0.1.1"
git -C "$repo" tag v0.1.1
expect "the next release" "0.1.1"
next_release=$got

previous=""
for v in "$tagged" "$same_day_1" "$same_day_2" "$next_day" "$next_release"; do
  if [ -n "$previous" ] && [ "$(vercmp "$previous" "$v")" != -1 ]; then
    fail "rpm does not sort $previous before $v"
  fi
  previous=$v
done
# Before the first tag the snapshot already follows ujust-tovrel.spec's release.
[ "$(vercmp "$release" "$first")" = -1 ] || fail "rpm does not sort $release before $first"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "in order: $tagged < $same_day_1 < $same_day_2 < $next_day < $next_release"
