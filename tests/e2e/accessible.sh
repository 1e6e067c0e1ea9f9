#!/usr/bin/env bash
# The window as a screen reader finds it, over AT-SPI from Qt's accessibility bridge on a
# real X server: every painted control with its role and name (the swatches by colour, the
# legend circles by residue and colour, the background slot, the copy, row and reset
# buttons, the picture and the status bar), the row box and track bar by their label; a
# colour given by keys renames its circle, and the pointer over a cell gives the picture
# and the status bar that cell's readout, each change announced.
set -euo pipefail
# A session bus of its own, for the accessibility bus.
if [ -z "${LODRA_OWN_BUS:-}" ]; then
  LODRA_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
dir=$(cd "$(dirname "$0")" && pwd)
. "$dir/xsession.sh"
. "$dir/layout.sh"
. "$dir/atspi.sh"
bin=$1
xclose=$2
start_atspi

# The window's own language, whatever the machine's.
start_xvfb 1920 1080
xdotool mousemove 0 0
start_lodra "$bin" LANG=C.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
lodra_window
layout 1920 1080
# Past the start-up tick, whose redraw takes the focus from the modulus box: the window is
# given the focus afterwards, and the box takes it.
sleep 1.5

# TEXTS: "role<TAB>name<TAB>description" of every object, a line.
read_texts() { TEXTS=$(/usr/bin/python3 "$dir/atspi_texts.py" 2>/dev/null || true); }
# reads ROLE NAME [DESCRIPTION]: an object of that role and name, with that description
# when one is given.
reads() {
  awk -F'\t' -v r="$1" -v n="$2" -v d="${3-}" -v hasd="$#" \
    '$1 == r && $2 == n && (hasd < 3 || $3 == d) { found = 1 } END { exit !found }' <<<"$TEXTS"
}
reads_now() { read_texts && reads "$@"; }

check "poll 20 reads_now 'push button' 'copy'" "the copy button reads copy"
# The palette's colours by their RGB values, named here apart from the program.
for name in 赤 青 黒 白 黄色 緑 灰色 シアン マゼンタ; do
  check "reads 'push button' '$name'" "a swatch reads $name"
done
swatches=$(awk -F'\t' '$1 == "push button"' <<<"$TEXTS" |
  grep -vcE $'\t(copy|初期化|段数を.*|剰余 .*|背景: .*)\t' || true)
check '[ "$swatches" -eq 24 ]' "24 swatches, each a button ($swatches)"
for i in 0 1 2 3 4 5 6 7 8 9; do
  check "reads 'push button' '剰余 $i: 白'" "the circle of residue $i reads 剰余 $i: 白"
done
check "reads 'push button' '背景: 白'" "the background slot reads 背景: 白"
check "reads 'push button' '段数を減らす' && reads 'push button' '段数を増やす'" \
  "the row buttons read 段数を減らす and 段数を増やす"
check "reads 'push button' '初期化' '色の初期化'" "the reset button reads 初期化, its tool tip 色の初期化"
check "reads 'image' '三角形の図'" "the picture is an image named 三角形の図"
check "reads 'status bar' ''" "the status bar is there, empty"
check "reads 'text' '段 数' && reads 'slider' '段 数'" "the row box and the track bar are named by their label"

# From here on a listener hears the changes as a screen reader would.
events=$LODRA_TMP/events.txt
/usr/bin/python3 "$dir/atspi_events.py" 30 >"$events" 2>/dev/null &
LODRA_PIDS+=($!)
listening() { grep -q '^listening$' "$events"; }
poll 10 listening || true
sleep 0.5

# Blue, the palette's first swatch, onto residue 0 by keys: Tab from the modulus box.
xdotool windowfocus --sync "$WIN"
sleep 0.5 # for Qt to take the focus the server gave
for k in Tab space Tab space; do
  xdotool key --clearmodifiers "$k"
  sleep 0.1
done
check "poll 10 reads_now 'push button' '剰余 0: 青'" "by keys, the circle of residue 0 now reads 剰余 0: 青"
renamed() { grep -qxF "$(printf 'object:property-change:accessible-name\tpush button\t剰余 0: 青')" "$events"; }
check "poll 10 renamed" "and the change was announced"

# The pointer over the cell (5, 2) of 6 rows: C(5, 2) = 10, residue 2 modulo 4.
read -r x y < <(cell 5 2 6)
xdotool mousemove $((X + x)) $((Y + y))
readout=$(printf '( n , r ) = ( 5 , 2 )  nCr=10 , nCr \u2261 2 (mod 4)')
check "poll 10 reads_now 'image' '三角形の図' '$readout'" "the picture describes the cell: $readout"
described() { grep -qxF "$(printf 'object:property-change:accessible-description\timage\t%s' "$readout")" "$events"; }
check "poll 10 described" "and the change was announced"
check "reads 'status bar' '$readout'" "and the status bar reads it"
xdotool mousemove $((X + PX + 2)) $((Y + PY + 2))
check "poll 10 reads_now 'image' '三角形の図' ''" "off the cells the description is empty"

close_lodra "$xclose"
finish
