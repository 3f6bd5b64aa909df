#!/usr/bin/env bash
# Builds the browser site (scripts/web.sh) and runs its tests (tests/web/) in Debian's Chromium,
# headless, through puppeteer-core; arguments go to node's test runner (e.g. one test file).
# The desktop game is built too (or FLIPDUEL_DESKTOP names one): the browser's screens are held
# against its own, and its key screens tell where the buttons are. Pictures and logs land in
# build-web/test-output/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium)
# Debian's npm brings Debian's node with it; a node that has its own npm is kept.
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-deps.sh "${packages[@]}"

# CI builds SDL2 and Bullet for the browser once, outside its fresh clone.
if [ -n "${CI:-}" ] && [ -z "${FLIPDUEL_WEB_DEPS:-}" ]; then
  export FLIPDUEL_WEB_DEPS=${XDG_CACHE_HOME:-$HOME/.cache}/flipduel/web-deps
fi
[ -n "${FLIPDUEL_DESKTOP:-}" ] || bash scripts/build.sh --target flipduel
bash scripts/web.sh

echo "== browser tests (tests/web)"
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
if [ $# -eq 0 ]; then set -- ./*.test.mjs; fi
node --test "$@"
