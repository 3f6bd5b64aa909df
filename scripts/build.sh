#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (warnings are errors).
# `--target NAME` first builds only that target (scripts/play.sh builds just the game); the other
# arguments go to CMake, e.g. -DFLIPDUEL_BENCH=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2")
  shift 2
fi
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPDUEL_WERROR=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)" "${target[@]}"
