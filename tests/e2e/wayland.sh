#!/usr/bin/env bash
# The real program on a Wayland compositor with no X server at all: weston's headless
# backend with a 1366 x 768 output and its 32-pixel panel, at scale 1 and at scale 2. The
# program starts with neither DISPLAY nor QT_QPA_PLATFORM, its whole window with the title
# bar fits below the panel, it has the same size in the window's pixels at both scales,
# and at scale 2 the picture has detail at device resolution instead of every pixel
# doubled. Last, the program as an X11 client of the same compositor's XWayland.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/wsession.sh"
. "$dir/layout.sh"
bin=$1
unset DISPLAY

# Qt reports no work area on Wayland: the program takes 80 pixels off the height.
layout 1366 688
echo "expected client area ${CW}x${CH}, scale $S"
for scale in 1 2; do
  echo "== scale $scale"
  start_weston 1366 768 "$scale"
  start_wayland_lodra "$bin"
  shot=$LODRA_TMP/scale$scale.png
  panel=$((32 * scale))
  # The window is there once its whole client area has been painted.
  shown() {
    wshot "$shot" && frame_box "$shot" "$panel" && [ "$FH" -ge $((CH * scale)) ]
  }
  FX=0 FY=0 FW=0 FH=0
  poll 20 shown || true
  echo "frame at $FX,$FY size ${FW}x${FH} of $((1366 * scale))x$((768 * scale)) device pixels"
  check "kill -0 $LODRA_PID 2>/dev/null" "the program runs without an X server"
  check "[ $FW -ge $((CW * scale)) ] && [ $FH -ge $(((CH + 20) * scale)) ]" \
    "the window shows its client area ${CW}x${CH} and a title bar"
  check "[ $FX -ge 0 ] && [ $FY -ge $panel ] && [ $((FX + FW)) -le $((1366 * scale)) ] &&
    [ $((FY + FH)) -lt $((768 * scale)) ]" "the whole frame fits on the output below the panel"
  eval "FW$scale=$FW FH$scale=$FH FX$scale=$FX FY$scale=$FY"
  if [ "$scale" = 2 ]; then
    check "[ $FW2 -eq $((2 * FW1)) ] && [ $FH2 -eq $((2 * FH1)) ]" \
      "the same size in the window's pixels as at scale 1"
    # The middle half of the picture, through rings and digits, in device pixels from an
    # even corner, so that each 2 x 2 block is one of the window's pixels.
    x=$((FX + PW / 4 * 2))
    y=$((FY + FH / 8 * 2))
    n=$(undoubled "$shot" "$x" "$y" $((PW / 2 * 2)) $((PH / 2 * 2)))
    echo "$n of $((PW / 2 * PH / 2 * 4)) device pixels of the picture's middle differ from doubled ones"
    check "[ '$n' != error ] && [ '$n' -gt 100 ]" "the picture is drawn at device resolution"
    save_shot "$shot" wayland-scale-2.png
  fi
  [ -s "$LODRA_TMP/lodra.log" ] && { echo "the program printed:"; cat "$LODRA_TMP/lodra.log"; }
  stop_session
done

# The same compositor serving X11 programs through XWayland: with only DISPLAY set the
# program runs as an X11 client, sized by the X11 rule, which takes the work area from the
# X server (weston's reports none).
echo "== XWayland"
start_weston 1366 768 1 --xwayland
DISPLAY=$(xwayland_display)
export DISPLAY
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" >"$LODRA_TMP/lodra.log" 2>&1 &
LODRA_PID=$!
LODRA_PIDS+=($LODRA_PID)
lodra_window
layout 1366 768
echo "X window ${W}x${H} on $DISPLAY"
check "[ $W -eq $CW ] && [ $H -eq $CH ]" "the X11 window has the size ${CW}x${CH} of the whole screen"
shot=$LODRA_TMP/xwayland.png
shown() {
  wshot "$shot" && frame_box "$shot" 32 && [ "$FW" -ge "$CW" ]
}
FW=0
poll 20 shown || true
check "[ $FW -ge $CW ] && kill -0 $LODRA_PID 2>/dev/null" "the compositor shows it"
finish
