#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to flipduel (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/flipduel --headless "$@"
