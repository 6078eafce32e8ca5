#!/bin/sh
# kelvaro-solve keeps to its memory limit: each board is solved under ulimit -v at the limit
# the tool is given (its default, 1024 MiB, or a smaller one), so that taking more than the
# limit fails the run; and a board that cannot be solved within a limit is refused in words.
# The boards are drawn by awk from fixed seeds: random edges, the largest sides the tool reads.
# Usage: memory_cap_test.sh KELVARO_SOLVE
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# board SIDE COLORS SEED FILE: a board with every edge drawn at random.
board() {
  awk -v n="$1" -v c="$2" -v seed="$3" 'BEGIN {
    srand(seed); print n, c
    for (i = 0; i < n * n; i++) print int(rand() * c), int(rand() * c), int(rand() * c), int(rand() * c)
  }' > "$4"
}

# solve_within MIB FILE ARG...: solves under ulimit -v MIB with --memory-limit MIB.
solve_within() {
  mib=$1 file=$2; shift 2
  (ulimit -v $((mib * 1024)) && "$tool" --memory-limit "$mib" "$@" "$file") > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$file $* within $mib MiB: exit status $status ($(head -c 300 "$work/err"))"
  head -n 1 "$work/out" | grep -q '^mismatches [0-9]' || fail "$file $* within $mib MiB: no answer"
}

board 2000 4 1 "$work/2000c4.txt"
board 2000 8 2 "$work/2000c8.txt"
board 300 4 3 "$work/300c4.txt"
board 24 4 4 "$work/24c4.txt"

solve_within 1024 "$work/2000c4.txt" --time-limit 1
solve_within 1024 "$work/2000c8.txt" --time-limit 1
solve_within 1024 "$work/300c4.txt" --time-limit 1
# The frontier program runs out of its room long before its time on these: room set by bytes.
solve_within 48 "$work/24c4.txt"
solve_within 32 "$work/24c4.txt"

(ulimit -v $((1024 * 1024)) && "$tool" --memory-limit 64 "$work/2000c4.txt") > "$work/out" 2> "$work/err"
status=$?
[ "$status" -eq 1 ] || fail "2000 a side within 64 MiB: exit status $status, expected 1"
grep -q "a board of side 2000 needs at least [0-9]* MiB, more than the limit of 64 MiB" "$work/err" ||
  fail "2000 a side within 64 MiB: $(head -c 300 "$work/err")"
[ -s "$work/out" ] && fail "2000 a side within 64 MiB: an answer was printed"
exit $failed
