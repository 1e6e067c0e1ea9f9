#!/usr/bin/env bash
# The real program on a real X server: its window appears centred at the size scaled to
# the screen, shows the triangle, and the process ends with status 0 when the window is
# closed.
set -euo pipefail
. "$(dirname "$0")/xsession.sh"
bin=$1
xclose=$2
start_xvfb 1920 1080
start_lodra "$bin"
win=$(wait_window)
read -r x y w h < <(window_geometry "$win")
echo "window at $x,$y size ${w}x${h}"
fail=0
# No window manager, so the work area is the whole screen: the scale is
# min(1920 / 827, 1080 / 626) = 1.7252396, and 824 x 580 becomes 1422 x 1001.
[ "$w" -eq 1422 ] && [ "$h" -eq 1001 ] || { echo "FAIL: not the scaled size"; fail=1; }
[ "$x" -eq $(( (1920 - w) / 2 )) ] || { echo "FAIL: not centred horizontally"; fail=1; }
[ "$y" -eq $(( (1080 - h) / 2 )) ] || { echo "FAIL: not centred vertically"; fail=1; }

# The apex cell of the default picture: a grey ring (level 123 at this size) on a white
# picture. The picture starts 7 px in, its centre column is 561; the ring's top band covers
# picture rows 3 .. 6.
shot=$(mktemp --suffix=.png)
red_at() { convert "$shot" -format "%[fx:round(255*p{$1,$2}.r)]" info:; }
# The first paint may lag behind the mapping on a busy machine.
for _ in $(seq 1 20); do
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
  ring=$(red_at 568 12)
  ground=$(red_at 12 947)
  [ "$ring" -ge 100 ] && [ "$ring" -le 150 ] && [ "$ground" -eq 255 ] && break
  sleep 0.25
done
echo "apex ring red $ring, background red $ground"
[ "$ring" -ge 100 ] && [ "$ring" -le 150 ] || { echo "FAIL: no grey ring at the apex"; fail=1; }
[ "$ground" -eq 255 ] || { echo "FAIL: background not white"; fail=1; }
rm -f "$shot"

"$xclose" "$win"
rc=0
wait "$LODRA_PID" || rc=$?
echo "exit status $rc"
[ "$rc" -eq 0 ] || { echo "FAIL: exit status $rc"; fail=1; }
[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
