#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each for the given seconds, starting from the committed
# corpus; new inputs go to BUILD/fuzz-corpus, crashing inputs to BUILD/fuzz-artifacts.
#   run-fuzzers.sh BUILD SECONDS [TARGET ...]   (no target: every one)
set -eu
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(ls "$here/corpus"))
mkdir -p "$build/fuzz-artifacts"
failed=()
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  mkdir -p "$work"
  echo "== $t: $seconds s"
  if ! "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/$t-" "$work" "$here/corpus/$t" >"$build/fuzz-artifacts/$t.log" 2>&1; then
    failed+=("$t")
    tail -40 "$build/fuzz-artifacts/$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-artifacts/$t.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs and logs in $build/fuzz-artifacts)"
  exit 1
fi
