#!/usr/bin/env bash
# Colouring with real pointer events on a real X server: palette colours dragged onto a
# legend circle and onto the background strip, a legend circle dragged onto a cell and
# onto the palette; after each drop the legend and the cells of the residue show the
# colour in a screenshot.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
open_lodra "$bin"

# 6 rows modulo 4; the cells of each residue:
#   0: (4,1) (4,3)   2: (2,1) (4,2) (5,2) (5,3)   3: (3,1) (3,2)   1: all others
cells_of() {
  case $1 in
    0) echo "4 1 4 3" ;;
    1) echo "0 0 3 0 5 1" ;;
    2) echo "2 1 4 2 5 2 5 3" ;;
    3) echo "3 1 3 2" ;;
  esac
}
WHITE="255 255 255"
BLUE="0 0 255"
RED="255 0 0"
YELLOW="255 255 0"

# drag FROM_X FROM_Y TO_X TO_Y: presses the left button at one point of the window,
# moves in steps and releases it at the other.
drag() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1
  local k
  for k in 1 2 3 4; do
    xdotool mousemove $((X + $1 + ($3 - $1) * k / 4)) $((Y + $2 + ($4 - $2) * k / 4))
    sleep 0.05
  done
  xdotool mouseup 1
}

# expect NAME X Y "R G B" [X Y "R G B" ...]: until the screen shows every colour (flat
# areas, so exactly), then one check for all of them.
shot=$LODRA_TMP/shot.png
expect() {
  local name=$1
  shift
  local pts=() want=()
  while [ $# -ge 3 ]; do
    pts+=("$1" "$2")
    want+=("$3")
    shift 3
  done
  all_shown() {
    grab "$shot"
    mapfile -t got < <(pixels "$shot" "${pts[@]}")
    local k
    for k in "${!want[@]}"; do near "${got[k]}" "${want[k]}" 0 || return 1; done
  }
  poll 10 all_shown || {
    local k
    for k in "${!want[@]}"; do
      near "${got[k]}" "${want[k]}" 0 ||
        echo "  at ${pts[2 * k]},${pts[2 * k + 1]}: ${got[k]}, expected ${want[k]}"
    done
  }
  check all_shown "$name"
}

# residue_points RESIDUE "R G B": two flat points of each cell of the residue (above and
# below its text) with the colour.
residue_points() {
  local c k
  read -r -a c <<<"$(cells_of "$1")"
  for ((k = 0; k < ${#c[@]}; k += 2)); do
    echo "$(cell "${c[k]}" "${c[k + 1]}" 6 0 -0.72) $2"
    echo "$(cell "${c[k]}" "${c[k + 1]}" 6 0 0.72) $2"
  done
}
# colours R0 R1 R2 R3 BACKGROUND: the expectations of the legend circles 0..3, every
# listed cell and the picture's corner, as arguments of expect.
colours() {
  local i args=()
  local fills=("$1" "$2" "$3" "$4")
  for i in 0 1 2 3; do
    read -r lx ly < <(legend "$i")
    args+=("$lx" "$ly" "${fills[i]}")
    while read -r cxp cyp rest; do args+=("$cxp" "$cyp" "$rest"); done < <(residue_points "$i" "${fills[i]}")
  done
  args+=($((PX + 2)) $((PY + PH - 3)) "$5")
  printf '%s\n' "${args[@]}"
}
run_expect() {
  local name=$1
  shift
  mapfile -t a < <(colours "$@")
  expect "$name" "${a[@]}"
}

run_expect "at start-up every legend circle, cell and the background are white" \
  "$WHITE" "$WHITE" "$WHITE" "$WHITE" "$WHITE"

read -r fx fy < <(swatch 0 0)
read -r tx ty < <(legend 2)
drag "$fx" "$fy" "$tx" "$ty"
run_expect "blue dropped on the circle of residue 2 colours that circle and its 4 cells" \
  "$WHITE" "$WHITE" "$BLUE" "$WHITE" "$WHITE"

read -r fx fy < <(swatch 0 3)
read -r tx ty < <(legend 0)
drag "$fx" "$fy" "$tx" "$ty"
run_expect "red dropped on the circle of residue 0 colours its 2 cells; residue 2 stays blue" \
  "$RED" "$WHITE" "$BLUE" "$WHITE" "$WHITE"
save_shot "$shot" colours.png

# The background strip behind the legend, right of the circles.
read -r fx fy < <(swatch 1 4)
read -r tx ty < <(in_panel3 50 20 10 10)
drag "$fx" "$fy" "$tx" "$ty"
run_expect "yellow dropped on the background strip colours the picture's background" \
  "$RED" "$WHITE" "$BLUE" "$WHITE" "$YELLOW"
read -r sx sy < <(in_panel3 50 20 10 10)
mapfile -t got < <(pixels "$shot" "$sx" "$sy")
check "near '${got[0]}' '$YELLOW' 0" "and the strip itself (${got[0]})"

# A legend circle dropped on a cell moves its colour to that cell's residue.
read -r fx fy < <(legend 2)
read -r tx ty < <(cell 3 1 6 0 0.72)
drag "$fx" "$fy" "$tx" "$ty"
run_expect "the circle of residue 2 dropped on a cell of residue 3 moves blue to residue 3" \
  "$RED" "$WHITE" "$WHITE" "$BLUE" "$YELLOW"

# A legend circle dropped on the palette is cleared.
read -r fx fy < <(legend 0)
read -r tx ty < <(swatch 2 7)
drag "$fx" "$fy" "$tx" "$ty"
run_expect "the circle of residue 0 dropped on the palette clears it to white" \
  "$WHITE" "$WHITE" "$WHITE" "$BLUE" "$YELLOW"

close_lodra "$xclose"
finish
