#!/usr/bin/env bash
# Installs what is missing, builds Lodra and runs every test headless.
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps
lodra_build "$LODRA_ROOT/build"
cd "$LODRA_ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
