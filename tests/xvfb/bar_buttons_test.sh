#!/usr/bin/env bash
# The menu bar's icon buttons in a real window under Xvfb: on the title screen the greyed
# buttons change nothing; in a 5 x 5 game a tap turns a tile, Undo gives back the grid's pixels
# from before the tap, Redo those from after it, Start over those of the game's first frame,
# and Marks shows the marks and hides them again; a tile pressed turns at once, and held half
# a second stands a quarter turn anticlockwise of where it was, before the lift: one tap more
# puts it back.
#   bar_buttons_test.sh KELVARO
set -eu
program=$1
. "$(dirname "$0")/xvfb-session.sh" xdotool import convert compare
. "$(dirname "$0")/game-window.sh" "$program"

# The buttons' centres on the bar, and the 5 x 5 grid (screen (45, 84), 150 pixels a side).
undo() { tap 132 307; }
redo() { tap 156 307; }
start_over() { tap 180 307; }
marks() { tap 204 307; }
grid=$(crop 45 84 150 150)
same_grid() { shot "$2"; ! differs "$1" "$2" "$grid"; }
other_grid() { shot "$2"; differs "$1" "$2" "$grid"; }

title_shown() { shot title; [ "$(convert "$work/title.png" -format '%k' info:)" -gt 100 ]; }
poll title_shown || fail "the title screen did not appear"
undo; redo; start_over; marks
# Input is handled in order: once New Game, opened after the taps, has closed, they have all
# been handled.
tap 20 307; tap 40 282
xdotool key --window "$wid" Escape
unchanged_title() { shot title-after; ! differs title title-after; }
poll unchanged_title || fail "a greyed button changed the title screen"
echo "the greyed buttons did nothing on the title screen"

new_game_entries 5 4
xdotool key --window "$wid" Return
game_shown() { other_grid title first; }
poll game_shown || fail "no game after Start Game"
sleep 0.2; shot first

# A tile with one color on every edge looks the same turned: the next one along the row.
turned=""
for c in 0 1 2 3 4; do
  tap $(( 60 + 30 * c )) 99
  tile_changed() { other_grid first after; }
  if poll tile_changed; then turned=$c; break; fi
done
[ -n "$turned" ] || fail "no tile of the top row showed its turn"
echo "a tap turned tile ($turned, 0)"

undo
undone() { same_grid first undone; }
poll undone || fail "Undo did not give back the grid from before the tap"
redo
redone() { same_grid after redone; }
poll redone || fail "Redo did not give back the grid from after the tap"
echo "Undo and Redo gave the frames before and after the tap"

start_over
started_over() { same_grid first started-over; }
poll started_over || fail "Start over did not give back the game's first frame"
echo "Start over gave the game's first frame"

marks
marked() { other_grid first marked; }
poll marked || fail "Marks did not show the marks"
marks
unmarked() { same_grid first unmarked; }
poll unmarked || fail "Marks again did not hide them"
echo "Marks showed and hid the marks"

shot before-hold
x=$(( 60 + 30 * turned )); y=99
xdotool mousemove --window "$wid" $(( x * scale + scale / 2 )) $(( y * scale + scale / 2 )) mousedown 1
pressed() { other_grid before-hold pressed; }
poll pressed || { xdotool mouseup 1; fail "a press did not turn its tile"; }
# Well past the half second, the hold has turned the tile; the lift changes nothing more.
sleep 2; shot held
xdotool mouseup 1
lifted() { same_grid held lifted; }
poll lifted || fail "the lift after a hold turned the tile again"
tap $x $y
back() { same_grid before-hold back; }
poll back || fail "a tap after the hold did not put the tile back: the hold did not leave it a quarter turn anticlockwise"
echo "a tile held half a second turned anticlockwise, before the lift"

quit_with_ctrl_q
wait_exit "$app" 10; app=""
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "PASS: the bar's buttons in the real window"
