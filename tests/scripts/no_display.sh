#!/usr/bin/env bash
# The program started where there is no display: one line on stderr that names what is
# missing and exit status 1, no abort. A platform the user chose still starts it.
# Usage: no_display.sh LODRA_BINARY
set -euo pipefail
lodra=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

# name | variables of the session (besides PATH and HOME)
cases=(
  "nothing set|"
  "both set but empty|DISPLAY= WAYLAND_DISPLAY="
  "only a session type|XDG_SESSION_TYPE=x11"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name vars <<<"$c"
  rc=0
  # shellcheck disable=SC2086  # the variables split into words on purpose
  (cd "$tmp" && ulimit -c 0 && exec env -i PATH="$PATH" HOME="$tmp" $vars "$lodra") \
    >"$tmp/out" 2>"$tmp/err" || rc=$?
  lines=$(wc -l <"$tmp/err")
  if [ "$rc" -eq 1 ] && [ "$lines" -eq 1 ] && grep -q 'DISPLAY' "$tmp/err" &&
    grep -q 'WAYLAND_DISPLAY' "$tmp/err" && [ ! -s "$tmp/out" ]; then
    echo "ok: $name: exit 1, $(cat "$tmp/err")"
  else
    echo "FAIL: $name: exit $rc, $lines lines on stderr:"
    cat "$tmp/err"
    fails=$((fails + 1))
  fi
done

# Without a display but with QT_QPA_PLATFORM chosen, the window opens there: still running
# after three seconds.
rc=0
(cd "$tmp" && exec env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen \
  timeout 3 "$lodra") >/dev/null 2>"$tmp/err" || rc=$?
if [ "$rc" -eq 124 ]; then
  echo "ok: QT_QPA_PLATFORM=offscreen without a display starts the program"
else
  echo "FAIL: QT_QPA_PLATFORM=offscreen without a display: exit $rc"
  cat "$tmp/err"
  fails=$((fails + 1))
fi

if [ "$fails" -ne 0 ]; then echo "$fails checks failed"; exit 1; fi
echo "all checks passed"
