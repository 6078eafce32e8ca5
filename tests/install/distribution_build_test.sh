#!/usr/bin/env bash
# The tree built as a distribution builds it: a plain configure with no build type, no preset,
# BUILD_TESTING off and the test libraries hidden (as if not installed). It must configure and
# build as Release, without -Werror, build only the shipped programs (and rescomp, which the
# build runs), and install both, which run.
#   distribution_build_test.sh SOURCE_DIR [JOBS]
set -eu
source=$(cd "$1" && pwd)
jobs=${2:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

build="$work/build"
cmake -S "$source" -B "$build" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  fail "configure: $(tail -n 30 "$work/configure.log")"
[ "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")" = Release ] || fail "the build type is not Release"
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || fail "build: $(tail -n 30 "$work/build.log")"
grep -q -- '-O3' "$build/compile_commands.json" || fail "not compiled with Release's -O3"
if grep -q -- '-Werror' "$build/compile_commands.json"; then fail "warnings are errors in a distribution's build"; fi
# Only what is shipped, and rescomp, which compiles the resources into the program.
built=$(cd "$build" && find . -type f -perm -u+x -not -path '*/CMakeFiles/*' -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "kelvaro kelvaro-solve rescomp " ] || fail "the build made more than it ships: $built"
[ ! -e "$build/CTestTestfile.cmake" ] || ! grep -q add_test "$build/CTestTestfile.cmake" ||
  fail "tests are registered"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
for program in kelvaro kelvaro-solve; do
  version=$("$work/root/usr/games/$program" --version) || fail "the installed $program does not run"
  echo "installed: $version"
done
echo "PASS: a plain configure without test libraries builds Release without -Werror, no tests, and installs"
