#!/usr/bin/env bash
# The mouse wheel on a real X server: each notch toward the user adds a row, each notch
# away takes one (at these counts), the row-count box and the track bar follow, the
# picture is drawn anew with the new count, and back at 6 rows box and picture are as at
# start-up.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
. "$dir/layout.sh"
bin=$1
xclose=$2
open_lodra "$bin"

pic="$PX $PY $PW $PH"
read -r ex ey < <(in_panel3 66 326 0 0)
edit="$ex $ey $(sc 57) $(sc 33)"
# The track bar's groove and thumb, below its ticks (whose colour follows the window's
# activation, which no window manager sets here).
read -r tx ty < <(in_panel3 2 369 0 0)
track="$tx $ty $(sc 153) $(sc 15)"

# Over the picture's lower left corner, off the triangle at these counts.
xdotool mousemove $((X + PX + 10)) $((Y + PY + PH - 10))
shot() { echo "$LODRA_TMP/$1.png"; }
# wait_rows NAME N: until the screenshot NAME shows N rows (at most 10 s).
wait_rows() {
  shows() { grab "$(shot "$1")" && rows_drawn "$(shot "$1")" "$2"; }
  poll 10 shows "$1" "$2"
}
check "wait_rows start 6" "at start-up the picture has 6 rows"

# xdotool's button 5 is the wheel turned toward the user.
xdotool click 5
check "wait_rows more1 7" "one notch toward the user: 7 rows"
check "differ_region $(shot start) $(shot more1) $edit" "the row-count box changed"
check "differ_region $(shot start) $(shot more1) $track" "the track bar moved"

xdotool click --repeat 4 --delay 40 5
check "wait_rows more5 11" "four more notches: 11 rows"
check "differ_region $(shot more1) $(shot more5) $edit" "the row-count box changed again"

xdotool click --repeat 5 --delay 40 4
check "wait_rows back 6" "five notches away from the user: 6 rows again"
check "same_region $(shot start) $(shot back) $edit" "the row-count box is as at start-up"
check "same_region $(shot start) $(shot back) $track" "the track bar is as at start-up"
# The last notch's stretched preview stays until the timer has the picture drawn in full.
settled() { grab "$(shot back)" && similar_region "$(shot start)" "$(shot back)" $pic; }
check "poll 10 settled" "the picture is as at start-up (but for the antialiasing of its text)"

close_lodra "$xclose"
finish
