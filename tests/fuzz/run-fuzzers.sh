#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, each for the given seconds, starting from the committed
# corpus and the inputs kept from earlier runs in BUILD/fuzz-corpus, where new inputs go too;
# crashing inputs go to BUILD/fuzz-artifacts. With --fresh, only the committed corpus is read
# and new inputs go to BUILD/fuzz-fresh, emptied first (quick runs that take the same time each time).
#   run-fuzzers.sh [--fresh] BUILD SECONDS [TARGET ...]   (no target: every one)
# A target's extra libFuzzer options, if any, are in TARGET.options beside this script;
# FUZZ_FORK=N runs N fuzzing processes per target.
set -eu
fresh=""
[ "${1:-}" = "--fresh" ] && { fresh=1; shift; }
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(ls "$here/corpus"))
mkdir -p "$build/fuzz-artifacts"
failed=()
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  [ -n "$fresh" ] && work="$build/fuzz-fresh/$t" && rm -rf "$work"
  mkdir -p "$work"
  extra=()
  [ -f "$here/$t.options" ] && read -r -a extra <"$here/$t.options"
  [ -n "${FUZZ_FORK:-}" ] && extra+=("-fork=$FUZZ_FORK")
  echo "== $t: $seconds s"
  if ! "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/$t-" "${extra[@]}" "$work" "$here/corpus/$t" >"$build/fuzz-artifacts/$t.log" 2>&1; then
    failed+=("$t")
    tail -40 "$build/fuzz-artifacts/$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-artifacts/$t.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs and logs in $build/fuzz-artifacts)"
  exit 1
fi
