#!/usr/bin/env bash
# A bounded libFuzzer run over the settings-file parser (about a minute; SECONDS_TO_RUN overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_settings_parser
work=$(mktemp -d)
cp fuzz/corpus/* "$work/"
./build/fuzz/fuzz/fuzz_settings_parser -max_total_time="${SECONDS_TO_RUN:-60}" -max_len=8192 "$work"
rm -rf "$work"
