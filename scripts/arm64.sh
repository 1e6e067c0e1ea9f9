#!/usr/bin/env bash
# Cross-builds the drawing engine and its own tests for arm64 and runs them under qemu-user:
# the rasterizer against the exact areas, and every kernel set arm64 has (the portable one
# and NEON) giving the same pixels. Warnings fail the build.
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
dir=$LODRA_ROOT/build-arm64
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$LODRA_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DLODRA_ENGINE_ONLY=ON \
  -DLODRA_TESTS=ON -DCMAKE_TOOLCHAIN_FILE="$LODRA_ROOT/scripts/aarch64-toolchain.cmake" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$dir" -j "$(lodra_jobs)"
(cd "$dir" && ctest --output-on-failure -j "$(lodra_jobs)")
