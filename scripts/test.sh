#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the release build, the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, then the phone build in headless Chromium.
# VANTOR_SKIP_SANITIZERS=1 or VANTOR_SKIP_WEB=1 leave a part out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

run_preset() {
  local preset=$1
  shift
  echo "== $preset: configure and build"
  # Tests on, whatever an earlier scripts/play.sh left in the build's cache.
  cmake --preset "$preset" -DVANTOR_TESTS=ON "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
}

run_preset release -DVANTOR_BENCH=ON
if [[ "${VANTOR_SKIP_SANITIZERS:-0}" != 1 ]]; then
  # System libraries' own leaks at exit (D-Bus, the software GL driver) are suppressed, nothing of ours.
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan-suppressions.txt" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_preset asan
fi

if [[ "${VANTOR_SKIP_WEB:-0}" != 1 ]]; then
  echo "== browser: set-up, build and tests in headless Chromium"
  bash tests/web/run.sh --build
fi
