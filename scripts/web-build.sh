#!/usr/bin/env bash
# Builds the browser version into build/web/site/ (index.html, vantor.js, vantor.wasm, which holds the shaders and the font).
#   scripts/web-build.sh            the whole game
#   scripts/web-build.sh --minimal  the core and the browser platform only, clearing the screen
# VANTOR_WEB_BUILD_DIR overrides the build folder; VANTOR_JOBS the parallel jobs (default 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTOR_WEB_BUILD_DIR:-$root/build/web}"
jobs="${VANTOR_JOBS:-6}"
minimal=OFF
for arg in "$@"; do
  case "$arg" in
    --minimal) minimal=ON ;;
    *) echo "usage: $0 [--minimal]" >&2; exit 2 ;;
  esac
done

prefix="$(bash "$root/scripts/web-setup.sh" | sed -n 's/^BULLET_WEB_PREFIX=//p' | tail -n1)"
[[ -n "$prefix" ]] || { echo "web-build: web-setup.sh gave no Bullet prefix" >&2; exit 1; }

# Emscripten's optimiser needs acorn, which Debian keeps in its own node module folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

mkdir -p "$build"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PROJECT_INCLUDE="$root/cmake/web/VantorWebProject.cmake" \
  -DVANTOR_BULLET_WEB_PREFIX="$prefix" -DVANTOR_BULLET_PREFIX="$prefix" -DVANTOR_WEB_MINIMAL="$minimal" \
  -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
emmake cmake --build "$build" --target vantor_web_pack -j "$jobs"
echo "web-build: site in $build/site"
