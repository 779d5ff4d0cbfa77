#!/usr/bin/env bash
# The phone's download, file by file: raw, gzip -9 and brotli of one built site, or two side by side.
#   bash bench/web/site-size.sh build/web/site [OTHER_SITE]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
(($# >= 1 && $# <= 2)) || { echo "usage: $0 SITE_A [SITE_B]" >&2; exit 2; }
for site in "$@"; do [[ -d "$site" ]] || { echo "site-size: no folder $site (build it with scripts/web-build.sh)" >&2; exit 2; }; done
exec node "$root/bench/web/site-size.mjs" "$@"
