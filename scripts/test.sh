#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, as many tests at a time as there are cores
# (CTEST_PARALLEL_LEVEL, if set, says how many).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
