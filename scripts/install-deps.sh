#!/usr/bin/env bash
# Installs the Debian packages Vesk needs to build, test and run, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-dev            # libFuzzer: its runtime is only recommended by clang
  qt6-base-dev libqt6serialport6-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-apps x11-utils imagemagick
  locales-all
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
