#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
# The screenshot program too, so the README's screenshot command works after this script alone.
cmake --build --preset release --target vantor vantor_screenshot
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting the game on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/src/app/vantor "$@"
fi
exec ./build/release/src/app/vantor "$@"
