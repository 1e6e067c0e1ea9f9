#!/usr/bin/env bash
# The status bar under real pointer moves on a real X server. Its text is not read back;
# the screenshots of its two panels show that it is empty at start-up, appears over a cell,
# differs in the first panel (n, r) between two cells of equal value and in the second
# panel (value, residue) between cells of different values, is the same again over the
# same cell, and is cleared off the triangle.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
open_lodra "$bin"

# The two panels, 3 px inside the bar; the second is the rest of the bar.
P0="$((SX + 3)) $((SY + 3)) $((S0W - 6)) $((SH - 6))"
P1="$((SX + S0W + 3)) $((SY + 3)) $((SW - S0W - 6)) $((SH - 6))"
bar="$SX $SY $SW $SH"

# hover NAME X Y: moves the pointer to a point of the window and waits (at most 10 s)
# until the status bar differs from the previous screenshot; this one is NAME.png.
hover() {
  xdotool mousemove $((X + $2)) $((Y + $3))
  local f=$LODRA_TMP/$1.png
  changed() { grab "$f"; differ_region "$f" "$LODRA_TMP/$prev.png" $bar; }
  poll 10 changed || true
  prev=$1
}
shot() { echo "$LODRA_TMP/$1.png"; }
# colours_in SHOT X Y W H: the number of distinct colours in the region.
colours_in() { convert "$1" -crop "$4x$5+$2+$3" +repage -format %k info:; }

# Start-up, with the pointer over the settings panel: an empty bar.
read -r px py < <(in_panel3 65 230 2 2)
xdotool mousemove $((X + px)) $((Y + py))
# Wait for the first paint of the picture's apex before taking the reference.
read -r ax ay < <(cell 0 0 6 0 -0.96)
painted() { grab "$(shot start)"; read -r v _ < <(pixels "$(shot start)" "$ax" "$ay"); [ "$v" -lt 230 ]; }
poll 10 painted || true
prev=start
check "[ $(colours_in "$(shot start)" $P0) -eq 1 ] && [ $(colours_in "$(shot start)" $P1) -eq 1 ]" \
  "the status bar is empty at start-up"

read -r x y < <(cell 4 1 6 0 0.6)
hover c41 "$x" "$y"
check "differ_region $(shot start) $(shot c41) $P0 && differ_region $(shot start) $(shot c41) $P1" \
  "over the cell (4, 1) both panels show text"

read -r x y < <(cell 4 3 6 0 0.6)
hover c43 "$x" "$y"
check "differ_region $(shot c41) $(shot c43) $P0" "over (4, 3) the first panel changes"
check "same_region $(shot c41) $(shot c43) $P1" "and the second stays: the same value 4, residue 0"

read -r x y < <(cell 4 2 6 0 0.6)
hover c42 "$x" "$y"
check "differ_region $(shot c43) $(shot c42) $P1" "over (4, 2), the value 6, the second panel changes"

read -r x y < <(cell 4 1 6 0 -0.6)
hover c41again "$x" "$y"
check "same_region $(shot c41) $(shot c41again) $bar" "another point of (4, 1) shows what (4, 1) showed"

hover off $((PX + 3)) $((PY + PH - 4))
check "same_region $(shot start) $(shot off) $bar" "off the triangle the bar is empty again"

close_lodra "$xclose"
finish
