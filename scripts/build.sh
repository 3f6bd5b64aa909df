#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (warnings are errors).
# Extra arguments go to CMake, e.g. -DFLIPDUEL_BENCH=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPDUEL_WERROR=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
