#!/usr/bin/env bash
# Measures the game in the real window (SDL2) on a private Xvfb display: the time from starting
# the process to its first pixels as the X server holds them (read back from the server, five
# starts); the CPU time it uses over ten seconds, each ticking its 50 ms frame timer, on its
# title screen, in a 7 x 7 game and in a 14 x 14 game of eight colours started through the
# menu, each in play and solved through the menu (with the scaled banner); and its peak
# resident memory. Beside the game, over the same ten seconds, runs a bare SDL2 window that only
# waits on a 50 ms timer: each of the game's figures is printed as a share of one core and as a
# ratio to that baseline's, so that the machine's load falls on both alike.
#   tools/measure-window.sh [BUILD_DIR]   (default: build/default; needs kelvaro, first_pixels, bare_timer)
set -eu
build=${1:-build/default}
game="$build/shell/kelvaro"
first_pixels="$build/tests/xvfb/first_pixels"
bare="$build/tests/xvfb/bare_timer"
for p in "$game" "$first_pixels" "$bare"; do
  [ -x "$p" ] || { echo "no $p: build it first (cmake --build --preset default)" >&2; exit 1; }
done
. "$(dirname "$0")/../tests/xvfb/xvfb-session.sh" xdotool
. "$(dirname "$0")/../tests/xvfb/program-lib.sh"
export XDG_RUNTIME_DIR="$work/runtime"  # the game's own single-instance endpoint
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts the game and leaves in $first_ms the milliseconds until its window shows a pixel.
start_game() {
  local started; started=$(date +%s%N)
  "$game" >"$work/log" 2>&1 &
  app=$!
  first_ms=$("$first_pixels" "$started" Kelvaro 10) || fail "the game showed no pixels within 10 s"
  wid=$(xdotool search --onlyvisible --name '^Kelvaro$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  scale=$((WIDTH / 240))
}
stop_app() { kill "$app"; wait "$app" 2>/dev/null || true; app=""; }

# Nanoseconds a process has run on a CPU, all its threads.
cpu() { local total=0 t; for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done; echo "$total"; }
# Measures the game and the bare window over the same ten seconds, after one to settle, and
# prints the game's share of one core and its ratio to the bare window's, with the load.
measure() {
  sleep 1
  local game0 bare0 game1 bare1
  game0=$(cpu "$app"); bare0=$(cpu "$bare_pid"); sleep 10; game1=$(cpu "$app"); bare1=$(cpu "$bare_pid")
  awk -v what="$1" -v g=$((game1 - game0)) -v b=$((bare1 - bare0)) -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%-40s %6.3f %%  bare window %6.3f %%  ratio %5.2fx  (load %s)\n", what, 100 * g / 1e10, 100 * b / 1e10, (b > 0 ? g / b : 0), load }'
}

# Main > New Game with SIDE and COLORS, Start Game; Main > Solve Puzzle.
start_game_of() { new_game_entries "$1" "$2"; tap 61 112; }
solve() { tap 20 307; tap 40 242; }

firsts=()
for _ in 1 2 3 4 5; do start_game; firsts+=("$first_ms"); stop_app; sleep 0.5; done
sorted=$(printf '%s\n' "${firsts[@]}" | sort -n | tr '\n' ' ')
echo "start to first pixels on the X server: ${sorted% } ms (five starts of the game, sorted)"

# The baseline first, so that the game's window, started after it, has the focus and ticks.
"$bare" >"$work/bare.log" 2>&1 &
bare_pid=$!
apps="$bare_pid"
timeout 10 xdotool search --sync --onlyvisible --name 'Kelvaro bare timer' >/dev/null || fail "the bare window showed no window"

echo "CPU time over 10 s, 50 ms frame timer:"
start_game
measure "title screen"
start_game_of 7 4
measure "7 x 7 game, 4 colours, in play"
solve
measure "7 x 7 game solved, with the banner"
start_game_of 14 8
measure "14 x 14 game, 8 colours, in play"
solve
measure "14 x 14 game solved, with the banner"
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
stop_app
echo "peak resident memory: the game $((peak_kb / 1024)) MiB (${peak_kb} kB); machine: $(nproc) cores"
