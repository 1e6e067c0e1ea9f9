#!/usr/bin/env bash
# Under a window manager (openbox) that frames the window: the frame, not only the
# client area, is centred on the screen, the window keeps its scaled size, and closing it
# from the window manager ends the process with status 0.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
bin=$1
xclose=$2
for tool in openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
start_xvfb 1920 1080
openbox --config-file /dev/null >/dev/null 2>&1 &
LODRA_PIDS+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
check "poll 20 wm_ready" "openbox manages the screen"
start_lodra "$bin"
lodra_window

# frame: "LEFT TOP WIDTH HEIGHT" of the frame, from the client's place and the extents
# the window manager gives it.
frame() {
  local ax ay l r t b
  ax=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { print $NF }')
  ay=$(xwininfo -id "$WIN" | awk '/Absolute upper-left Y/ { print $NF }')
  read -r l r t b < <(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  echo "$((ax - ${l:-0})) $((ay - ${t:-0})) $((W + ${l:-0} + ${r:-0})) $((H + ${t:-0} + ${b:-0}))"
}
centred() {
  read -r fx fy fw fh < <(frame)
  [ "$fw" -gt "$W" ] && [ "$fx" -eq $(((1920 - fw) / 2)) ] && [ "$fy" -eq $(((1080 - fh) / 2)) ]
}
poll 10 centred || true
read -r fx fy fw fh < <(frame)
echo "client ${W}x${H}, frame ${fw}x${fh} at $fx,$fy"
check "[ $W -eq 1422 ] && [ $H -eq 1001 ]" "the client area has the scaled size"
check "centred" "the frame is centred on the screen"
close_lodra "$xclose"
finish
