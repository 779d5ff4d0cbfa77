#!/usr/bin/env bash
# The sanitizer build of the desktop game, started and quit normally (SIGTERM becomes SDL's quit event),
# must exit with code 0: no leak report with the system libraries' leaks suppressed.
#   desktop_quit.sh <game> <suppressions>          the game must quit cleanly
#   desktop_quit.sh --must-leak <program> <supp>    a program that leaks must still fail
set -u
mustLeak=0
if [[ $1 == --must-leak ]]; then mustLeak=1; shift; fi
program=$1
export LSAN_OPTIONS="suppressions=$2${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
out=$(mktemp)
rcfile=$(mktemp)
trap 'rm -f "$out" "$rcfile"' EXIT

if ((mustLeak)); then
  # The probe opens its window as the game does, on a window-less GL context.
  SDL_VIDEODRIVER=offscreen "$program" >"$out" 2>&1
  rc=$?
  cat "$out"
  grep -q 'LeakSanitizer: detected memory leaks' "$out" && grep -q 'in main .*LeakProbe.cpp' "$out" &&
    [[ $rc -ne 0 ]] && { echo "ok: the leak fails"; exit 0; }
  echo "a leak of ours passed (exit code $rc)"; exit 1
fi

# Run as a player runs it: nothing preloaded. The sanitizer build keeps its GL driver loaded itself,
# so the suppressions can name it.
# One software-GL thread: the rest of the suite runs beside this test.
export LP_NUM_THREADS=1
# The game's own exit code goes to a file: xvfb-run may exit with its own (5 when it cannot clean up
# its temporary folder on a loaded machine).
run='"$0" >"$1" 2>&1 & pid=$!; sleep 6; kill -TERM $pid; wait $pid; echo $? >"$2"'
if command -v xvfb-run >/dev/null; then
  xvfb-run -a bash -c "$run" "$program" "$out" "$rcfile"
else
  SDL_VIDEODRIVER=offscreen bash -c "$run" "$program" "$out" "$rcfile"
fi
rc=$(cat "$rcfile")
rc=${rc:-none}
grep -v -e '^ALSA lib' -e '^AL lib' "$out"
[[ $rc == 0 ]] || { echo "the game exited with code $rc after a normal quit"; exit 1; }
echo "ok"
