# Sourced by the end-to-end scripts: a private X server and the program's window on it.
# Everything started here is stopped when the sourcing script exits.

LODRA_PIDS=()
lodra_cleanup() {
  local p
  for p in "${LODRA_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${LODRA_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap lodra_cleanup EXIT

# start_xvfb WIDTH HEIGHT: sets DISPLAY to a new server of that size, once it answers.
# A server that reports its display but takes no connections is replaced (seen once on
# a busy machine).
start_xvfb() {
  local attempt fifo num pid i
  for attempt in 1 2 3; do
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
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

# start_lodra BINARY: starts the program; LODRA_PID is its process.
start_lodra() {
  env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" "$1" &
  LODRA_PID=$!
  LODRA_PIDS+=($LODRA_PID)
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
