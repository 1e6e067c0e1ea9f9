#!/usr/bin/env bash
# The copy button on a real X server, read back from the clipboard while the program serves
# it: a plain click offers the image as PNG, pixel for pixel what the window shows; a click
# with Shift held offers an Enhanced Metafile (also under the office suites' name) and SVG
# of 4 wx x 4 wy that emf2svg-conv and rsvg-convert open.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
for tool in xclip emf2svg-conv rsvg-convert identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
open_lodra "$bin"
work=$LODRA_TMP

read -r bx by < <(in_panel3 5 388 72 25)
bx=$((X + bx))
by=$((Y + by))
sleep 1.5  # past the start-up timer's redraw

xdotool mousemove "$bx" "$by" click 1
check 'wait_target image/png' "a plain click offers image/png"
targets | tr '\n' ' '
echo
xclip -selection clipboard -t image/png -o >"$work/copy.png"
read -r pw ph < <(identify -format '%w %h\n' "$work/copy.png")
echo "bitmap ${pw}x${ph}"
import -window root -crop "${pw}x${ph}+$((X + PX))+$((Y + PY))" +repage "$work/screen.png"
check '[ "$pw" -eq "$PW" ] && [ "$ph" -eq "$PH" ]' "the bitmap has the picture's size ${PW}x${PH}"
diffs=$(compare -metric AE "$work/copy.png" "$work/screen.png" null: 2>&1 || true)
check '[ "$diffs" = 0 ]' "the bitmap is the picture on the screen (${diffs} pixels differ)"

# The drawing area of that picture: half sizes in the proportion 2 : sqrt(3).
read -r ew eh < <(awk -v W="$pw" -v H="$ph" 'BEGIN {
  wd = 1.1547005; wx = int(W / 2); wy = int(H / 2)
  if (H >= W / wd) wy = sprintf("%.0f", wx / wd); else wx = sprintf("%.0f", wy * wd)
  print 4 * wx, 4 * wy }')
echo "expected vector picture ${ew}x${eh}"

shift_click "$bx" "$by"
check 'wait_target image/x-emf' "a Shift click offers image/x-emf"
check 'targets | grep -qx image/svg+xml' "and image/svg+xml"
office='application/x-openoffice-emf;windows_formatname="Image EMF"'
check 'targets | grep -qxF "$office"' "and the metafile under the office suites' name"
check '! targets | grep -qx image/png' "and no bitmap"
targets | tr '\n' ' '
echo
xclip -selection clipboard -t image/x-emf -o >"$work/copy.emf"
xclip -selection clipboard -t image/svg+xml -o >"$work/copy.svg"
xclip -selection clipboard -t "$office" -o >"$work/office.emf"
check 'cmp -s "$work/copy.emf" "$work/office.emf"' "which is the same metafile"

emf2svg-conv -i "$work/copy.emf" -o "$work/emf.svg"
read -r sw sh < <(grep -o '<svg[^>]*>' "$work/emf.svg" |
  sed -E 's/.*width="([0-9.]+)".*height="([0-9.]+)".*/\1 \2/' | awk '{print int($1), int($2)}')
check '[ "$sw" -eq "$ew" ] && [ "$sh" -eq "$eh" ]' "the metafile is ${sw}x${sh}"
circles=$(grep -o '<ellipse' "$work/emf.svg" | wc -l)
check '[ "$circles" -eq 21 ]' "the metafile has the 21 cells of 6 rows ($circles)"
rsvg-convert "$work/emf.svg" -o "$work/emf.png"
read -r mw mh < <(identify -format '%w %h\n' "$work/emf.png")
check '[ "$mw" -eq "$ew" ] && [ "$mh" -eq "$eh" ]' "the metafile rasterises to ${mw}x${mh}"

rsvg-convert "$work/copy.svg" -o "$work/svg.png"
read -r vw vh < <(identify -format '%w %h\n' "$work/svg.png")
check '[ "$vw" -eq "$ew" ] && [ "$vh" -eq "$eh" ]' "the SVG rasterises to ${vw}x${vh}"
circles=$(grep -o '<ellipse' "$work/copy.svg" | wc -l)
check '[ "$circles" -eq 21 ]' "the SVG has the 21 cells of 6 rows ($circles)"

close_lodra "$xclose"
finish
