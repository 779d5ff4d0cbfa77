#!/usr/bin/env bash
# Serves the browser build on this machine only, compressed where the browser accepts it (the .br
# and .gz copies the build leaves beside each file): scripts/web-serve.sh [PORT] [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
site="${2:-$root/build/web/site}"
[[ -f "$site/index.html" ]] || { echo "web-serve: no build in $site (run scripts/web-build.sh)" >&2; exit 1; }
echo "web-serve: http://127.0.0.1:$port/"
exec python3 "$root/scripts/web-server.py" "$port" "$site"
