#!/usr/bin/env bash
# The desktop's font DPI changes no pixel of the window: on an X server whose resources
# say Xft.dpi: 192 (a desktop scaled to 200 %), and with QT_FONT_DPI=192, the picture with
# its digits, the settings with their radio and check indicators, the banner and the
# status bar are the same pixels as on a server at 96 dpi.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2

# shoot NAME XFT_DPI [NAME=VALUE...]: a screenshot of the window at start-up on an 827 x 626
# server, with Xft.dpi set (0: not set) and those variables for the program; W and H are
# the window's size.
shoot() {
  local name=$1 dpi=$2
  shift 2
  # The resources last because the server does not reset when xrdb leaves.
  start_xvfb 827 626
  if [ "$dpi" != 0 ]; then
    echo "Xft.dpi: $dpi" | xrdb -merge
    check "xrdb -query | grep -qx 'Xft.dpi:[[:space:]]*$dpi'" "$name: the server's resources say Xft.dpi: $dpi"
  fi
  start_lodra "$bin" "$@"
  lodra_window
  layout 827 626
  shot=$LODRA_TMP/$name.png
  read -r ax ay < <(cell 0 0 6 0 -0.96)
  # The first paint may lag behind the mapping on a busy machine.
  apex_drawn() {
    grab "$shot"
    read -r ring _ < <(pixels "$shot" "$ax" "$ay")
    [ "$ring" -lt 230 ]
  }
  poll 10 apex_drawn || true
  echo "$name: window ${W}x${H}"
  close_lodra "$xclose"
  stop_session
}

shoot dpi96 0
read -r W96 H96 <<<"$W $H"
shoot xft192 192
read -r Wx Hx <<<"$W $H"
shoot qtfont192 0 QT_FONT_DPI=192
read -r Wq Hq <<<"$W $H"
check "[ $Wx = $W96 ] && [ $Hx = $H96 ] && [ $Wq = $W96 ] && [ $Hq = $H96 ]" \
  "the window is ${W96}x${H96} at every font DPI"

# The right-hand panel above and below the row-count box, whose caret may blink.
RX=$((CW - $(sc 165)))
EY=$((P3Y + $(sc 326)))
EB=$((EY + $(sc 33)))
regions=(
  "the picture and its digits:$PX $PY $PW $PH"
  "the legend, the palette, the radio and check buttons:$RX 0 $((CW - RX)) $EY"
  "the track bar, the buttons and the banner:$RX $EB $((CW - RX)) $((CH - EB))"
  "the status bar:$SX $SY $SW $SH"
)
for other in xft192 qtfont192; do
  for r in "${regions[@]}"; do
    read -r x y w h <<<"${r#*:}"
    d=$(region_diff "$LODRA_TMP/dpi96.png" "$LODRA_TMP/$other.png" "$x" "$y" "$w" "$h")
    check "[ '$d' = 0 ]" "$other: ${r%%:*} as at 96 dpi ($d pixels differ)"
  done
done
save_shot "$LODRA_TMP/xft192.png" xft-dpi-192.png
finish
