#!/usr/bin/env bash
# Peak resident memory of a match reached through the menu with sound, per map, for one build or two
# side by side (in turns, round by round), as medians. Each build keeps its linked programs in a folder
# of its own, warmed by a run that is not counted: the figures are a player's later starts (the first
# start on a machine compiles every program and holds about 8 MB more).
#   bash bench/memory/match_peak.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]
# BUILD_DIR is a release build folder (it holds tools/screenshot/vantor_screenshot). Each line gives the
# match's own peak (before the screenshot tool reads the window back) and, after the slash, the whole
# process's peak with that read-back (/usr/bin/time's maximum resident set). Run it on a quiet machine, on the same processors for both builds:
# a busy machine keeps more of the software driver's work in flight. With two builds the last column
# is the first's process peak over the second's.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]" >&2; exit 2; }
builds=("$1")
rounds=5
if [ $# -ge 2 ]; then
  if [[ $2 =~ ^[0-9]+$ ]]; then rounds=$2; else builds+=("$2"); [ $# -ge 3 ] && rounds=$3; fi
fi
maps=("forest --vantor 8" "forest --rain 1" "desert" "farm" "forest --seconds 60")  # a row's own --seconds outlasts the 3 s
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen
run() {  # build index, map -> "match process" in MiB (the match's own peak is "-" from a tool too old to print it)
  local b=$1; shift
  local line
  line=$(XDG_CACHE_HOME="$work/cache$b" /usr/bin/time -f 'process %M' -o "$work/time" \
      "${builds[$b]}/tools/screenshot/vantor_screenshot" --seconds 3 --scene "$@" --via-menu 2 --sound 1 \
      --out "$work/shot.png" 2>/dev/null | sed -n 's/^peak resident: \([0-9.]*\) MiB in the match.*/\1/p')
  echo "${line:--} $(awk '/^process/ {printf "%.1f", $2 / 1024}' "$work/time")"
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
    match, process = v.split()
    rows[(m, int(b))].append((None if match == '-' else float(match), float(process)))
builds = sys.argv[2:]
for i, b in enumerate(builds): print(f'build {i}: {b}')
print('per map: the match\'s own peak / the whole process\'s (with the read-back), medians, MiB')
def med(v, k):
    xs = [x[k] for x in v if x[k] is not None]
    return statistics.median(xs) if xs else None
for m in dict.fromkeys(k[0] for k in rows):
    cells, procs = [], []
    for i in range(len(builds)):
        v = rows[(m, i)]
        a, p = med(v, 0), med(v, 1)
        procs.append(p)
        cells.append(f'{"  -  " if a is None else f"{a:6.1f}"} / {p:6.1f}')
    ratio = f'   process {procs[0] / procs[1]:.3f}x' if len(builds) == 2 else ''
    print(f'{m:<20} ' + '   '.join(cells) + ratio)
PY
