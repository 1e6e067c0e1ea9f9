#!/usr/bin/env bash
# The real window on X servers of two sizes under a window manager, against an empty Qt
# window of the same size: the time from a resize request to the last repaint at that
# size, the time from launch to the first full picture, and the resident memory then.
# Prints the figures, then "label (where) value limit ok|over" rows; the status is 1 when
# a row is over. Usage: bench/live.sh BUILD_DIR. LODRA_BENCH_CPUS (a taskset list) keeps
# the servers and programs on those processors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
if [ -n "${LODRA_BENCH_CPUS:-}" ] && [ -z "${LODRA_BENCH_PINNED:-}" ]; then
  LODRA_BENCH_PINNED=1 exec taskset -c "$LODRA_BENCH_CPUS" "$0" "$@"
fi
. "$root/tests/e2e/xsession.sh"
. "$root/tests/e2e/layout.sh"
lodra=$build/lodra
empty=$build/bench/lodra_empty
xpaint=$build/bench/lodra_xpaint
for tool in openbox xprop xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

SCREENS=(1920x1080 2560x1440)
ROWS=(6 40 512)
STEPS=100
STEP_PX=2
# A paint followed by this long without one is the last of its size.
RESIZE_QUIET_MS=100
# The first picture is complete once the window has been still this long.
START_QUIET_MS=500
# A window may draw again a while after its start (the program does once, after 1 s): the
# resize steps begin once it has been still this long.
RESIZE_STILL_MS=2000
LAUNCHES=5
RESIZE_LIMIT=1.5
START_LIMIT=1.3
MEMORY_LIMIT=1.5

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$LODRA_TMP}

# session W H: a new X server of that size with openbox managing it.
session() {
  start_xvfb "$1" "$2"
  openbox --config-file /dev/null >/dev/null 2>&1 &
  LODRA_PIDS+=($!)
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  poll 20 wm_ready
}

# launch PROGRAM [ARG...]: starts it and sets WIN PID WW WH FIRST FULL RSS.
launch() {
  "$xpaint" launch "$START_QUIET_MS" "$@" >"$LODRA_TMP/launch"
  read -r WIN PID WW WH FIRST FULL RSS <"$LODRA_TMP/launch"
  LODRA_PIDS+=($PID)
}

# quit: ends the launched program and waits for it and its window to go. It is not this
# shell's child: whoever reaps it may leave it a zombie for a while.
quit() {
  kill "$PID"
  gone() {
    ! xwininfo -id "$WIN" >/dev/null 2>&1 &&
      [[ "$(ps -o stat= -p "$PID" 2>/dev/null || true)" =~ ^(Z.*)?$ ]]
  }
  poll 10 gone
}

# resize NAME: the steps on WIN into NAME.steps ("W H MS" a line); prints "MEDIAN WORST AT".
resize() {
  "$xpaint" resize "$WIN" "$STEPS" "$STEP_PX" "$RESIZE_QUIET_MS" "$RESIZE_STILL_MS" \
    >"$LODRA_TMP/$1.steps"
  sort -k3,3g "$LODRA_TMP/$1.steps" | awk '{ w[NR] = $1 "x" $2; t[NR] = $3 }
    END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
          printf "%.2f %.2f %s\n", m, t[NR], w[NR] }'
}

# median: the median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.2f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }'; }

# set_rows N: types the row count into its box, as a user does, and checks the picture.
set_rows() {
  local ex ey
  ROWS_WANTED=$1
  read -r ex ey < <(in_panel3 66 326 57 33)
  xdotool mousemove --window "$WIN" "$ex" "$ey" click 1 key ctrl+a type "$1"
  xdotool key Tab
  # Under a window manager only xwininfo tells where the client area lies on the screen.
  read -r X Y W H < <(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { print x, y, w, h }')
  local shot=$LODRA_TMP/rows.png
  if [ "$1" -le 40 ]; then
    # A line through the bottom row's cells crosses two outlines a cell.
    local bottom
    read -r _ bottom < <(cell $(($1 - 1)) 0 "$1" 0 0.72)
    shows() { grab "$shot" && [ "$(rings_across "$shot" "$bottom")" -eq $((2 * ROWS_WANTED)) ]; }
  else
    # Too fine to count the outlines: the picture differs from the one of 40 rows.
    shows() { grab "$shot" && differ_region "$LODRA_TMP/40.png" "$shot" $PX $PY $PW $PH; }
  fi
  poll 20 shows || { echo "the picture did not show $1 rows" >&2; exit 1; }
  cp "$shot" "$LODRA_TMP/$1.png"
}

# worst: of "KIND VALUE WHERE" lines on standard input, the highest "VALUE WHERE".
worst() { sort -k2,2gr | head -n 1 | cut -d' ' -f2-; }

# row LABEL VALUE LIMIT: prints the row and notes an excess.
status=0
row() {
  local verdict=ok
  awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' || { verdict=over; status=1; }
  printf '%-72s %10s %10s  %s\n' "$1" "$2" "$3" "$verdict"
}

: >"$LODRA_TMP/resize.ratios"
: >"$LODRA_TMP/start.ratios"
: >"$LODRA_TMP/memory.ratios"
for screen in "${SCREENS[@]}"; do
  sw=${screen%x*}
  sh=${screen#*x}
  session "$sw" "$sh"
  layout "$sw" "$sh"

  # Start-up: alternate launches, so that a slow spell of the machine hits both.
  : >"$LODRA_TMP/lodra.first"
  : >"$LODRA_TMP/lodra.full"
  : >"$LODRA_TMP/empty.full"
  : >"$LODRA_TMP/lodra.rss"
  : >"$LODRA_TMP/label.rss"
  for _ in $(seq "$LAUNCHES"); do
    launch "$lodra"
    echo "$FIRST" >>"$LODRA_TMP/lodra.first"
    echo "$FULL" >>"$LODRA_TMP/lodra.full"
    echo "$RSS" >>"$LODRA_TMP/lodra.rss"
    size="$WW $WH"
    quit
    launch "$empty" $size
    echo "$FULL" >>"$LODRA_TMP/empty.full"
    quit
    launch "$empty" $size label
    echo "$RSS" >>"$LODRA_TMP/label.rss"
    quit
  done
  l1=$(median <"$LODRA_TMP/lodra.first")
  lf=$(median <"$LODRA_TMP/lodra.full")
  ef=$(median <"$LODRA_TMP/empty.full")
  lr=$(median <"$LODRA_TMP/lodra.rss")
  br=$(median <"$LODRA_TMP/label.rss")
  printf '\n%s, window %s: median of %d launches\n' "$screen" "${size/ /x}" "$LAUNCHES"
  printf '  launch to the first full picture: Lodra %s ms (first paint %s ms), empty window %s ms\n' \
    "$lf" "$l1" "$ef"
  printf '  resident memory then: Lodra %d MB, window with a label %d MB\n' \
    $((${lr%.*} / 1024)) $((${br%.*} / 1024))
  echo "start $(ratio "$lf" "$ef") $screen" >>"$LODRA_TMP/start.ratios"
  echo "memory $(ratio "$lr" "$br") $screen" >>"$LODRA_TMP/memory.ratios"

  printf '  resize, %d steps of %d px smaller, ms per step, median / worst (at):\n' "$STEPS" "$STEP_PX"
  launch "$empty" $size
  read -r em ew ewat < <(resize "empty-$screen")
  quit
  printf '    %-22s %8s / %8s (%s)\n' "empty window" "$em" "$ew" "$ewat"
  for rows in "${ROWS[@]}"; do
    launch "$lodra"
    [ "$rows" -eq 6 ] || { set_rows 40; [ "$rows" -eq 40 ] || set_rows "$rows"; }
    read -r lm lw lwat < <(resize "lodra-$screen-$rows")
    quit
    r=$(ratio "$lm" "$em")
    printf '    %-22s %8s / %8s (%s)   %s x the empty window\n' "Lodra, $rows rows" "$lm" "$lw" "$lwat" "$r"
    echo "resize $r $screen, $rows rows" >>"$LODRA_TMP/resize.ratios"
  done
  stop_session
done

echo
read -r v where < <(worst <"$LODRA_TMP/resize.ratios")
row "Resize step, Lodra over an empty window, median ($where)" "$v" "$RESIZE_LIMIT"
read -r v where < <(worst <"$LODRA_TMP/start.ratios")
row "Launch to the first full picture, Lodra over an empty window ($where)" "$v" "$START_LIMIT"
read -r v where < <(worst <"$LODRA_TMP/memory.ratios")
row "Resident memory at start, Lodra over a window with a label ($where)" "$v" "$MEMORY_LIMIT"
exit "$status"
