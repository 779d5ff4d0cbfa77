#!/usr/bin/env bash
# What a player's machine holds to play the desktop game, beyond the GL stack: the game's own files
# (the program and its asset folder) and the shared libraries the program loads itself, less the C and
# C++ runtime every program has. SDL opens the GL driver, the sound and the window system at run time;
# those are the machine's, not the game's, and are not counted. A vantor.debug beside the program
# (its symbols, for profilers) is listed but not counted: playing never reads it.
#   bash bench/install/footprint.sh [BUILD_DIR] [OTHER_BUILD_DIR]     (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
builds=("$@")
((${#builds[@]})) || builds=("$root/build/release")

runtime='^(libc|libm|libstdc\+\+|libgcc_s|libpthread|libdl|librt|ld-linux.*)\.so'
declare -a totals
for build in "${builds[@]}"; do
  game="$build/src/app/vantor"
  [[ -x "$game" ]] || { echo "footprint: no game at $game (build it first)" >&2; exit 2; }
  echo "== $build"
  total=0
  row() { printf '%10d  %s\n' "$1" "$2"; total=$((total + $1)); }
  row "$(stat -c %s "$game")" "the game: $game"
  row "$(du -sb "$build/assets" | cut -f1)" "its assets: $build/assets"
  while read -r lib; do
    name="$(basename "$lib")"
    [[ "$name" =~ $runtime ]] && continue
    path="$(ldd "$game" | awk -v n="$lib" '$1 == n {print $3}')"
    [[ -n "$path" ]] || { echo "footprint: $lib not found" >&2; exit 1; }
    real="$(readlink -f "$path")"
    row "$(stat -c %s "$real")" "library: $real"
  done < <(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [[ -f "$game.debug" ]] && printf '%10s  %s\n' "($(stat -c %s "$game.debug"))" "not counted: $game.debug"
  printf '%10d  total = %.2f MB = %.2f MiB\n' "$total" "$(echo "$total / 1000000" | bc -l)" "$(echo "$total / 1048576" | bc -l)"
  totals+=("$total")
done
if ((${#totals[@]} == 2)); then
  printf 'A/B: %.3f\n' "$(echo "${totals[0]} / ${totals[1]}" | bc -l)"
fi
