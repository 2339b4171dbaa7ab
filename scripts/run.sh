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

if [ "$(id -u)" -eq 0 ]; then
  # The bind mount needs a mount point. Make it on the host if it is missing
  # and take away exactly what was made once the run is over.
  created=()
  cleanup() {
    local i
    for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir "${created[i]}" 2>/dev/null || true; done
  }
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  dir=""
  IFS=/ read -ra parts <<<"${recipe_dir#/}"
  for part in "${parts[@]}"; do
    dir=$dir/$part
    if [ ! -d "$dir" ]; then
      mkdir "$dir"
      created+=("$dir")
    fi
  done
  status=0
  unshare --mount --propagation private -- \
    bash -c 'mount --bind "$1" "$2" && exec "$3"' run "$samples" "$recipe_dir" "$binary" || status=$?
  exit "$status"
fi

# Without root the host cannot get a mount point, so the namespace gets one of
# its own: an overlay on /usr/share whose writable layer lives in a scratch
# tmpfs that disappears with the namespace.
if ! unshare --mount --map-root-user true 2>/dev/null; then
  echo "Cannot create a private mount namespace here: run as root, or install recipes in $recipe_dir" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rmdir "$scratch" 2>/dev/null || true' EXIT
status=0
unshare --mount --map-root-user --propagation private -- bash -c '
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
