#!/usr/bin/env bash
# Installs whatever the build, the tests and the demo need and is not there yet.
# Quiet and quick when everything is present already.
set -euo pipefail

debian_packages=(
  build-essential cmake ninja-build pkg-config git
  libre2-dev libicu-dev libvterm-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  util-linux
)

missing=()
for p in "${debian_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js may come from another source than Debian (its npm bundled), so only
# ask Debian for it when the commands are missing.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The sample `ujust` runs the real `just` command runner from npm.
if ! command -v just >/dev/null 2>&1; then
  echo "Installing the just command runner (npm package rust-just)"
  "${sudo_cmd[@]}" npm install -g --silent rust-just >/dev/null
fi
