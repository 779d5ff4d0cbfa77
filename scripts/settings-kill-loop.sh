#!/usr/bin/env bash
# Kills a process that saves the settings in a loop (SIGKILL at a random moment, again and again) and
# checks after every kill that the file is a whole store that kept every unlock. About a minute.
#   scripts/settings-kill-loop.sh [kills (960)] [seconds at most (60)]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/release/tools/settingscheck/settingscheck
[[ -x $tool ]] || { cmake --preset release >/dev/null && cmake --build --preset release --target settingscheck >/dev/null; }
kills=${1:-960}
limit=${2:-60}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file=$dir/settings.txt
"$tool" seed "$file"
bad=0
n=0
start=$SECONDS
while ((n < kills && SECONDS - start < limit)); do
  "$tool" writer "$file" kill 30 >/dev/null &
  pid=$!
  sleep "0.0$((RANDOM % 40 + 10))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! "$tool" verify "$file"; then bad=$((bad + 1)); fi
  n=$((n + 1))
done
left=$(find "$dir" -name 'settings.txt.tmp*' | wc -l)
echo "kill loop: $n kills in $((SECONDS - start)) s, $bad damaged or incomplete files, $left temporary file(s) left"
((bad == 0))
