# shellcheck shell=bash
# Sourced after xsession.sh by the end-to-end scripts on Wayland: a private weston on its
# headless backend, with no X server anywhere, and the program's window found in its
# screenshots. weston has no input seat there: these scripts only look.

# The desktop's background, so that the window stands out from it in a screenshot.
LODRA_BACKGROUND=204060

# start_weston WIDTH HEIGHT SCALE [ARG...]: a new compositor with one output of that size
# in the window's pixels (WIDTH x SCALE device pixels across) and its 32-pixel panel at the
# top; sets WAYLAND_DISPLAY and XDG_RUNTIME_DIR once it answers. Further arguments go to
# weston.
start_weston() {
  local i
  XDG_RUNTIME_DIR=$(mktemp -d "$LODRA_TMP/run.XXXX")
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  export WAYLAND_DISPLAY=lodra-wayland
  cat >"$LODRA_TMP/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-image=$LODRA_TMP/none.png
background-color=0xff$LODRA_BACKGROUND
locking=false
INI
  env -u DISPLAY weston --backend=headless-backend.so --use-pixman --width="$1" --height="$2" \
    --scale="$3" --debug --socket="$WAYLAND_DISPLAY" --config="$LODRA_TMP/weston.ini" \
    --log="$LODRA_TMP/weston.log" "${@:4}" >/dev/null 2>&1 &
  LODRA_PIDS+=($!)
  for i in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && wshot "$LODRA_TMP/probe.png" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "weston did not start" >&2
  cat "$LODRA_TMP/weston.log" >&2 || true
  return 1
}

# xwayland_display: prints the X display that weston's XWayland listens on, once it does.
xwayland_display() {
  local i d
  for i in $(seq 1 50); do
    d=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$LODRA_TMP/weston.log")
    [ -n "$d" ] && { echo "$d"; return 0; }
    sleep 0.1
  done
  return 1
}

# start_wayland_lodra BINARY: the program as a Wayland session starts it: no DISPLAY, no
# QT_QPA_PLATFORM; LODRA_PID is its process, its messages go to $LODRA_TMP/lodra.log.
start_wayland_lodra() {
  env -u DISPLAY -u QT_QPA_PLATFORM "$1" >"$LODRA_TMP/lodra.log" 2>&1 &
  LODRA_PID=$!
  LODRA_PIDS+=($LODRA_PID)
}

# wshot FILE: a screenshot of the whole output at device resolution.
wshot() {
  local d
  d=$(mktemp -d "$LODRA_TMP/shot.XXXX")
  (cd "$d" && env -u DISPLAY weston-screenshooter) >/dev/null 2>&1 || { rm -rf "$d"; return 1; }
  mv "$d"/wayland-screenshot-*.png "$1" && rm -rf "$d"
}

# frame_box FILE TOP: sets FX FY FW FH, in device pixels, to the box of everything below
# the row TOP that is not the background: the window with its frame. FW is 0 for none.
frame_box() {
  local size box
  size=$(identify -format '%wx%h' "$1")
  box=$(convert "$1" -crop "${size%x*}x$((${size#*x} - $2))+0+$2" +repage -fuzz 2% \
    -transparent "#$LODRA_BACKGROUND" -format '%@' info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || box=0x0+0+0
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
  FW=${BASH_REMATCH[1]}
  FH=${BASH_REMATCH[2]}
  FX=${BASH_REMATCH[3]}
  FY=$((BASH_REMATCH[4] + $2))
  [ "$FH" -gt 1 ] || FW=0
}

# undoubled FILE X Y W H: the number of pixels of the rectangle (even X and Y) that differ
# from its 2 x 2 blocks each filled with its top-left pixel; 0 for a picture drawn at half
# the resolution and stretched.
undoubled() {
  local g="[$4x$5+$2+$3]" d
  convert "$1$g" +repage "$LODRA_TMP/crop.png"
  convert "$LODRA_TMP/crop.png" -sample 50% -sample 200% "$LODRA_TMP/doubled.png"
  d=$(compare -metric AE "$LODRA_TMP/crop.png" "$LODRA_TMP/doubled.png" null: 2>&1) || true
  [[ $d =~ ^[0-9]+$ ]] && echo "$d" || echo error
}
