#!/usr/bin/env bash
# Runs every test but the end-to-end ones (`ctest -LE e2e`) as an unprivileged
# user, the way a packager's %check does, to catch tests outside tests/e2e that
# quietly need root. Run as root on a built folder: it is handed to the user
# nobody (65534) for the run and given back afterwards.
set -euo pipefail

build=${1:?usage: scripts/test-unprivileged.sh BUILD_DIR}
build=$(cd "$build" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

if [ "$(id -u)" -ne 0 ]; then
  cd "$build" && exec ctest -LE e2e --output-on-failure -j "$(nproc)"
fi
if ! "${as_nobody[@]}" test -r "$root/README.md"; then
  echo "test-unprivileged: $root cannot be read by an unprivileged user; skipped"
  exit 0
fi

owner=$(stat -c %u:%g "$build")
trap 'chown -R "$owner" "$build"' EXIT
chown -R 65534:65534 "$build"
cd "$build"
HOME="$build" "${as_nobody[@]}" ctest -LE e2e --output-on-failure -j "$(nproc)"
