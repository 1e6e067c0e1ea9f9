#!/usr/bin/env bash
# Installs what building and running needs, builds the program alone and starts it.
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps "${LODRA_RUN_PACKAGES[@]}"
lodra_as_owner bash "$LODRA_ROOT/scripts/run.sh" "$@"
lodra_build "$LODRA_ROOT/build" -DLODRA_TESTS=OFF -DLODRA_BENCH=OFF
exec "$LODRA_ROOT/build/lodra"
