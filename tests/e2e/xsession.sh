# Sourced by the end-to-end scripts: a private X server and the program's window on it.
# Everything started here is stopped when the sourcing script exits.

LODRA_PIDS=()
# Scratch files of the script.
LODRA_TMP=$(mktemp -d)
# stop_session: ends what was started so far (the program, the X server).
stop_session() {
  local p
  for p in "${LODRA_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${LODRA_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  LODRA_PIDS=()
}
# Commands a script adds to run at its exit, before the session ends.
LODRA_AT_EXIT=()
lodra_cleanup() {
  local c
  for c in "${LODRA_AT_EXIT[@]}"; do eval "$c" || true; done
  stop_session
  rm -rf "$LODRA_TMP"
}
trap lodra_cleanup EXIT

# start_xvfb WIDTH HEIGHT [ARG...]: sets DISPLAY to a new server of that size, once it
# answers; further arguments go to Xvfb. A server that reports its display but takes no
# connections is replaced (seen once on a busy machine). The server must not reset when
# its last client leaves: the probe below is such a client, and the reset drops a client
# whose setup is not yet answered (the program then fails with "could not connect to
# display"; a known race of the X server).
start_xvfb() {
  local attempt fifo num pid i
  for attempt in 1 2 3; do
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset "${@:3}" 3>"$fifo" >/dev/null 2>&1 &
    pid=$!
    LODRA_PIDS+=($pid)
    num=
    read -r -t 20 num <"$fifo" || true
    rm -f "$fifo"
    if [ -n "$num" ]; then
      export DISPLAY=":$num"
      for i in $(seq 1 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "Xvfb did not start" >&2
  return 1
}

# start_lodra BINARY [NAME=VALUE...]: starts the program on the X server, with those
# variables added to its environment; LODRA_PID is its process. A Wayland session the
# tests run in is not seen, so that the window opens on the X server.
start_lodra() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" \
    "${@:2}" "$1" &
  LODRA_PID=$!
  LODRA_PIDS+=($LODRA_PID)
}

# start_from_entry DESKTOP_FILE: starts the program as a desktop's menu does, from the Exec
# line of its desktop entry; sets WIN, its geometry and LODRA_PID, the process of the
# window. The process is not a child of this script, so its exit status is not seen.
start_from_entry() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" \
    gio launch "$1"
  lodra_window
  LODRA_PID=$(xdotool getwindowpid "$WIN")
  LODRA_PIDS+=($LODRA_PID)
}

# close_launched XCLOSE: closes the window; the process must end within 10 s.
close_launched() {
  "$1" "$WIN"
  gone() { ! kill -0 "$LODRA_PID" 2>/dev/null; }
  check "poll 10 gone" "the process ended when its window was closed"
}

# wait_window: prints the id of the program's visible window once it is mapped.
wait_window() {
  local i w
  for i in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name '^Lodra$' 2>/dev/null | head -n 1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  echo "the window did not appear" >&2
  return 1
}

# window_geometry ID: prints "X Y W H".
window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# lodra_window: waits for the window and sets WIN and its geometry X Y W H.
lodra_window() {
  WIN=$(wait_window)
  read -r X Y W H < <(window_geometry "$WIN")
}

# grab FILE: a screenshot of the window (X Y W H) as the screen shows it.
grab() {
  import -window root -crop "${W}x${H}+${X}+${Y}" +repage "$1"
}

# pixels FILE X1 Y1 [X2 Y2 ...]: prints "R G B" (0..255) of each point, one a line.
pixels() {
  local file=$1 fmt=
  shift
  while [ $# -ge 2 ]; do
    fmt+="%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]\n"
    shift 2
  done
  convert "$file" -format "$fmt" info:
}

# near "R G B" "R G B" [TOLERANCE]: the two colours differ by at most TOLERANCE per channel.
near() {
  local a b t=${3:-12}
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  local i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    [ "${d#-}" -le "$t" ] || return 1
  done
}

# region_diff A B X Y W H: the number of pixels of the rectangle that differ between two
# screenshots, or "error".
region_diff() {
  local g="[$5x$6+$3+$4]" d
  d=$(compare -metric AE "$1$g" "$2$g" null: 2>&1) || true
  [[ $d =~ ^[0-9]+$ ]] && echo "$d" || echo error
}
# same_region / differ_region A B X Y W H: the rectangle is pixel for pixel alike in both,
# or it differs somewhere.
same_region() { [ "$(region_diff "$@")" = 0 ]; }
differ_region() {
  local d
  d=$(region_diff "$@")
  [ "$d" != error ] && [ "$d" -gt 0 ]
}

# similar_region A B X Y W H: alike but for antialiased edges: fewer than 1 % of the
# rectangle's pixels differ by more than 10 %.
similar_region() {
  local g="[$5x$6+$3+$4]" d
  d=$(compare -metric AE -fuzz 10% "$1$g" "$2$g" null: 2>&1) || true
  [[ $d =~ ^[0-9]+$ ]] && [ "$d" -lt $(($5 * $6 / 100)) ]
}

# targets: the types the clipboard offers, one a line (none while nobody serves it).
targets() { xclip -selection clipboard -t TARGETS -o 2>/dev/null || true; }
# wait_target TYPE: until the clipboard offers TYPE, at most 5 s.
wait_target() {
  local i
  for i in $(seq 1 50); do
    targets | grep -qx "$1" && return 0
    sleep 0.1
  done
  return 1
}

# shift_click X Y: a click at the screen point with Shift held until the clipboard offers a
# vector picture (at most 5 s). The copy button reads the key's state when its handler
# runs, so letting go with the click raced the program on a busy machine.
shift_click() {
  xdotool mousemove "$1" "$2" keydown shift click 1
  wait_target image/svg+xml || true
  xdotool keyup shift
}

# poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds or time is up.
poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# check CONDITION MESSAGE: evaluates the condition and prints the outcome.
LODRA_FAILS=0
check() {
  if eval "$1"; then echo "ok: $2"; else echo "FAIL: $2"; LODRA_FAILS=$((LODRA_FAILS + 1)); fi
}

# close_lodra XCLOSE: closes the window as a window manager would; the process must end
# with status 0.
close_lodra() {
  "$1" "$WIN"
  local rc=0
  wait "$LODRA_PID" || rc=$?
  check "[ $rc -eq 0 ]" "the process ended with status $rc"
}

# finish: the summary line and the script's status.
finish() {
  if [ "$LODRA_FAILS" -eq 0 ]; then echo "all checks passed"; exit 0; fi
  echo "$LODRA_FAILS checks failed"
  exit 1
}

# save_shot FILE NAME: keeps a screenshot in LODRA_SHOT_DIR, when that is set.
save_shot() {
  [ -n "${LODRA_SHOT_DIR:-}" ] || return 0
  mkdir -p "$LODRA_SHOT_DIR"
  cp "$1" "$LODRA_SHOT_DIR/$2"
  echo "saved $LODRA_SHOT_DIR/$2"
}
