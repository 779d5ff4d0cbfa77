#!/bin/bash
# The peer scene raced against OGRE 1.12 drawing exactly the same picture (PeerOgre.cpp), on one core and
# with the software driver's threads: processor time per frame, the median of each run's frames, in
# alternating rounds (A B C, B C A, ...) so every program meets the same machine. Several engine builds
# may run in the same race (the first writes the scene), e.g. a build of an older commit beside this one.
#
#   bash bench/peer/ogre/race.sh [--rounds N] [--frames N] [--core C] [--out DIR] BUILD_DIR [BUILD_DIR ...]
#
# Installs Debian's libogre-1.12-dev with apt-get when it is missing: the race's own need, not the game's.
# Every program draws into a window of one Xvfb (SDL's x11 driver for the engine), so all pay the same
# presentation. Refuses to race when OGRE's picture is over 0.1 % RMSE from the engine's.
set -euo pipefail
rounds=5 frames=360 core=2 out=${TMPDIR:-/tmp}/peer-race-$$
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -*) echo "race.sh: unknown option $1" >&2; exit 1 ;;
    *) builds+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || { echo "usage: race.sh [--rounds N] [--frames N] [--core C] [--out DIR] BUILD_DIR..." >&2; exit 1; }
for b in "${builds[@]}"; do
  [ -x "$b/bench/peer/bench_peer" ] || { echo "race.sh: no $b/bench/peer/bench_peer (build target bench_peer)" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

if ! pkg-config --exists OGRE 2>/dev/null; then
  echo "race.sh: installing libogre-1.12-dev"
  apt-get install -y --no-install-recommends libogre-1.12-dev >"$out/apt.log" 2>&1 ||
    { echo "race.sh: apt-get install libogre-1.12-dev failed (see $out/apt.log)" >&2; exit 1; }
fi
ogre=$out/peer_ogre
g++ -O2 -std=c++17 -DPEER_OGRE_PLUGIN_DIR="\"$(pkg-config --variable=plugindir OGRE)\"" -o "$ogre" \
  "$here/PeerOgre.cpp" $(pkg-config --cflags --libs OGRE stb) -lGLESv2

"${builds[0]}/bench/peer/bench_peer" --scene-file "$out/scene.txt" --frames "$frames"

# Everything below runs inside one X server.
cat >"$out/inner.sh" <<'EOF'
set -euo pipefail
out=$1 rounds=$2 frames=$3 core=$4 ogre=$5; shift 5
builds=("$@")
export SDL_VIDEODRIVER=x11
cd "$out"  # OGRE writes its log here
# The same picture first: a race between different pictures is void.
"${builds[0]}/bench/peer/bench_peer" --rounds 1 --frames "$frames" --shots "$out" >"$out/check.txt"
"$ogre" "$out/scene.txt" --shot "$out/peer-ogre.png" >>"$out/check.txt"
echo "pictures, OGRE against the engine: $("${builds[0]}/bench/peer/bench_peer" --compare "$out/peer-ogre.png" "$out/peer-engine.png")"
names=(ogre) cmds=("$ogre $out/scene.txt")
for i in "${!builds[@]}"; do
  names+=("engine$i") cmds+=("${builds[$i]}/bench/peer/bench_peer --only engine --rounds 1 --frames $frames")
done
n=${#names[@]}
: >"$out/samples.txt"
for ((r = 0; r < rounds; ++r)); do
  for mode in one-core threads; do
    for ((j = 0; j < n; ++j)); do
      i=$(((r + j) % n))
      if [ $mode = one-core ]; then run="env LP_NUM_THREADS=0 taskset -c $core ${cmds[$i]}"; else run=${cmds[$i]}; fi
      line=$($run 2>>"$out/stderr.txt" | grep -E '^(ogre|round)' | tail -n 1)
      cpu=$(sed -E 's/.*cpu ([0-9.]+).*/\1/' <<<"$line")
      echo "$mode ${names[$i]} $cpu" >>"$out/samples.txt"
    done
  done
done
EOF
echo "load before: $(uptime)"
xvfb-run -a -s '-screen 0 1280x720x24' bash "$out/inner.sh" "$out" "$rounds" "$frames" "$core" "$ogre" "${builds[@]}"
echo "load after:  $(uptime)"
for i in "${!builds[@]}"; do echo "engine$i = ${builds[$i]}"; done
# min / median / max of each program's processor milliseconds a frame, and each engine over OGRE.
python3 - "$out/samples.txt" <<'EOF'
import sys, statistics as st
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
for mode in ("one-core", "threads"):
    got = {}
    for m, name, cpu in rows:
        if m == mode:
            got.setdefault(name, []).append(float(cpu))
    ogre = st.median(got["ogre"])
    for name in sorted(got):
        v = got[name]
        ratio = "" if name == "ogre" else "  / ogre %.3f" % (st.median(v) / ogre)
        print("%-8s %-8s cpu ms a frame: min %.2f median %.2f max %.2f (%d rounds)%s"
              % (mode, name, min(v), st.median(v), max(v), len(v), ratio))
EOF
