#!/usr/bin/env bash
# Installs what is missing, builds Lodra and runs every test headless: once in the normal
# build, once more built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (any report fails the test that caused it), then the drawing engine's own tests built for
# arm64 and run under qemu-user, then a short run of each fuzzer.
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps "${LODRA_TEST_PACKAGES[@]}"
lodra_as_owner bash "$LODRA_ROOT/scripts/test.sh" "$@"
lodra_build "$LODRA_ROOT/build" -DLODRA_TESTS=ON -DLODRA_BENCH=ON
(cd "$LODRA_ROOT/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(lodra_jobs)")

lodra_build "$LODRA_ROOT/build-asan" -DLODRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DLODRA_BENCH=OFF
(cd "$LODRA_ROOT/build-asan" &&
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$(lodra_jobs)")

bash "$LODRA_ROOT/scripts/arm64.sh"

bash "$LODRA_ROOT/scripts/fuzz.sh" "${LODRA_FUZZ_SECONDS:-20}"
