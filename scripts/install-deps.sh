#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window build need, and any packages
# named as arguments (scripts/balance.sh asks for gnuplot-nox this way).
# Only what is missing is installed; apt-get update runs once, and only then. A user who is
# neither root nor has sudo is told in one line what to install, and nothing is tried.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang lld libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev fonts-dejavu-core
  libsdl2-ttf-dev  # the picture generator's captions; the game draws its text with stb_truetype
  libgl-dev zlib1g-dev libglm-dev libbullet-dev nlohmann-json3-dev
  libzopfli-dev  # the picture generator's PNG compression
  libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  libimgui-dev fonts-ipafont-gothic  # the tuning panel (F1) and its Japanese labels
  xvfb xauth libgl1-mesa-dri libegl1 libgles2
  python3-jsonschema  # the tests check the assets against their schemas with it
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing Debian packages: ${missing[*]}; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
