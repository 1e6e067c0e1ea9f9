#!/usr/bin/env bash
# Saving and printing on a real X server, through Qt's own dialogs driven by keys: Ctrl+S
# with a file name of each format, read back by independent programs (the PNG against the
# plain copy, the SVG through rsvg-convert, the PDF through pdftoppm, the EMF through
# emf2svg-conv), and Ctrl+P to a PDF file with no printer installed.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
for tool in xclip emf2svg-conv rsvg-convert pdftoppm identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
work=$LODRA_TMP
export HOME=$work/home
# The source language: the dialogs' titles are matched by it.
export LC_ALL=C.UTF-8 LANGUAGE=
mkdir -p "$HOME"
open_lodra "$bin"
sleep 1.5  # past the start-up timer's redraw

# dialog_with NAME [SECONDS]: the id of a visible window whose title matches, within 10 s
# or the seconds given.
dialog_with() {
  local i w
  for i in $(seq 1 $((${2:-10} * 10))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# save_as FILE: Ctrl+S in the window, the file's name typed into the dialog, Enter.
save_as() {
  xdotool windowfocus --sync "$WIN" key ctrl+s
  local d
  d=$(dialog_with '画像を保存') || { echo "no save dialog" >&2; return 1; }
  xdotool windowfocus --sync "$d" key ctrl+a type --delay 2 "$1"
  xdotool key Return
  poll 10 no_window '画像を保存'
}
# no_window NAME: no visible window's title matches.
no_window() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }

for f in p.png p.svg p.pdf p.emf; do
  save_as "$work/$f"
  check "poll 10 test -s '$work/$f'" "Ctrl+S wrote $f"
done

# The PNG against the plain copy of the same picture.
read -r bx by < <(in_panel3 5 388 72 25)
xdotool mousemove $((X + bx)) $((Y + by)) click 1
check 'wait_target image/png' "the copy button offers image/png"
xclip -selection clipboard -t image/png -o >"$work/copy.png"
diffs=$(compare -metric AE "$work/p.png" "$work/copy.png" null: 2>&1 || true)
check '[ "$diffs" = 0 ]' "the saved PNG is the plain copy ($diffs pixels differ)"

rsvg-convert "$work/p.svg" -o "$work/svg.png"
read -r vw vh < <(identify -format '%w %h\n' "$work/svg.png")
check '[ "$(grep -o "<ellipse" "$work/p.svg" | wc -l)" -eq 21 ]' "the SVG has the 21 cells of 6 rows"
pdftoppm -r 96 -png -singlefile "$work/p.pdf" "$work/pdf"
read -r pw ph < <(identify -format '%w %h\n' "$work/pdf.png")
check '[ "$pw" -eq "$vw" ] && [ "$ph" -eq "$vh" ]' "the PDF's page is the vector picture's ${vw}x${vh} (${pw}x${ph})"
emf2svg-conv -i "$work/p.emf" -o "$work/emf.svg"
check '[ "$(grep -o "<ellipse" "$work/emf.svg" | wc -l)" -eq 21 ]' "the EMF has the 21 cells"

# Printing with no printer installed: the dialog offers a PDF file in the home folder.
xdotool windowfocus --sync "$WIN" key ctrl+p
# Qt's print dialog looks for printers first, which takes a while on a busy machine.
d=$(dialog_with '^(Print|印刷)$' 40) || true
check '[ -n "$d" ]' "Ctrl+P opens the print dialog"
[ -n "$d" ] && xdotool windowfocus --sync "$d" key Return
# Qt writes the printed file as it goes: it is done once a reader finds its trailer.
pdf_complete() { pdfinfo "$1" >/dev/null 2>&1; }
check "poll 15 pdf_complete '$HOME/lodra.pdf'" "printing wrote lodra.pdf"
if pdf_complete "$HOME/lodra.pdf"; then
  pdftoppm -r 24 -png -singlefile "$HOME/lodra.pdf" "$work/printed"
  save_shot "$work/printed.png" printed.png
  check '[ -s "$work/printed.png" ]' "pdftoppm reads the printed page"
fi

close_lodra "$xclose"
finish
