#!/usr/bin/env bash
# The long soak: seeded random play of the whole game on the headless harness under AddressSanitizer +
# UndefinedBehaviorSanitizer, checked every second of game time.
#   bash scripts/soak.sh [hours of game time, default 2] [seed, default 1]
# Prints progress every ten minutes of game time and its figures at the end; exits 1 on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-2}
seed=${2:-1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${VANTOR_JOBS:-6}" --target vantor_soak
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan-suppressions.txt" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./build/asan/tests/soak/vantor_soak --seed "$seed" --hours "$hours" --report 600
