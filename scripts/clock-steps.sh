#!/usr/bin/env bash
# The desktop game with its steady clock stepped under it (a small preloaded library offsets or stops
# CLOCK_MONOTONIC for the process), then asked to quit by a signal: each run must save and exit with
# code 0 (the game's own quit, which saves what is pending) within half a second of the signal. The
# processor column is the game's use over the second before the signal (its drawing included).
#   bash scripts/clock-steps.sh [BUILD_DIR]     (build/release)
# Runs on SDL's offscreen driver with no sound device; about 5 seconds a case.
set -u
cd "$(dirname "$0")/.."
build=${1:-build/release}
game=$build/src/app/vantor
[[ -x $game ]] || { echo "no $game: build it first (cmake --build --preset release)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/clockstep.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
/* CLOCK_MONOTONIC and CLOCK_MONOTONIC_RAW as the file named by CLOCK_STEP_FILE says: "+N"/"-N" seconds
   added, or "stop" (the clock stands where it was). Read at every call, so a script steps it live. */
typedef int (*gettime_fn)(clockid_t, struct timespec*);
int clock_gettime(clockid_t id, struct timespec* ts) {
    static gettime_fn real;
    static int fd = -2;
    static struct timespec stopped;
    static int isStopped;
    if (!real) real = (gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
    int rc = real(id, ts);
    if (rc != 0 || (id != CLOCK_MONOTONIC && id != CLOCK_MONOTONIC_RAW)) return rc;
    if (fd == -2) { const char* f = getenv("CLOCK_STEP_FILE"); fd = f ? open(f, O_RDONLY) : -1; }
    if (fd < 0) return rc;
    char text[32] = {0};
    if (pread(fd, text, sizeof text - 1, 0) <= 0) return rc;
    if (strncmp(text, "stop", 4) == 0) {
        if (!isStopped) { stopped = *ts; isStopped = 1; }
        *ts = stopped;
        return rc;
    }
    isStopped = 0;
    ts->tv_sec += atol(text);
    return rc;
}
C
cc -shared -fPIC -O2 -o "$work/clockstep.so" "$work/clockstep.c" -ldl || exit 2
# Under the sanitizer build the runtime must come first.
preload=$work/clockstep.so
if asan=$(ldd "$game" | awk '/libasan/ {print $3}') && [[ -n $asan ]]; then preload="$asan:$preload"; fi

failed=0
run() {  # run NAME STEP SIGNAL
  local name=$1 step=$2 sig=$3
  local data=$work/data-$RANDOM
  mkdir -p "$data"
  echo "+0" >"$work/step"
  # A job started in the background of a script inherits SIGINT ignored; a player's Ctrl+C does not.
  CLOCK_STEP_FILE=$work/step env --default-signal=INT LD_PRELOAD=$preload XDG_DATA_HOME=$data SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=dummy "$game" >"$work/log" 2>&1 &
  local pid=$!
  sleep 4
  echo "$step" >"$work/step"
  sleep 1
  local cpu0 cpu1
  cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null)
  sleep 1
  cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null)
  local t0 t1 rc
  t0=$(date +%s%N)
  kill "-$sig" "$pid"
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  t1=$(date +%s%N)
  if kill -0 "$pid" 2>/dev/null; then
    sleep 5; kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  rc=$?
  local ms=$(((t1 - t0) / 1000000)) busy=$((cpu1 - cpu0))
  local verdict=ok
  if [[ $rc -ne 0 || $ms -gt 500 ]]; then verdict=FAILED; failed=1; fi
  printf '%-14s SIG%-4s exit code %-3s after %4d ms, processor %3d%% of the second before  %s\n' \
    "$name" "$sig" "$rc" "$ms" "$busy" "$verdict"
  [[ $verdict == ok ]] || grep -v -e '^ALSA lib' -e '^AL lib' "$work/log" | tail -n 5
}
for sig in TERM INT HUP; do
  run "no step" "+0" "$sig"
done
run "back 20 s" "-20" TERM
run "ahead a day" "+86400" TERM
run "back 2 h" "-7200" TERM
run "stopped" "stop" TERM
run "stopped" "stop" INT
run "back 20 s" "-20" HUP
exit $failed
