#!/usr/bin/env bash
# The desktop game on an X server whose GL refuses its context (indirect GLX) must print its one clear
# "cannot start" line and exit with code 2, not die of Xlib's raw error with code 1.
# Needs xvfb-run for a virtual X server; exits 77 (skipped) without it.
set -u
game=$1
command -v xvfb-run >/dev/null || { echo "no xvfb-run: skipped"; exit 77; }
# The game's own exit code is kept in a file: xvfb-run's may be its own (it exits 5 when it cannot
# clean up its temporary folder on a loaded machine), which says nothing about the game.
rcfile=$(mktemp)
trap 'rm -f "$rcfile"' EXIT
out=$(LIBGL_ALWAYS_INDIRECT=1 timeout 60 xvfb-run -a bash -c '"$0"; echo $? >"$1"' "$game" "$rcfile" 2>&1)
rc=$(cat "$rcfile")
rc=${rc:-none}
echo "$out" | grep -v -e '^ALSA lib' -e '^AL lib'
if [[ $rc != 2 ]]; then echo "exit code $rc, not 2"; exit 1; fi
if ! grep -q '^Vantor cannot start: ' <<<"$out"; then echo "no clear line"; exit 1; fi
if grep -q 'X Error of failed request' <<<"$out"; then echo "a raw X error was printed"; exit 1; fi
echo "ok"
