#!/usr/bin/env bash
# Writes one contact sheet of the key screens of a match (setting, countdown, aiming, bottle in
# flight, landing, finish, result won, result lost) at each of five window shapes, from real
# windowed runs under Xvfb. Usage: bash scripts/screens.sh [SHEET.png]   (default build/screens.png)
# The single pictures and their UI rectangles stay in build/screens/.
set -euo pipefail
cd "$(dirname "$0")/.."
sheet=${1:-build/screens.png}

bash scripts/install-deps.sh
if ! command -v montage >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "installing: imagemagick"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIPDUEL_WERROR=ON >/dev/null
cmake --build build --target flipduel

shapes=("540x960" "540x1170 --notch" "768x1024" "960x540" "1080x1920")
work=build/screens
rm -rf "$work"
mkdir -p "$work"

# One run per shape and bot: the perfect bot wins its match, the missing one loses it.
pids=()
for shape in "${shapes[@]}"; do
  size=${shape%% *}
  extra=${shape#"$size"}
  for bot in perfect miss; do
    dir="$work/$size-$bot"
    mkdir -p "$dir/data"
    # shellcheck disable=SC2086  # extra is one optional flag
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1200x2000x24" ./build/flipduel --window "$size" $extra \
      --autoplay=$bot --seed 1 --data-dir "$dir/data" --frames 20000 --key-screens "$dir" \
      >"$dir/log.txt" 2>&1 &
    pids+=($!)
  done
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "screens: a run failed; see $work/*/log.txt" >&2
  exit 1
fi

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
moments=(setting countdown aiming flight landing finish)
rows=()
for shape in "${shapes[@]}"; do
  size=${shape%% *}
  tiles=()
  for m in "${moments[@]}"; do tiles+=(-label "$shape  $m" "$work/$size-perfect/$m.png"); done
  tiles+=(-label "$shape  result won" "$work/$size-perfect/result-won.png")
  tiles+=(-label "$shape  result lost" "$work/$size-miss/result-lost.png")
  montage -font "$font" -pointsize 14 "${tiles[@]}" -tile 8x1 -geometry x360+4+4 "$work/row-$size.png"
  rows+=("$work/row-$size.png")
done
montage "${rows[@]}" -tile 1x -geometry +0+0 "$sheet"
echo "screens: $sheet"
