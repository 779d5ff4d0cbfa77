#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (only those missing).
# Runs apt-get as root, or through sudo for another user.
set -euo pipefail

PACKAGES=(
  g++ clang cmake ninja-build pkg-config
  libsdl2-dev libgl1-mesa-dri libegl-dev libgles-dev libglm-dev
  libbullet-dev libopenal-dev libstb-dev libfreetype-dev fonts-dejavu-core python3-fonttools
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
