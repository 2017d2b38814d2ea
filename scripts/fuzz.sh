#!/usr/bin/env bash
# ./test --fuzz SECONDS: every fuzz target runs SECONDS from its corpus (see fuzz/README.md).
# New inputs collect in build-fuzz/fuzz-work/<loader>/, findings in build-fuzz/fuzz-findings/<loader>/.
# Exits 1 when any target found a crash, leak, timeout or out-of-memory input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
dir=build-fuzz
loaders=$(sed -n 's/^  \([a-z]*\):vellum_[a-z]*$/\1/p' fuzz/CMakeLists.txt)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMWICK_FUZZ=ON >/dev/null
targets=()
for l in $loaders; do targets+=("fuzz_$l"); done
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
failed=()
for l in $loaders; do
  work="$dir/fuzz-work/$l" findings="$dir/fuzz-findings/$l"
  mkdir -p "$work" "$findings"
  echo "fuzz_$l: ${seconds} s from fuzz/corpus/$l"
  # The settings harness writes a file per input: keep that in memory where there is /dev/shm.
  tmp=${TMPDIR:-/tmp}; [ -d /dev/shm ] && tmp=/dev/shm
  if ! TMPDIR=$tmp "$dir/fuzz/fuzz_$l" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$l" > "$findings/run.log" 2>&1; then
    failed+=("$l")
    echo "  found a fault: see $findings/ and its run.log"
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$findings/run.log" | sed 's/^/  /' || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: no finding in $(echo $loaders | wc -w) targets, ${seconds} s each"
