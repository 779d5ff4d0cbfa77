#!/usr/bin/env bash
# Serves one or two browser builds on this machine and runs first-frame.mjs on them in turns.
#   bench/web/first-frame.sh SITE_A [SITE_B] [ROUNDS]     e.g. bench/web/first-frame.sh build/web/site
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
urls=() servers=() rounds=5
trap 'for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; done' EXIT
for arg in "$@"; do
  if [[ "$arg" =~ ^[0-9]+$ ]]; then rounds="$arg"; continue; fi
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
  bash "$root/scripts/web-serve.sh" "$port" "$arg" >/dev/null 2>&1 &
  servers+=($!)
  urls+=("http://127.0.0.1:$port/")
  for _ in $(seq 1 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
    sleep 0.1
  done
done
node "$root/bench/web/first-frame.mjs" "${urls[@]}" "$rounds"
