#!/usr/bin/env bash
# Sets up, builds and plays the game in a window. Arguments go to flipduel (see --help);
# --headless runs it without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/flipduel "$@"
