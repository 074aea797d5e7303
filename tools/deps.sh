#!/usr/bin/env bash
# Installs what building, running and testing need on a fresh Debian 12,
# skipping what is already there. Runs apt-get as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev zlib1g-dev libsqlite3-dev
  fonts-wqy-microhei fontconfig
  xvfb xauth imagemagick x11-utils
  clang libclang-rt-14-dev
  pcscd libpcsclite-dev vsmartcard-vpcd pcsc-tools python3-pyscard
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
