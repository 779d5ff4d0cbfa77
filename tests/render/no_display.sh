#!/usr/bin/env bash
# The desktop game with no display to open stops at start with one line that says why and names the
# display it tried, and exit code 2.
set -u
game=$1
failed=0
# name | DISPLAY (unset for none) | what the line must name
while IFS='|' read -r name display want; do
  if [[ $display == unset ]]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$game" 2>&1)
  else
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 60 "$game" 2>&1)
  fi
  rc=$?
  ours=$(grep -v -e '^ALSA lib' -e '^AL lib' -e 'XDG_RUNTIME_DIR' <<<"$out")
  told=$(grep -c 'no display' <<<"$ours")
  verdict=ok
  [[ $rc == 2 ]] || { verdict="exit code $rc, not 2"; }
  [[ $told == 1 ]] || { verdict="the reason is told $told times"; }
  grep -q '^Vantor cannot start: ' <<<"$ours" || verdict="no \"Vantor cannot start\" line"
  grep -qF -- "$want" <<<"$ours" || verdict="the line does not name $want"
  echo "$name: $verdict"
  [[ $verdict == ok ]] || { echo "$ours"; failed=1; }
done <<'CASES'
no DISPLAY|unset|DISPLAY is not set
a display that is not there|:999|DISPLAY=:999
CASES
exit $failed
