#!/usr/bin/env bash
# Makes the README's screenshot of the real program on a private X server.
# Usage: scripts/screenshot.sh [OUTPUT.png]   (builds first; default docs/screenshot.png)
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps
lodra_build "$LODRA_ROOT/build"
out=${1:-$LODRA_ROOT/docs/screenshot.png}
. "$LODRA_ROOT/tests/e2e/xsession.sh"
start_xvfb 1280 800
start_lodra "$LODRA_ROOT/build/lodra"
win=$(wait_window)
sleep 1.5  # past the start-up timer's redraw
read -r x y w h < <(window_geometry "$win")
mkdir -p "$(dirname "$out")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
"$LODRA_ROOT/build/tests/xclose" "$win"
wait "$LODRA_PID" || true
echo "wrote $out (${w}x${h})"
