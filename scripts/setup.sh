#!/usr/bin/env bash
# Shared by run.sh and test.sh: install missing Debian packages, configure, build.
# Usage: scripts/setup.sh BUILD_DIR BUILD_TYPE [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1; type=$2; shift 2

packages=(cmake ninja-build g++ qt6-base-dev libsqlite3-dev libgtest-dev qt6-translations-l10n clang-format
          fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
cmake --build "$build" --parallel "$(nproc)"
