#!/usr/bin/env bash
# Installs what is missing, builds Lodra and starts it.
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps
lodra_build "$LODRA_ROOT/build"
exec "$LODRA_ROOT/build/lodra"
