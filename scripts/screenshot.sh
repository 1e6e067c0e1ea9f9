#!/usr/bin/env bash
# Remakes the README's screenshots from end-to-end runs of the real program under Xvfb:
# docs/design-size.png (the window at its design size) and docs/colours.png (a 1920 x 1080
# screen after colours were dragged onto the legend). Usage: scripts/screenshot.sh [DIR]
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps "${LODRA_TEST_PACKAGES[@]}"
lodra_as_owner bash "$LODRA_ROOT/scripts/screenshot.sh" "$@"
lodra_build "$LODRA_ROOT/build" -DLODRA_TESTS=ON
export LODRA_SHOT_DIR=${1:-$LODRA_ROOT/docs}
for script in startup colour; do
  bash "$LODRA_ROOT/tests/e2e/$script.sh" "$LODRA_ROOT/build/lodra" "$LODRA_ROOT/build/tests/xclose" |
    grep '^saved ' || { echo "the $script run failed" >&2; exit 1; }
done
