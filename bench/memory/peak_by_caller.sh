#!/usr/bin/env bash
# Where a process's heap stands at its peak, summed by the innermost function of ours on each stack
# (the game's, engine's or tool's own code; "driver and libraries" when none of ours is on it).
# Needs heaptrack; installs Debian's package when it is missing. Example, a match at level 2 reached through the menu:
#   bash bench/memory/peak_by_caller.sh ./build/release/tools/screenshot/vantor_screenshot \
#       --scene forest --quality 2 --via-menu 3 --sound 1 --out /tmp/forest.png
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG ...]" >&2; exit 2; }
if ! command -v heaptrack >/dev/null; then
  echo "Installing: heaptrack"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends heaptrack
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
heaptrack -o "$out/run" "$@" >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
data=$(ls "$out"/run*)
heaptrack_print --print-peaks 0 --print-allocators 0 --print-temporary 0 --print-leaks 0 \
    -F "$out/stacks" --flamegraph-cost-type peak "$data" >/dev/null
heaptrack_print "$data" | grep -E "peak heap memory|peak RSS"
python3 - "$out/stacks" <<'PY'
import collections, re, sys
ours = re.compile(r'\b(engine|content|game|tools?)::|^main\b')
total = collections.Counter()
for line in open(sys.argv[1]):
    stack, _, size = line.rstrip().rpartition(' ')
    caller = next((f for f in reversed(stack.split(';')) if ours.search(f)), 'driver and libraries')
    total[re.sub(r'\(.*', '', caller.replace('(anonymous namespace)::', ''))] += int(size)
for caller, size in total.most_common(25):
    print(f'{size / 1e6:8.2f} MB  {caller}')
PY
