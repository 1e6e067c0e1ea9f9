#!/usr/bin/env bash
# A whole session by keys alone on a real X server, the pointer parked outside the window:
# the modulus, two palette colours given to residues, one residue's colour copied to
# another, the text mode, the outlines, the row count typed and stepped by the row button,
# and the copy button pressed by Space. The copied PNG, read back with xclip, shows every
# cell in the colour of its residue, worked out here with Python's own binomials.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
for tool in xclip xdotool convert compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
start_xvfb 1920 1080
xdotool mousemove 0 0
start_lodra "$bin"
lodra_window
layout 1920 1080
# Past the start-up tick, whose redraw takes the focus from the modulus box: the window is
# given the focus afterwards, and the box takes it.
sleep 1.5
xdotool windowfocus --sync "$WIN"
sleep 0.5 # for Qt to take the focus the server gave
work=$LODRA_TMP

keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.1
  done
}

# The focus starts on the modulus box: 4 down to 3. The redraw leaves the focus with the
# window, where Tab starts again at the box.
keys Up Tab
# The palette's first swatch is blue; Space picks it up, Tab goes to the legend's residue 0,
# Space drops it there.
keys Tab space Tab space
# Back to the palette, three rows down to red, dropped on residue 1.
keys shift+Tab Down Down Down space Tab Down space
# Residue 1's red copied onto residue 2 with Ctrl.
keys space Down ctrl+space
# Residues as the text, outlines off, then 8 rows typed and one more by the lower button.
keys Tab Down Tab space Tab ctrl+a 8 Tab Tab space
# The copy button, after the track bar.
keys Tab Tab space
check 'wait_target image/png' "Space on the copy button offers image/png"
xclip -selection clipboard -t image/png -o >"$work/copy.png"
read -r pw ph < <(identify -format '%w %h\n' "$work/copy.png")
check '[ "$pw" -eq "$PW" ] && [ "$ph" -eq "$PH" ]' "the copy has the picture's size ${PW}x${PH} (${pw}x${ph})"
save_shot "$work/copy.png" keyboard.png

ROWS=9
BLUE="0 0 255"
RED="255 0 0"
WHITE="255 255 255"
# cells_by_residue: "N R RESIDUE" for every cell of 9 rows modulo 3.
cells_by_residue() {
  /usr/bin/python3 -c "
from math import comb
for n in range($ROWS):
    for r in range(n + 1):
        print(n, r, comb(n, r) % 3)"
}
# Points above each cell's text and near its edge, in the copy's coordinates.
pts=()
want=()
while read -r n r res; do
  fill=$RED
  [ "$res" -eq 0 ] && fill=$BLUE
  for d in "0 -0.6" "-0.9 0"; do
    read -r x y < <(cell "$n" "$r" "$ROWS" $d)
    pts+=($((x - PX)) $((y - PY)))
    want+=("$fill")
  done
done < <(cells_by_residue)
mapfile -t got < <(pixels "$work/copy.png" "${pts[@]}")
bad=0
for k in "${!want[@]}"; do
  if ! near "${got[k]}" "${want[k]}" 0; then
    bad=$((bad + 1))
    echo "  at ${pts[2 * k]},${pts[2 * k + 1]}: ${got[k]}, expected ${want[k]}"
  fi
done
check '[ "$bad" -eq 0 ]' "all 45 cells of 9 rows: residue 0 blue, 1 red, 2 red by the copy ($bad points off)"
mapfile -t corner < <(pixels "$work/copy.png" 2 $((PH - 3)))
check "near '${corner[0]}' '$WHITE' 0" "the background stays white (${corner[0]})"

# The text is the residue: (8, 4) = 70 and (8, 0) = 1 both read 1, so the two cells'
# middles are alike, give or take a pixel of the centres' fractions; and there is text at
# all: the middle is not the bare fill.
middle() {
  local x y s
  read -r x y < <(cell "$1" "$2" "$ROWS")
  s=$(sc 14)
  convert "$work/copy.png" -crop "$((2 * s))x$((2 * s))+$((x - PX - s + $4))+$((y - PY - s + $5))" \
    +repage "$3"
}
middle 8 4 "$work/a.png" 0 0
read -r aw ah < <(identify -format '%w %h\n' "$work/a.png")
least=$((aw * ah))
for dx in -1 0 1; do
  for dy in -1 0 1; do
    middle 8 0 "$work/b.png" "$dx" "$dy"
    d=$(compare -metric AE -fuzz 25% "$work/a.png" "$work/b.png" null: 2>&1 || true)
    [[ $d =~ ^[0-9]+$ ]] && [ "$d" -lt "$least" ] && least=$d
  done
done
check '[ "$least" -lt $((aw * ah / 100)) ]' \
  "cells of values 70 and 1 show the same text, their residue ($least pixels differ)"
convert -size "${aw}x${ah}" xc:red "$work/red.png"
text=$(compare -metric AE -fuzz 20% "$work/a.png" "$work/red.png" null: 2>&1 || true)
check '[[ $text =~ ^[0-9]+$ ]] && [ "$text" -gt $((aw * ah / 50)) ]' "and a text is written ($text pixels)"

# No outlines: along the bottom row, below the texts, every pixel is red, white or a blend
# of the two (full red, green equal to blue); an outline would be a darker red.
read -r x y < <(cell 8 4 "$ROWS" 0 0.6)
dark=$(convert "$work/copy.png" -crop "${PW}x1+0+$((y - PY))" +repage -depth 8 txt:- |
  grep -o '#[0-9A-F]\{6\}' | sort -u | awk '{ r = substr($0, 2, 2); g = substr($0, 4, 2)
    b = substr($0, 6, 2); if (r != "FF" || g != b) n++ } END { print n + 0 }')
check '[ "$dark" -eq 0 ]' "no outline along the bottom row ($dark other colours)"

close_lodra "$xclose"
finish
