#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly, Debian's emscripten) into build-web/site/: the
# page (index.html), flipduel.js, flipduel.wasm and the packed assets (flipduel.data), a folder any
# static file server can serve. `--serve [PORT]` then serves it on 127.0.0.1 (default port 8080).
#
# SDL2 and Bullet are compiled for the browser from Debian's own source packages, the versions the
# desktop build links, fetched with a private apt state beside them (the system's apt
# configuration is never changed), built once into $FLIPDUEL_WEB_DEPS (default build-web/deps)
# and reused after. The header-only libraries come from the installed Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=false
port=8080
if [ "${1:-}" = --serve ]; then
  serve=true
  port=${2:-8080}
elif [ $# -gt 0 ]; then
  echo "usage: bash scripts/web.sh [--serve [PORT]]" >&2
  exit 2
fi

bash scripts/install-deps.sh emscripten dpkg-dev

# Debian's emscripten runs Python and node tools of its own: the system's python3 (a pyenv one
# earlier on PATH breaks its subprocess calls) and Debian's node modules (acorn, for its optimiser).
export PATH=/usr/bin:$PATH
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6  # the machine is shared

deps=${FLIPDUEL_WEB_DEPS:-$root/build-web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
prefix=$deps/prefix

# The source package and version a Debian binary package was built from.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

# apt-get with its lists, cache and sources under $deps/apt: the system's stay as they are.
private_apt() {
  local state=$deps/apt
  apt-get -q -o Dir::Etc::SourceList="$state/debian-src.sources" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" "$@"
}

# Unpacks the source package (NAME=VERSION) into $deps/src/NAME-VERSION, Debian's patches applied,
# fetching it first unless it is there; sets source_dir to that folder.
unpack_source() {
  local name=${1%%=*} version=${1#*=}
  local folder=$deps/src/$name-$version
  if [ ! -f "$folder/.unpacked" ]; then
    local state=$deps/apt
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$deps/src"
    local dsc=$deps/src/${name}_${version#*:}.dsc
    if [ ! -f "$dsc" ]; then
      # The system's binary entries, as source entries.
      if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/*.sources >"$state/debian-src.sources"
      else
        echo "scripts/web.sh: no /etc/apt/sources.list.d/*.sources entry to take the source packages from" >&2
        exit 1
      fi
      echo "== fetching Debian's source package $1"
      { private_apt update && (cd "$deps/src" && private_apt source --download-only "$1"); } \
        >"$state/fetch.log" 2>&1 || { tail -20 "$state/fetch.log" >&2; exit 1; }
    fi
    rm -rf "$folder"
    # Checked against the .dsc that apt took from the signed index.
    dpkg-source -x "$dsc" "$folder" >/dev/null
    touch "$folder/.unpacked"
  fi
  source_dir=$folder
}

# Builds and installs one library into $prefix with emcmake, unless the same source and options
# did already.
build_dep() {
  local name=$1 source=$2
  shift 2
  local stamp=$prefix/.$name.stamp
  local want="$source $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  unpack_source "$source"
  local folder=$source_dir
  echo "== building $name ($source) for the browser"
  local started=$SECONDS
  rm -rf "$deps/build/$name"
  mkdir -p "$deps/build"
  emcmake cmake -S "$folder" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" --parallel "$jobs" >>"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1
  echo "$want" >"$stamp"
  echo "   $name built in $((SECONDS - started)) s"
}

build_dep sdl2 "$(source_of libsdl2-dev)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
build_dep bullet "$(source_of libbullet-dev)" \
  -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  "-DCMAKE_CXX_FLAGS=-ffp-contract=off"  # as the game: the same roundings as Debian's own build

echo "== building the game for the browser"
site=$root/build-web/site
game=$root/build-web/game
mkdir -p "$game"
# Optimised for size: the program is the page's download.
emcmake cmake -S . -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DFLIPDUEL_WERROR=ON \
  -DFLIPDUEL_WEB_PREFIX="$prefix" -DFLIPDUEL_WEB_SITE_DIR="$site" >"$game/configure.log" 2>&1 ||
  { cat "$game/configure.log" >&2; exit 1; }
cmake --build "$game" --parallel "$jobs"

# Installable and playable offline: the manifest, its icons and the service worker, which caches
# the site's every file under a name that carries their hash, so a new build gets a new cache.
cp app/web/manifest.webmanifest "$site/"
rm -rf "$site/icons"
cp -r app/web/icons "$site/icons"
mapfile -t files < <(cd "$site" && find . -type f ! -path ./sw.js | sed 's|^\./||' | LC_ALL=C sort)
build=$({ (cd "$site" && sha256sum "${files[@]}"); sha256sum <app/web/sw.js; } | sha256sum | cut -c1-16)
list="'./'"
for file in "${files[@]}"; do list+=", '$file'"; done
sed -e "s|@FLIPDUEL_BUILD@|$build|" -e "s|/\* @FLIPDUEL_FILES@ \*/|$list|" app/web/sw.js >"$site/sw.js"
echo "site: $site (build $build)"
ls -l "$site"

if $serve; then
  echo "serving $site at http://127.0.0.1:$port/ (Ctrl-C stops)"
  cd "$site"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port"
fi
