#!/usr/bin/env bash
# Installs whatever the build, the tests and the demo need and is not there yet.
# Quiet and quick when everything is present already.
#
#   scripts/setup-deps.sh        the build, the tests and the demo
#   scripts/setup-deps.sh rpm    also what `make rpm` needs (rpmlint)
set -euo pipefail

debian_packages=(
  build-essential cmake ninja-build pkg-config git
  libicu-dev libvterm-dev
  # The tests and the fuzz target hold the recipe-line scans to RE2 patterns.
  libre2-dev
  # icupkg, which makes the static program's small ICU data package.
  icu-devtools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  util-linux scdoc groff-base
  # The packaging tests order package versions with rpm's own comparison.
  rpm
)
if [ "${1:-}" = rpm ]; then
  debian_packages+=(rpmlint)
fi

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
  hash -r
fi

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = 177ELF ]; }

# The npm package's `just` command is a Node.js wrapper that costs about 300 ms
# a call, which the demo pays on every highlight move with the code panel open.
# The native binary it wraps answers in a few milliseconds: put that one on
# PATH ahead of the wrapper.
if ! is_elf "$(readlink -f "$(command -v just)")" && command -v npm >/dev/null 2>&1; then
  npm_root=$(npm root -g)
  for native in "$npm_root"/rust-just/node_modules/rust-just-linux-*/bin/just \
    "$npm_root"/rust-just-linux-*/bin/just; do
    if [ -x "$native" ] && is_elf "$native"; then
      "${sudo_cmd[@]}" ln -sf "$native" /usr/local/bin/just
      hash -r
      break
    fi
  done
  if ! is_elf "$(readlink -f "$(command -v just)")"; then
    echo "setup: the just on PATH is still the slow Node.js wrapper ($(command -v just))" >&2
  fi
fi
