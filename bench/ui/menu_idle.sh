#!/bin/bash
# The main menu's processor time while nothing happens, as a share of one core: each game is started
# as a returning player would find it (the advertising question answered, the brightness set) on its
# own virtual X display (xvfb-run, 1280x720), left alone SETTLE seconds (the clearing fades in, the
# pictures and the music are made), then the change in its user + system time from /proc/PID/stat over
# WINDOW seconds is divided by the wall time between the two readings. SDL's dummy sound driver stands
# in for a sound card, so the mixer plays the menu's music as it would on a device.
#
#   bench/ui/menu_idle.sh [--rounds N] [--settle S] [--window S] GAME [GAME...]
#
# With several games (e.g. a build of the landed main beside this one) the rounds alternate, each
# round starting with the next game in turn, and the figures are printed per game (median, min, max)
# with each game's median over the first's.
set -eu
rounds=5 settle=6 window=10
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--rounds N] [--settle S] [--window S] GAME [GAME...]" >&2; exit 2; }
games=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/menu_idle.XXXXXX")
trap 'rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

# One game's share of a core over the window; printed as a number.
one() {
  local game=$1 home=$work/home
  rm -rf "$home"
  mkdir -p "$home/data/Vantor Studio/Vantor" "$home/cache"
  printf '# vantor settings 1\nadsPersonalised=0\nbrightness=5\n' > "$home/data/Vantor Studio/Vantor/settings.txt"
  cat > "$work/run.sh" <<EOF
#!/bin/bash
export HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache SDL_AUDIODRIVER=dummy
"$game" >/dev/null 2>&1 &
pid=\$!
sleep $settle
a=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat); t1=\$(date +%s%N)
sleep $window
b=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat); t2=\$(date +%s%N)
kill \$pid; wait \$pid 2>/dev/null || true
echo "\$a \$b \$t1 \$t2"
EOF
  chmod +x "$work/run.sh"
  read -r a b t1 t2 < <(xvfb-run -a -s '-screen 0 1280x720x24' "$work/run.sh")
  awk -v a="$a" -v b="$b" -v t1="$t1" -v t2="$t2" -v hz="$hz" 'BEGIN { printf "%.4f\n", (b - a) / hz / ((t2 - t1) / 1e9) }'
}

declare -A got
n=${#games[@]}
echo "load before: $(uptime)"
for ((r = 0; r < rounds; ++r)); do
  for ((k = 0; k < n; ++k)); do
    i=$(((r + k) % n))
    v=$(one "${games[$i]}")
    got[$i]="${got[$i]:-} $v"
    echo "round $((r + 1)) ${games[$i]}: $v cores"
  done
done
echo "load after: $(uptime)"
first=
for ((i = 0; i < n; ++i)); do
  stats=$(echo ${got[$i]} | tr ' ' '\n' | sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.4f %.4f %.4f", m, v[1], v[NR] }')
  read -r med lo hi <<< "$stats"
  [ -n "$first" ] || first=$med
  ratio=$(awk -v m="$med" -v f="$first" 'BEGIN { printf "%.3f", (f > 0 ? m / f : 0) }')
  echo "${games[$i]}: median $med cores (min $lo, max $hi) over $rounds rounds; median / first game's $ratio"
done
