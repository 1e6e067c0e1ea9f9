#!/usr/bin/env bash
# The real program on a real X server: its window appears centred at its start-up size,
# shows the triangle, and the process ends with status 0 when the window is closed.
set -euo pipefail
. "$(dirname "$0")/xsession.sh"
bin=$1
xclose=$2
start_xvfb 1280 800
start_lodra "$bin"
win=$(wait_window)
read -r x y w h < <(window_geometry "$win")
echo "window at $x,$y size ${w}x${h}"
fail=0
[ "$w" -gt 0 ] && [ "$h" -gt 0 ] || { echo "FAIL: empty window"; fail=1; }
[ "$x" -eq $(( (1280 - w) / 2 )) ] || { echo "FAIL: not centred horizontally"; fail=1; }
[ "$y" -eq $(( (800 - h) / 2 )) ] || { echo "FAIL: not centred vertically"; fail=1; }

# The apex cell of the default picture: a ring of grey level 194 on a white picture.
# (The picture starts 7 px in; the apex ring's top runs through picture row 3.)
shot=$(mktemp --suffix=.png)
red_at() { convert "$shot" -format "%[fx:round(255*p{$1,$2}.r)]" info:; }
# The first paint may lag behind the mapping on a busy machine.
for _ in $(seq 1 20); do
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
  ring=$(red_at 329 10)
  ground=$(red_at 12 540)
  [ "$ring" -ge 180 ] && [ "$ring" -le 210 ] && [ "$ground" -eq 255 ] && break
  sleep 0.25
done
echo "apex ring red $ring, background red $ground"
[ "$ring" -ge 180 ] && [ "$ring" -le 210 ] || { echo "FAIL: no grey ring at the apex"; fail=1; }
[ "$ground" -eq 255 ] || { echo "FAIL: background not white"; fail=1; }
rm -f "$shot"

"$xclose" "$win"
rc=0
wait "$LODRA_PID" || rc=$?
echo "exit status $rc"
[ "$rc" -eq 0 ] || { echo "FAIL: exit status $rc"; fail=1; }
[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
