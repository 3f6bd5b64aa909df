#!/usr/bin/env bash
# The browser build's figures beside a bare page's, in one run of Debian's headless Chromium,
# ending with a table of the targets: the first visit's download (gzip -9 and brotli), start-up to
# the first interactive frame, the main thread's CPU per frame of a bot's match and the
# WebAssembly memory at its end (bench/web/bench.mjs says how each is measured). The bare page
# (bench/web/BareQuad.cpp: SDL2 + WebGL 2, one full-screen textured quad a frame) is built as the
# game is, with the same SDL2 that scripts/web.sh builds from Debian's source.
#
#   bash scripts/bench-web.sh [--pairs N] [--match QUERY]
# FLIPDUEL_WEB_DEPS is passed on to scripts/web.sh; FLIPDUEL_BENCH_WEB_PORT picks the local
# server's port (default 8104).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh emscripten chromium nodejs
# Debian's npm, unless the node installed already brings its own.
command -v npm >/dev/null || bash scripts/install-deps.sh npm
bash scripts/web.sh >/dev/null

export PATH=/usr/bin:$PATH
export NODE_PATH=/usr/share/nodejs
deps=${FLIPDUEL_WEB_DEPS:-$root/build-web/deps}
deps=$(cd "$deps" && pwd)
emcmake cmake -S bench/web -B build-web/bare -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DFLIPDUEL_WEB_PREFIX="$deps/prefix" >build-web/bare-configure.log 2>&1 ||
  { cat build-web/bare-configure.log >&2; exit 1; }
cmake --build build-web/bare >/dev/null

(cd bench/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node bench/web/bench.mjs --game build-web/site --bare build-web/bare/site \
  --port "${FLIPDUEL_BENCH_WEB_PORT:-8104}" "$@"
