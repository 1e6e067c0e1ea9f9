#!/usr/bin/env bash
# The window's texts in the language of the environment, on a real X server: English under
# LANG=en_US.UTF-8, Japanese under LANG=C.UTF-8 and LANG=ja_JP.UTF-8 (neither locale need
# be generated: Qt takes the names from the environment). The texts are read back as a
# screen reader reads them, over AT-SPI from Qt's accessibility bridge: the radio buttons,
# the check box, the reset button with its tool tip, and the error box that text which is
# no number brings up. The two labels are painted and have no accessible text, so their
# pixels are compared between the runs instead: alike in both Japanese ones, different in
# English.
set -euo pipefail
# A session bus of its own, for the accessibility bus.
if [ -z "${LODRA_OWN_BUS:-}" ]; then
  LODRA_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
dir=$(cd "$(dirname "$0")" && pwd)
. "$dir/xsession.sh"
. "$dir/layout.sh"
. "$dir/atspi.sh"
bin=$1
xclose=$2
# The locale of each run comes from LANG alone.
unset LANGUAGE LANG
while read -r v; do unset "$v"; done < <(compgen -e | grep '^LC_' || true)

start_atspi

# texts: what assistive technology reads of the program, "role<TAB>name<TAB>description"
# a line.
texts() { /usr/bin/python3 "$dir/atspi_texts.py" 2>/dev/null || true; }
# reads ROLE NAME [DESCRIPTION]: the program shows an object of that role and name (any role
# for "*"), with that description when one is given.
reads() {
  awk -F'\t' -v r="$1" -v n="$2" -v d="${3-}" -v hasd="$#" \
    '($1 == r || r == "*") && $2 == n && (hasd < 3 || $3 == d) { found = 1 } END { exit !found }' \
    <<<"$TEXTS"
}
read_texts() { TEXTS=$(texts); }
reads_now() { read_texts && reads "$@"; }

# LANG | radio buttons (values, residues, none) | check box | reset button | its tool tip |
# the error box after "abc"
cases=(
  "en_US.UTF-8|Values|Residues|No text|Outlines|Reset|Reset the colours|'abc' is not a valid integer."
  "C.UTF-8|値表示|剰余表示|非表示|枠表示|初期化|色の初期化|'abc' は整数ではありません."
  "ja_JP.UTF-8|値表示|剰余表示|非表示|枠表示|初期化|色の初期化|'abc' は整数ではありません."
)
for c in "${cases[@]}"; do
  IFS='|' read -r lang values residues none outlines reset hint error <<<"$c"
  echo "== LANG=$lang"
  start_xvfb 1920 1080
  start_lodra "$bin" LANG="$lang" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  lodra_window
  layout 1920 1080

  check "poll 20 reads_now 'radio button' '$values'" "a radio button reads $values"
  check "reads 'radio button' '$residues' && reads 'radio button' '$none'" \
    "and the others $residues and $none"
  check "reads 'check box' '$outlines'" "the check box reads $outlines"
  check "reads 'push button' '$reset' '$hint'" "the reset button reads $reset, its tool tip $hint"

  # The labels of the modulus (in the top panel) and of the row count, once painted.
  label_rects=("$((P3X + $(sc 8))) $((4 + $(sc 20))) $(sc 57) $(sc 18)"
    "$((P3X + $(sc 8))) $((P3Y + $(sc 334))) $(sc 48) $(sc 18)")
  shot=$LODRA_TMP/$lang.png
  labels_painted() {
    grab "$shot"
    local r dark
    for r in "${label_rects[@]}"; do
      read -r lx ly lw lh <<<"$r"
      dark=$(convert "$shot" -crop "${lw}x${lh}+${lx}+${ly}" +repage -colorspace Gray \
        -format '%[fx:round(255*minima)]' info:)
      [ "$dark" -lt 128 ] || return 1
    done
  }
  check "poll 10 labels_painted" "both labels show dark text"

  # Text that is no number: the error box names it in the same language.
  read -r ex ey < <(in_panel3 66 326 57 33)
  xdotool mousemove $((X + ex)) $((Y + ey)) click 1
  xdotool key ctrl+a
  xdotool type --delay 20 abc
  xdotool key Return
  check "poll 10 reads_now '*' \"$error\"" "the error box reads $error"
  xdotool key Return
  box_gone() { read_texts && ! reads '*' "$error"; }
  check "poll 10 box_gone" "Enter closes the error box"

  close_lodra "$xclose"
  stop_session
done

# The labels' pixels between the runs.
for r in "${label_rects[@]}"; do
  read -r lx ly lw lh <<<"$r"
  check "same_region '$LODRA_TMP/C.UTF-8.png' '$LODRA_TMP/ja_JP.UTF-8.png' $lx $ly $lw $lh" \
    "the label at $lx,$ly is alike under C.UTF-8 and ja_JP.UTF-8"
  check "differ_region '$LODRA_TMP/en_US.UTF-8.png' '$LODRA_TMP/ja_JP.UTF-8.png' $lx $ly $lw $lh" \
    "and different under en_US.UTF-8"
done
finish
