#!/usr/bin/env bash
# Runs every benchmark executable of a build folder.
set -eu
dir=${1:-build/bench}
found=0
for b in $(find "$dir/bench" -type f -executable -name 'bench_*' | sort); do
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
[ $found -eq 1 ] || { echo "no benchmarks built in $dir" >&2; exit 1; }
