#!/usr/bin/env bash
# Runs the browser tests: builds the site if it is missing (or with --build), serves it on
# 127.0.0.1 on a free port, runs the tests in Debian's chromium, stops the server.
#   tests/web/run.sh [--build] [--minimal] [filter]
# The last line is "N passed, N failed".
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${VANTOR_WEB_BUILD_DIR:-$root/build/web}/site"
build=0
build_args=()
filter=""
for arg in "$@"; do
  case "$arg" in
    --build) build=1 ;;
    --minimal) build=1; build_args+=(--minimal) ;;
    *) filter="$arg" ;;
  esac
done

summary_fail() { echo "$1" >&2; echo "0 passed, 1 failed"; exit 1; }

if ((build)) || [[ ! -f "$site/vantor.wasm" ]]; then
  bash "$root/scripts/web-build.sh" "${build_args[@]}" >&2 || summary_fail "run.sh: the browser build failed"
fi
if [[ ! -d "$here/node_modules/playwright-core" ]]; then
  bash "$root/scripts/web-setup.sh" >/dev/null || summary_fail "run.sh: web-setup.sh failed"
fi

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
bash "$root/scripts/web-serve.sh" "$port" "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

VANTOR_BASE_URL="http://127.0.0.1:$port/" VANTOR_SITE="$site" VANTOR_TEST_FILTER="$filter" \
  node "$here/run-tests.mjs"
status=$?
kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
trap - EXIT
exit $status
