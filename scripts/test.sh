#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the desktop's, as many tests at a time as there
# are cores (CTEST_PARALLEL_LEVEL, if set, says how many), then the browser build's in headless
# Chromium (scripts/web-test.sh; FLIPDUEL_SKIP_WEB=1 leaves it out where there is no emscripten,
# but never on CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

if [ "${FLIPDUEL_SKIP_WEB:-0}" = 1 ] && [ -z "${CI:-}" ]; then
  echo "== browser tests skipped (FLIPDUEL_SKIP_WEB=1)"
else
  bash scripts/web-test.sh
fi
