# shellcheck shell=bash
# Sourced by the end-to-end scripts: where the window's parts lie on a screen without a
# window manager (the client area is the whole window), from the design layout and the
# one scale the window takes at start-up.

# layout SCREEN_W SCREEN_H: sets S, the scale, and the sizes below.
layout() {
  S=$(awk -v w="$1" -v h="$2" 'BEGIN { a = w / 827; b = h / 626; printf "%.9g", a < b ? a : b }')
  CW=$(sc 824)
  CH=$(sc 580)
  # The right-hand panel and, inside it below the modulus box, the panel of the palette,
  # the legend and the settings; bevels (4 px, 2 px) are not scaled.
  P3X=$((CW - $(sc 165) + 4))
  P3Y=$((4 + $(sc 53)))
  # The picture, 7 px in from the left panel's corner, above the status bar.
  PX=7
  PY=7
  PW=$((CW - $(sc 165) - 14))
  PH=$((CH - $(sc 21) - 14))
  # The status bar and its first panel, a third of the bar.
  SX=4
  SY=$((CH - 4 - $(sc 21)))
  SW=$((CW - $(sc 165) - 8))
  SH=$(sc 21)
  S0W=$((SW / 3))
}

# sc N: N design pixels at the scale, rounded.
sc() { awk -v n="$1" -v s="$S" 'BEGIN { printf "%.0f", n * s }'; }

# in_panel3 LEFT TOP W H: the centre of a control of the settings panel, in the window.
in_panel3() {
  echo "$((P3X + $(sc "$1") + $(sc "$3") / 2)) $((P3Y + $(sc "$2") + $(sc "$4") / 2))"
}

# swatch COLUMN ROW: the centre of a palette swatch (columns 0..2, rows 0..7).
swatch() { in_panel3 $((68 + 28 * $1)) $((8 + 28 * $2)) 28 28; }

# legend I: the centre of the legend circle of residue I.
legend() { in_panel3 20 $((30 * $1 + 12)) 28 28; }

# cell N R ROWS [DX DY]: a point of the cell (N, R) of a picture of ROWS rows, DX and DY
# in units of the cell's radius from its centre, in the window.
cell() {
  awk -v n="$1" -v r="$2" -v N="$3" -v dx="${4:-0}" -v dy="${5:-0}" \
    -v pw="$PW" -v ph="$PH" -v px="$PX" -v py="$PY" 'BEGIN {
    wd = 2 / sqrt(3); cx = int(pw / 2); wx = cx; wy = int(ph / 2)
    if (ph >= pw / wd) wy = sprintf("%.0f", wx / wd); else wx = sprintf("%.0f", wy * wd)
    R = 0.97 * wd / 2 / N; Hh = sqrt(3) * R; T = (1 - (N - 1) * Hh) / 2
    y = (n * Hh + T) * 2 * wy
    x = (r - n / 2) * 2 * wx * 2 * R / wd
    rad = wx / N * 0.97
    printf "%d %d\n", px + cx + x + dx * rad, py + y + dy * rad }'
}

# rings_across SHOT Y: the number of dark runs (outlines) along the picture's row Y.
rings_across() {
  convert "$1" -crop "${PW}x1+${PX}+$2" +repage -colorspace Gray -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { dark = $3 + 0 < 230
      if (dark && !was) runs++; was = dark } END { print runs + 0 }'
}

# rows_drawn SHOT N: the picture shows N rows: a line through the lower half of the bottom
# row's cells crosses 2 N outlines, and one through the apex cell 2.
rows_drawn() {
  local x y
  read -r x y < <(cell $(($2 - 1)) 0 "$2" 0 0.72)
  [ "$(rings_across "$1" "$y")" -eq $((2 * $2)) ] || return 1
  read -r x y < <(cell 0 0 "$2" 0 0.72)
  [ "$(rings_across "$1" "$y")" -eq 2 ]
}

# open_lodra BINARY: the program on a new 1920 x 1080 server, its window found (WIN, X, Y,
# W, H) and its layout worked out.
open_lodra() {
  start_xvfb 1920 1080
  start_lodra "$1"
  lodra_window
  layout 1920 1080
}
