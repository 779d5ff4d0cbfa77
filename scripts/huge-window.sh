#!/usr/bin/env bash
# Draws the main menu in windows from the smallest to 16384 x 16384 pixels, each as a whole process on
# SDL's offscreen driver, and fails when one does not exit cleanly. Letters
# there are far larger than the glyph atlas; run it on the sanitizer build to see that nothing is
# written past a buffer:
#   bash scripts/huge-window.sh [BUILD_DIR] [SIZE...]     (build/release; 16x16 844x390 12000x12000 16384x16384)
# A 16384 x 16384 capture holds about 4 GB and takes a few minutes on a software renderer.
set -u
cd "$(dirname "$0")/.."
build=${1:-build/release}
shift $(($# > 0 ? 1 : 0))
sizes=("$@")
((${#sizes[@]})) || sizes=(16x16 844x390 12000x12000 16384x16384)
tool=$build/tools/screenshot/vantor_screenshot
[[ -x $tool ]] || { echo "no $tool: build it first (cmake --build --preset release)"; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for size in "${sizes[@]}"; do
  start=$(date +%s%N)
  SDL_VIDEODRIVER=offscreen "$tool" --scene menu --seconds 1 --size "$size" --out "$out/$size.png" \
    >"$out/log" 2>&1
  rc=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  if [[ $rc -ne 0 ]] || grep -q 'ERROR: AddressSanitizer\|runtime error' "$out/log"; then
    echo "$size: FAILED (exit code $rc, $ms ms)"; tail -n 20 "$out/log"; failed=1
  else
    echo "$size: ok ($ms ms; $(grep -m1 'peak resident' "$out/log"))"
  fi
  rm -f "$out/$size.png"
done
exit $failed
