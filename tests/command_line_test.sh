#!/bin/sh
# The command-line conventions of one program: --help and --version on standard output with
# status 0 and nothing on standard error; an unknown option refused in one line on standard
# error with status 2 and nothing on standard output. Each run has no display (DISPLAY and
# WAYLAND_DISPLAY unset) and 10 s, so a program that tries to open a window to answer fails.
# Usage: command_line_test.sh PROGRAM NAME VERSION
set -u
program=$1 name=$2 version=$3
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fail() { echo "FAIL: $name $*"; failed=1; }

# run EXPECTED_STATUS ARG...: runs the program; its streams land in $out and $err.
run() {
  expected=$1; shift
  timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$out" 2>"$err" </dev/null
  status=$?
  [ "$status" -eq "$expected" ] || fail "$*: exit status $status, expected $expected ($(head -c 300 "$err"))"
}

run 0 --help
grep -q "^usage: $name " "$out" || fail "--help: no usage line on standard output: $(head -c 300 "$out")"
[ -s "$err" ] && fail "--help: wrote to standard error: $(head -c 300 "$err")"

run 0 --version
[ "$(cat "$out")" = "$name $version" ] || fail "--version printed \"$(head -c 300 "$out")\""
[ -s "$err" ] && fail "--version: wrote to standard error: $(head -c 300 "$err")"

run 2 --no-such-option
[ -s "$out" ] && fail "an unknown option: wrote to standard output: $(head -c 300 "$out")"
[ "$(wc -l <"$err")" -eq 1 ] || fail "an unknown option: not one line on standard error: $(head -c 300 "$err")"
grep -q -- "--no-such-option" "$err" || fail "an unknown option: the line does not name it: $(cat "$err")"

[ "$failed" -eq 0 ] && echo "$name: --help, --version and an unknown option as expected"
exit "$failed"
