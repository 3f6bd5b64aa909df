#!/usr/bin/env bash
# Redraws the game's pictures into assets/pictures/, and the browser build's home-screen icons into
# app/web/icons/, with the project's picture generator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPDUEL_WERROR=ON >/dev/null
cmake --build build --target flipduel_picturegen
./build/flipduel_picturegen assets/pictures
./build/flipduel_picturegen --icons app/web/icons
