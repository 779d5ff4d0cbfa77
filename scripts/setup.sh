#!/usr/bin/env bash
# Installs the Debian 12 packages a command needs (only those missing). Runs apt-get as root, or
# through sudo for another user.
#   scripts/setup.sh play    building and playing the game (scripts/play.sh)
#   scripts/setup.sh test    that and the test and benchmark frameworks (scripts/test.sh; the default)
#   scripts/setup.sh fuzz    that of play and clang's libFuzzer (scripts/fuzz.sh)
# A player's machine gets no test frameworks and no second compiler: those are over 200 MB installed.
set -euo pipefail

PLAY=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libgl1-mesa-dri libegl-dev libgles-dev libglm-dev
  libbullet-dev libopenal-dev libstb-dev fonts-dejavu-core python3-fonttools
  # fontTools takes scipy or munkres; the build only subsets a font, and scipy would bring numpy,
  # OpenBLAS and Boost's headers along (about 370 MB installed).
  python3-munkres
  xvfb xauth
)
TEST=(libgtest-dev libgmock-dev libbenchmark-dev)
FUZZ=(clang libclang-rt-14-dev)

case "${1:-test}" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${TEST[@]}") ;;
  fuzz) PACKAGES=("${PLAY[@]}" "${FUZZ[@]}") ;;
  *) echo "usage: $0 [play|test|fuzz]" >&2; exit 2 ;;
esac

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
