#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
# Without the test frameworks (a player's machine: setup.sh play leaves them out) the build leaves the
# tests and benchmarks out too; scripts/test.sh turns them back on.
options=()
for p in libgtest-dev libgmock-dev libbenchmark-dev; do
  if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]]; then
    options=(-DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF)
    break
  fi
done
cmake --preset release "${options[@]}" >/dev/null
# The screenshot program too, so the README's screenshot command works after this script alone.
cmake --build --preset release --target vantor vantor_screenshot
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting the game on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/src/app/vantor "$@"
fi
exec ./build/release/src/app/vantor "$@"
