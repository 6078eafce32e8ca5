#!/usr/bin/env bash
# A game kept across runs in a real window under Xvfb, with the test's own state, config and
# runtime folders: a 5 x 5 game of four colors and a few taps, then the program ended by
# Ctrl+Q, SIGTERM, SIGHUP and the window's close (as a window manager's close button sends
# it) in turn; each time the next start shows the continue line over
# the title, a tap continues the game with the grid's very pixels and its moves, and Main >
# New Game opens with 5 and 4.
#   keeping_test.sh KELVARO CLOSE_WINDOW
set -eu
program=$1
close_window=$2
. "$(dirname "$0")/xvfb-session.sh" xdotool import convert compare
. "$(dirname "$0")/game-window.sh" "$program"

grid=$(crop 45 84 150 150)       # the 5 x 5 grid on the screen
line=$(crop 0 238 240 20)        # the continue line over the title's art
boxes=$(crop 7 46 30 16)         # New Game's boxes field
kept="$XDG_STATE_HOME/kelvaro/game"

title_shown() { shot "$1"; [ "$(convert "$work/$1.png" -format '%k' info:)" -gt 100 ]; }
poll title_shown plain || fail "the title screen did not appear"

new_game_entries 5 4
shot entries
xdotool key --window "$wid" Return
game_shown() { shot dealt; differs plain dealt "$grid"; }
poll game_shown || fail "no game after Start Game"
for point in "60 99" "90 129" "150 159"; do tap $point; done
# Three taps are three moves on the file within a second; the grid as they left it.
three_moves() { grep -qx 'moves 3' "$kept" 2>/dev/null; }
poll three_moves || fail "the game file does not hold the three moves: $(cat "$kept" 2>/dev/null)"
shot played

# start_again: a new copy, its window, and the continue line over the title.
start_again() {
  "$program" >"$work/log" 2>&1 &
  app=$!
  wait_window "$app" "$work/log"
  line_shown() { shot offered; differs plain offered "$line"; }
  poll line_shown || fail "$1: no continue line on the title"
}

for ending in ctrl+q SIGTERM SIGHUP close; do
  case $ending in
    ctrl+q) quit_with_ctrl_q ;;
    close) "$close_window" "$wid" || fail "the close request could not be sent" ;;
    *) kill -"$ending" "$app" ;;
  esac
  wait_exit "$app" 10; app=""
  [ "$exit_code" -eq 0 ] || fail "$ending: exit code $exit_code"
  [ -z "$(ls "$XDG_RUNTIME_DIR"/kelvaro/*.sock 2>/dev/null)" ] || fail "$ending: the socket was left behind"
  start_again "$ending"
  tap 120 200
  same_grid() { shot continued; ! differs played continued "$grid"; }
  poll same_grid || fail "$ending: the continued grid differs from the one played"
  grep -qx 'moves 3' "$kept" || fail "$ending: the moves were not kept"
  tap 20 307; tap 40 282
  reopened() { shot reopened; ! differs entries reopened "$boxes"; }
  poll reopened || fail "$ending: New Game did not open with the sizes last started"
  grep -qx 'new-game 5 4' "$XDG_CONFIG_HOME/kelvaro/preferences" || fail "$ending: the sizes were not kept"
  xdotool key --window "$wid" Escape
  echo "$ending: the game continued as it stood, New Game offered 5 and 4"
done
echo "PASS: a game kept across Ctrl+Q, SIGTERM, SIGHUP and the window's close"
