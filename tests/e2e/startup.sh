#!/usr/bin/env bash
# The real program on real X servers of two sizes: its window appears centred at the size
# scaled to the screen, shows the palette, the legend and the triangle where the layout
# puts them, and the process ends with status 0 when the window is closed.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2

# The palette's colours by row, left to right.
palette=(
  "0 0 255" "175 175 255" "223 223 255"
  "0 128 255" "0 255 255" "223 255 255"
  "128 0 255" "251 0 251" "255 212 255"
  "255 0 0" "255 175 175" "255 223 223"
  "255 196 0" "255 255 0" "255 255 223"
  "0 255 0" "175 255 175" "223 255 223"
  "131 193 128" "216 148 158" "239 239 239"
  "0 0 0" "127 127 127" "255 255 255"
)

# A 1920 x 1080 screen (scale 1.7252396: 824 x 580 becomes 1422 x 1001) and a screen of
# the design size, where the window keeps its design size.
for screen in 1920x1080 827x626; do
  sw=${screen%x*}
  sh=${screen#*x}
  echo "== screen $screen"
  start_xvfb "$sw" "$sh"
  start_lodra "$bin"
  lodra_window
  layout "$sw" "$sh"
  echo "window at $X,$Y size ${W}x${H}, scale $S"
  check "[ $W -eq $CW ] && [ $H -eq $CH ]" "the window has the scaled size ${CW}x${CH}"
  check "[ $X -eq $(((sw - W) / 2)) ] && [ $Y -eq $(((sh - H) / 2)) ]" "the window is centred"

  # The apex cell: a grey ring on white, inside it white; the picture's corner is white.
  read -r ax ay < <(cell 0 0 6 0 -0.96)
  read -r fx fy < <(cell 0 0 6 0 -0.72)
  shot=$LODRA_TMP/$screen.png
  apex_drawn() {
    grab "$shot"
    mapfile -t got < <(pixels "$shot" "$ax" "$ay" "$fx" "$fy" $((PX + 2)) $((PY + PH - 3)))
    read -r ring _ <<<"${got[0]}"
    [ "$ring" -lt 230 ] && near "${got[1]}" "255 255 255" 0 && near "${got[2]}" "255 255 255" 0
  }
  # The first paint may lag behind the mapping on a busy machine.
  poll 10 apex_drawn || true
  echo "apex ring ${got[0]}, inside ${got[1]}, picture corner ${got[2]}"
  check "[ $ring -lt 230 ] && near '${got[0]}' '$ring $ring $ring' 0" "a grey ring at the apex"
  check "near '${got[1]}' '255 255 255' 0 && near '${got[2]}' '255 255 255' 0" \
    "white inside the apex cell and in the picture's corner"

  # Each swatch shows its colour at its place, each legend circle is white inside.
  points=()
  for row in 0 1 2 3 4 5 6 7; do
    for col in 0 1 2; do points+=($(swatch "$col" "$row")); done
  done
  for i in 0 1 2 3 4 5 6 7 8 9; do points+=($(legend "$i")); done
  mapfile -t got < <(pixels "$shot" "${points[@]}")
  bad=0
  for k in "${!palette[@]}"; do
    near "${got[k]}" "${palette[k]}" 2 || { echo "swatch $k shows ${got[k]}"; bad=1; }
  done
  check "[ $bad -eq 0 ]" "the 24 swatches show their colours in 8 rows of 3"
  bad=0
  for i in 0 1 2 3 4 5 6 7 8 9; do
    near "${got[24 + i]}" "255 255 255" 0 || { echo "legend circle $i shows ${got[24 + i]}"; bad=1; }
  done
  check "[ $bad -eq 0 ]" "the 10 legend circles are white"
  [ "$screen" = 827x626 ] && save_shot "$shot" design-size.png

  close_lodra "$xclose"
  stop_session
done
finish
