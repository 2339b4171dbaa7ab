#!/usr/bin/env bash
# Starts the browser. Where the system has recipe files installed it browses them;
# otherwise it browses the bundled samples in examples/just, seen at the
# system's recipe directory through a private mount namespace, with the sample
# `ujust` of examples/bin first on PATH. The recipe chosen in the browser runs
# inside the same namespace, after the browser has ended.
set -euo pipefail

binary=${1:?usage: scripts/run.sh BINARY}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
recipe_dir=/usr/share/ublue-os/just

shopt -s nullglob
installed=("$recipe_dir"/*.just)
shopt -u nullglob
if [ "${#installed[@]}" -gt 0 ]; then
  exec "$binary"
fi

binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
samples=$root/examples/just
echo "No recipes in $recipe_dir: starting on the bundled samples in $samples"
export PATH="$root/examples/bin:$PATH"

# The namespace gets a mount point of its own, nothing is made on the host: an
# overlay on /usr/share whose writable layer lives in a scratch tmpfs that
# disappears with the namespace. Root makes the namespace itself; anyone else
# as root of a user namespace of their own.
unshare=(unshare --mount --propagation private)
if [ "$(id -u)" -ne 0 ]; then
  if ! unshare --mount --map-root-user true 2>/dev/null; then
    echo "Cannot create a private mount namespace here: run as root, or install recipes in $recipe_dir" >&2
    exit 1
  fi
  unshare+=(--map-root-user)
fi
scratch=$(mktemp -d)
trap 'rmdir "$scratch" 2>/dev/null || true' EXIT
status=0
"${unshare[@]}" -- bash -c '
  set -e
  scratch=$1 samples=$2 recipe_dir=$3 binary=$4
  mount -t tmpfs tmpfs "$scratch"
  mkdir "$scratch/upper" "$scratch/work"
  mount -t overlay overlay \
    -o "lowerdir=/usr/share,upperdir=$scratch/upper,workdir=$scratch/work" /usr/share
  mkdir -p "$recipe_dir"
  mount --bind "$samples" "$recipe_dir"
  exec "$binary"' run "$scratch" "$samples" "$recipe_dir" "$binary" || status=$?
exit "$status"
