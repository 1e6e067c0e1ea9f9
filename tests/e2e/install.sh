#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, a valid desktop entry and the icon in
# the hicolor theme (SVG and bitmaps of their nominal sizes); then the program started from
# that desktop entry on a real X server, as a desktop's menu starts it.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
build=$1
xclose=$2
for tool in desktop-file-validate gio rsvg-convert identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
prefix=$LODRA_TMP/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sort | sed 's|^\./|installed: |')

check "[ -x '$prefix/bin/lodra' ]" "bin/lodra is installed and executable"
entry=$prefix/share/applications/io.github.lodra.lodra.desktop
check "[ -f '$entry' ]" "share/applications/io.github.lodra.lodra.desktop is installed"
out=$(desktop-file-validate "$entry" 2>&1) || out="${out:-failed}"
[ -n "$out" ] && echo "$out"
check "[ -z '$out' ]" "desktop-file-validate finds nothing to report"
key() { sed -n "s/^$1=//p" "$entry"; }
check "[ '$(key Name)' = Lodra ] && [ -n '$(key Comment)' ]" "its Name is Lodra, with a Comment"
check "[ '$(key Exec)' = lodra ] && [ '$(key Icon)' = lodra ]" "it runs lodra and shows the icon lodra"

icons=$prefix/share/icons/hicolor
check "rsvg-convert '$icons/scalable/apps/lodra.svg' -o '$LODRA_TMP/icon.png'" \
  "the scalable icon is an SVG that renders"
bad=
for size in 16 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$icons/${size}x${size}/apps/lodra.png" 2>/dev/null || echo none)
  [ "$got" = "${size}x${size}" ] || bad+=" ${size}x${size}:$got"
done
check "[ -z '$bad' ]" "bitmap icons of 16 to 256 pixels, each of its size$bad"

start_xvfb 1920 1080
PATH="$prefix/bin:$PATH" start_from_entry "$entry"
exe=$(readlink "/proc/$LODRA_PID/exe" || true)
echo "window $WIN of process $LODRA_PID ($exe) at $X,$Y size ${W}x${H}"
check "[ '$exe' = '$prefix/bin/lodra' ]" "the desktop entry started the installed program"
check "[ $W -eq 1422 ] && [ $H -eq 1001 ] && [ $X -eq 249 ] && [ $Y -eq 39 ]" \
  "its window is centred at the scaled size"
close_launched "$xclose"
finish
