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

# The apex cell: white fill inside a grey ring on a white picture; the ring must be there.
shot=$(mktemp --suffix=.png)
sleep 0.5
import -window root -crop "${w}x${h}+${x}+${y}" "$shot"
ring=$(convert "$shot" -crop 645x545+7+7 +repage -format '%[fx:minima.r*255]' info:)
echo "darkest red level in the picture: $ring"
awk -v r="$ring" 'BEGIN { exit !(r < 220) }' || { echo "FAIL: no outlines drawn"; fail=1; }
rm -f "$shot"

"$xclose" "$win"
rc=0
wait "$LODRA_PID" || rc=$?
echo "exit status $rc"
[ "$rc" -eq 0 ] || { echo "FAIL: exit status $rc"; fail=1; }
[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
