#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (LODRA_FUZZ_DIR to build elsewhere)
# and runs each of them for a while, keeping what they found interesting in its corpus/
# for the next run.
# Usage: scripts/fuzz.sh [seconds per target, default 600]
set -euo pipefail
LODRA_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$LODRA_ROOT/scripts/deps.sh"
lodra_install_deps "${LODRA_TEST_PACKAGES[@]}"
lodra_as_owner bash "$LODRA_ROOT/scripts/fuzz.sh" "$@"
seconds=${1:-600}
dir=${LODRA_FUZZ_DIR:-$LODRA_ROOT/build-fuzz}
targets=(strtoint hittest writers)
cmake -S "$LODRA_ROOT" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLODRA_FUZZ=ON -DLODRA_TESTS=OFF -DLODRA_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(lodra_jobs)" --target "${targets[@]/#/fuzz_}"
# The writers' inputs hold whole pictures: they start at full length rather than growing
# to it, and a picture of 512 rows takes most of a gigabyte under the sanitizers.
declare -A options=([strtoint]="-dict=$LODRA_ROOT/fuzz/strtoint.dict" [hittest]=""
  [writers]="-len_control=0 -max_len=4096 -rss_limit_mb=4096")
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target
  log=$dir/fuzz_$target.log
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  if ! "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$dir/" \
    ${options[$target]} "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target: FAILED, the input is in $dir/ (crash-*), the log in $log" >&2
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$log")"
done
