#!/usr/bin/env bash
# Sets up, builds the game (only what playing needs: no tests, no benchmarks) and plays it in a
# window. Arguments go to flipduel (see --help); --headless runs it without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target flipduel
exec ./build/flipduel "$@"
