#!/usr/bin/env bash
# A map's load from the menu's request to the first drawn match frame (bench_map_load), per map, for one
# build or two in turns (round by round, map by map, the builds alternating), with the median, the
# fastest and the slowest of the rounds, and the first build's median over the second's. Each build
# keeps its linked programs and settings in folders of its own, warmed by runs that are not counted.
#   bash bench/load/map_load.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]" >&2; exit 2; }
builds=("$1")
rounds=7
if [ $# -ge 2 ]; then
  if [[ $2 =~ ^[0-9]+$ ]]; then rounds=$2; else builds+=("$2"); [ $# -ge 3 ] && rounds=$3; fi
fi
maps=(forest desert farm)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # build index, map -> "wall processor frames"
  local b=$1 m=$2
  XDG_CACHE_HOME="$work/cache$b" XDG_DATA_HOME="$work/data$b" "${builds[$b]}/bench/load/bench_map_load" --map "$m" 2>/dev/null |
    sed -n 's/^load [a-z]*: \([0-9.]*\) ms, processor \([0-9.]*\) ms, \([0-9]*\) frames.*/\1 \2 \3/p'
}
for b in "${!builds[@]}"; do for m in "${maps[@]}"; do run "$b" "$m" >/dev/null; run "$b" "$m" >/dev/null; done; done
echo "load: $(uptime)"
for ((r = 0; r < rounds; r++)); do
  for m in "${maps[@]}"; do
    for b in "${!builds[@]}"; do echo "$b|$m|$(run "$b" "$m")" >>"$work/all"; done
  done
done
echo "load: $(uptime)"
python3 - "$work/all" "${builds[@]}" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    b, m, v = line.rstrip('\n').split('|')
    wall, cpu, frames = v.split()
    rows[(m, int(b))].append((float(wall), float(cpu), int(frames)))
builds = sys.argv[2:]
for i, b in enumerate(builds): print(f'build {i}: {b}')
print('per map: request to the first drawn match frame, ms: median [min-max], processor median, frames')
for m in dict.fromkeys(k[0] for k in rows):
    cells, meds = [], []
    for i in range(len(builds)):
        v = rows[(m, i)]
        w = [x[0] for x in v]
        meds.append(statistics.median(w))
        cells.append(f'{statistics.median(w):6.1f} [{min(w):6.1f}-{max(w):6.1f}] cpu {statistics.median([x[1] for x in v]):6.1f} '
                     f'frames {statistics.median([x[2] for x in v]):.0f}')
    ratio = f'   ratio {meds[0] / meds[1]:.3f}' if len(builds) == 2 else ''
    print(f'{m:<7} ' + '   '.join(cells) + ratio)
PY
