#!/usr/bin/env bash
# Two copies of the game saving the same settings file as fast as they can while a third reads it:
# every read must be a whole store with every unlock, and neither writer's last save may be lost.
#   scripts/settings-stress.sh [seconds (60)]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/release/tools/settingscheck/settingscheck
[[ -x $tool ]] || { cmake --preset release >/dev/null && cmake --build --preset release --target settingscheck >/dev/null; }
secs=${1:-60}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file=$dir/settings.txt
"$tool" seed "$file"
"$tool" writer "$file" one "$secs" >"$dir/one" & a=$!
"$tool" writer "$file" two "$secs" >"$dir/two" & b=$!
"$tool" reader "$file" "$secs" >"$dir/reader" & r=$!
status=0
wait $a || status=1
wait $b || status=1
wait $r || status=1
cat "$dir/one" "$dir/two" "$dir/reader"
last() { sed -n 's/.*last \([0-9]*\).*/\1/p' "$1"; }
if "$tool" verify "$file" "one=$(last "$dir/one")" "two=$(last "$dir/two")"; then
  echo "final file: whole, both writers' last saves and every unlock kept"
else
  status=1
fi
exit $status
