#!/usr/bin/env bash
# The explorer on a real X server: Ctrl+E opens it from the window, Ctrl+G in its box goes
# to cells near row 10^18, and with the pointer over such a cell its status bar reads it
# out. The text is read back through the explorer's Ctrl+C, which copies the two panels to
# the clipboard as text beside the picture, and compared with Python's own big integers.
# Then a colour dropped on a legend circle of the window shows in the explorer's picture.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
# The source language: the explorer's title and texts are matched by it.
export LC_ALL=C.UTF-8 LANGUAGE=
open_lodra "$bin"

# Wait for the first paint of the window's apex.
shot=$LODRA_TMP/shot.png
read -r ax ay < <(cell 0 0 6 0 -0.96)
painted() { grab "$shot"; read -r v _ < <(pixels "$shot" "$ax" "$ay"); [ "$v" -lt 230 ]; }
poll 10 painted || true

# The explorer, from the window with the pointer over its picture.
xdotool mousemove $((X + PX + 20)) $((Y + PY + 20))
xdotool key ctrl+e
explorer_window() { EW=$(xdotool search --onlyvisible --name '^Lodra 探索$' 2>/dev/null | head -n 1); [ -n "$EW" ]; }
check "poll 10 explorer_window" "Ctrl+E opens the explorer"
# Clear of the window's legend and palette.
xdotool windowmove --sync "$EW" 0 0
read -r EX EY EWW EWH < <(window_geometry "$EW")
# The picture above the status bar, which is as high as the window's.
PICH=$((EWH - SH))
MIDX=$((EX + EWW / 2))
MIDY=$((EY + PICH / 2))
# The explorer's status bar as the screen shows it.
explorer_bar() { import -window root -crop "${EWW}x${SH}+${EX}+$((EY + PICH))" +repage "$1"; }
explorer_picture() { import -window root -crop "${EWW}x${PICH}+${EX}+${EY}" +repage "$1"; }

# expected N R M: the explorer's two panels for the cell (N, R) modulo M, worked out apart.
expected() {
  python3 - "$@" <<'EOF'
import sys
from math import comb
n, r, m = (int(a) for a in sys.argv[1:])
v = comb(n, r)
print(f" ( n , r ) = ( {n} , {r} )")
if v <= 2**63 - 1:
    value = f" nCr={v} "
else:
    mark = "" if n <= 10**6 else "≈"
    value = f" nCr=({mark}{len(str(v))}桁) "
print(f"{value}, nCr ≡ {v % m} (mod {m})")
EOF
}

# goto "N R": the explorer's Ctrl+G box, the entry typed and taken with Enter.
goto() {
  xdotool mousemove "$MIDX" "$MIDY"
  xdotool key ctrl+g
  box() { xdotool search --onlyvisible --name '^セルへ移動$' >/dev/null 2>&1; }
  poll 10 box || { echo "  the go-to box did not open"; return 1; }
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  gone() { ! box; }
  poll 10 gone
}

# readout N R NAME: with the pointer over the middle of the picture, where Ctrl+G put the
# cell, until the clipboard holds the two panels for it (at most 10 s).
readout() {
  local want got=
  want=$(expected "$1" "$2" 4)
  # Off the cell and back, so that the readout is of this position.
  xdotool mousemove "$MIDX" "$((EY + 3))"
  xdotool mousemove "$MIDX" "$MIDY"
  copied() {
    xdotool key ctrl+c
    got=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ "$got" = "$want" ]
  }
  poll 10 copied || printf '  got:\n%s\n  expected:\n%s\n' "$got" "$want"
  check "[ \"\$got\" = \"\$want\" ]" "over ($1, $2) the status bar reads: $(echo "$want" | tr '\n' '|')"
  explorer_bar "$LODRA_TMP/$3.png"
}

N=1000000000000000007
explorer_bar "$LODRA_TMP/empty.png"
goto "$N 3"
readout "$N" 3 bar3
check "differ_region $LODRA_TMP/empty.png $LODRA_TMP/bar3.png 0 0 $EWW $SH" \
  "and the status bar shows text"
goto "$N 1"
readout "$N" 1 bar1
check "differ_region $LODRA_TMP/bar3.png $LODRA_TMP/bar1.png 0 0 $EWW $SH" \
  "a value that fits 64 bits shows in another text"

# C(N, 1) = N is 3 mod 4: blue dropped on the window's legend circle of residue 3 colours
# that cell, in the middle of the explorer's picture (off its text, above its centre).
xdotool mousemove "$MIDX" "$((EY + 3))"
before=$LODRA_TMP/before.png
after=$LODRA_TMP/after.png
explorer_picture "$before"
BLUE="0 0 255"
blue_pixels() {
  convert "$1" -fill black +opaque "rgb(0,0,255)" -fill white -opaque "rgb(0,0,255)" \
    -format "%[fx:round(mean*w*h)]" info:
}
check "[ $(blue_pixels "$before") -eq 0 ]" "the explorer shows no blue at first"
read -r fx fy < <(swatch 0 0)
read -r tx ty < <(legend 3)
xdotool mousemove $((X + fx)) $((Y + fy)) mousedown 1
for k in 1 2 3 4; do
  xdotool mousemove $((X + fx + (tx - fx) * k / 4)) $((Y + fy + (ty - fy) * k / 4))
  sleep 0.05
done
xdotool mouseup 1
xdotool mousemove "$MIDX" "$((EY + 3))"
centre_blue() {
  explorer_picture "$after"
  mapfile -t got < <(pixels "$after" $((EWW / 2)) $((PICH / 2 - 20)))
  near "${got[0]}" "$BLUE" 0
}
poll 10 centre_blue || true
check centre_blue "the cell ($N, 1) turns blue in the explorer"
check "[ $(blue_pixels "$after") -gt 10000 ]" "and so do the other cells of residue 3"
save_shot "$after" explorer.png

close_lodra "$xclose"
finish
