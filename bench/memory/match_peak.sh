#!/usr/bin/env bash
# Peak resident memory of a match reached through the menu with sound, per map, for one build or two
# side by side (in turns, round by round), as medians. Each build keeps its linked programs in a folder
# of its own, warmed by a run that is not counted: the figures are a player's later starts (the first
# start on a machine compiles every program and holds about 8 MB more).
#   bash bench/memory/match_peak.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]
# BUILD_DIR is a release build folder (it holds tools/screenshot/vantor_screenshot). Each line gives the
# match's own peak (before the screenshot tool reads the window back) and, after the slash, the
# process's peak with that read-back. Run it on a quiet machine, on the same processors for both builds:
# a busy machine keeps more of the software driver's work in flight. With two builds the last column
# is the first's match peak over the second's.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]" >&2; exit 2; }
builds=("$1")
rounds=5
if [ $# -ge 2 ]; then
  if [[ $2 =~ ^[0-9]+$ ]]; then rounds=$2; else builds+=("$2"); [ $# -ge 3 ] && rounds=$3; fi
fi
maps=("forest --vantor 8" "forest --rain 1" "desert" "farm")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen
run() {  # build index, map -> "match with-capture" in MiB
  local b=$1; shift
  XDG_CACHE_HOME="$work/cache$b" "${builds[$b]}/tools/screenshot/vantor_screenshot" --scene "$@" --seconds 3 \
      --via-menu 2 --sound 1 --out "$work/shot.png" 2>/dev/null |
    sed -n 's/^peak resident: \([0-9.]*\) MiB in the match, \([0-9.]*\) MiB with the capture$/\1 \2/p'
}
for b in "${!builds[@]}"; do
  for m in "${maps[@]}"; do run "$b" $m >/dev/null; run "$b" $m >/dev/null; done  # programs and driver caches warmed
done
for ((r = 0; r < rounds; r++)); do
  for m in "${maps[@]}"; do
    for b in "${!builds[@]}"; do echo "$b|$m|$(run "$b" $m)" >>"$work/all"; done
  done
done
python3 - "$work/all" "${builds[@]}" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    b, m, v = line.rstrip('\n').split('|')
    if v: rows[(m, int(b))].append(tuple(map(float, v.split())))
builds = sys.argv[2:]
for i, b in enumerate(builds): print(f'build {i}: {b}')
for m in dict.fromkeys(k[0] for k in rows):
    cells = []
    for i in range(len(builds)):
        v = rows[(m, i)]
        cells.append(f'{statistics.median(x[0] for x in v):6.1f} / {statistics.median(x[1] for x in v):6.1f}'
                     f' (max {max(x[0] for x in v):.1f})')
    ratio = ''
    if len(builds) == 2:
        a = statistics.median(x[0] for x in rows[(m, 0)]); c = statistics.median(x[0] for x in rows[(m, 1)])
        ratio = f'   {a / c:.3f}x'
    print(f'{m:<20} ' + '   '.join(cells) + ratio + '   MiB')
PY
