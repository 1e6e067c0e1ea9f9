#!/usr/bin/env bash
# The copy button's output pasted into LibreOffice Draw on the same X server, while the
# program serves the clipboard: a click with Shift held lands as one vector picture in the
# proportion of the drawing area, a plain click as one bitmap of the picture's size.
# LibreOffice runs once, invisible, driven over UNO by office_paste.py. Without it the
# test is skipped, except under CI, where that is a failure.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
python=/usr/bin/python3  # the interpreter python3-uno is built for
if ! command -v soffice >/dev/null || ! "$python" -c 'import uno' 2>/dev/null; then
  echo "LibreOffice Draw and its Python bridge are missing (libreoffice-draw, python3-uno)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
open_lodra "$bin"
pipe=lodra-office-$$
SAL_USE_VCLPLUGIN=gen soffice --invisible --norestore --nologo --nodefault --nolockcheck \
  "-env:UserInstallation=file://$LODRA_TMP/profile" "--accept=pipe,name=$pipe;urp;" \
  >"$LODRA_TMP/soffice.log" 2>&1 &
LODRA_PIDS+=($!)

read -r bx by < <(in_panel3 5 388 72 25)
bx=$((X + bx))
by=$((Y + by))
sleep 1.5  # past the start-up timer's redraw

# draw_paste GRAPHIC_TYPE: what a paste put on a new page (see office_paste.py), retried
# while the page gets no picture of that type: LibreOffice may still be starting, and it
# goes by the clipboard's formats as it saw them up to a few seconds before.
draw_paste() {
  local i out
  for i in 1 2 3 4; do
    out=$("$python" "$dir/office_paste.py" "pipe,name=$pipe" 2>&1) || true
    [[ $out == *"GraphicObjectShape $1 "* ]] && break
    sleep 1.5
  done
  echo "$out"
}

# The drawing area of the picture: half sizes in the proportion 2 : sqrt(3).
read -r ew eh < <(awk -v W="$PW" -v H="$PH" 'BEGIN {
  wd = 1.1547005; wx = int(W / 2); wy = int(H / 2)
  if (H >= W / wd) wy = sprintf("%.0f", wx / wd); else wx = sprintf("%.0f", wy * wd)
  print 4 * wx, 4 * wy }')
# same_shape W H: the page size "AxB" of the shape has the proportion W : H within 1 %.
same_shape() {
  awk -v s="$3" -v w="$1" -v h="$2" 'BEGIN { split(s, a, "x")
    r = (a[1] / a[2]) / (w / h); exit !(r > 0.99 && r < 1.01) }'
}

shift_click "$bx" "$by"
out=$(draw_paste 2)
echo "$out"
read -r kind gtype _ size < <(grep -v '^shapes' <<<"$out" | head -n 1) || true
check '[[ $out == "shapes 1"* ]]' "a Shift copy pastes one shape"
check '[ "${kind:-}" = com.sun.star.drawing.GraphicObjectShape ] && [ "${gtype:-}" = 2 ]' \
  "and it is a vector picture"
check 'same_shape "$ew" "$eh" "${size:-0x1}"' "in the drawing area's proportion $ew : $eh (${size:-})"

xdotool mousemove "$bx" "$by" click 1
out=$(draw_paste 1)
echo "$out"
read -r kind gtype pixels _ < <(grep -v '^shapes' <<<"$out" | head -n 1) || true
check '[[ $out == "shapes 1"* ]]' "a plain copy pastes one shape"
check '[ "${kind:-}" = com.sun.star.drawing.GraphicObjectShape ] && [ "${gtype:-}" = 1 ]' \
  "and it is a bitmap"
check '[ "${pixels:-}" = "${PW}x${PH}" ]' "of the picture's ${PW}x${PH} pixels (${pixels:-})"

close_lodra "$xclose"
finish
