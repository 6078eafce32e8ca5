#!/usr/bin/env bash
# The keyboard alone in a real window under Xvfb: F10, Enter, Enter from the title starts the
# default game; in a 5 x 5 game F10, Up, Enter gives a Hint; Esc closes each dialog, opened by
# F10 or Alt alone and the arrows; a space typed into either New Game field is refused, and
# Ctrl+A then a digit replaces a field's text.
#   keyboard_reach_test.sh KELVARO
set -eu
program=$1
. "$(dirname "$0")/xvfb-session.sh" xdotool import convert compare
. "$(dirname "$0")/game-window.sh" "$program"

key() { xdotool key --window "$wid" "$@"; }
# A dialog covers the screen in white; the game and the title do not.
dialog_open() { shot now; [ "$(pixel now 200 200)" = "255,255,255" ]; }
no_dialog() { ! dialog_open; }
# A grid of side n: its black outer line at the left end of its middle row, the background
# just outside it.
grid_of() {
  shot now
  [ "$(pixel now $(( 120 - 15 * $1 )) 159)" = "0,0,0" ] && [ "$(pixel now $(( 119 - 15 * $1 )) 159)" != "0,0,0" ]
}

title_shown() { shot title; [ "$(convert "$work/title.png" -format '%k' info:)" -gt 100 ]; }
poll title_shown || fail "the title screen did not appear"

key F10 Return
poll dialog_open || fail "F10, Enter opened no New Game"
key Return
two_by_two() { no_dialog && grid_of 2; }
poll two_by_two || fail "F10, Enter, Enter did not start the default 2 x 2 game"
echo "F10, Enter, Enter started the default game"

# The fields start as "2" and "3"; a tap puts the caret after the digit. A space after either
# would read as 20 or 30 and bring the range message instead of a game.
key F10 Return
poll dialog_open || fail "no New Game"
tap 28 57; key space; tap 28 85; key space
key Return
poll two_by_two || fail "a space typed into a field was taken"
echo "a space typed into either field was refused"

key F10 Return
poll dialog_open || fail "no New Game"
tap 28 57; key ctrl+a 5; tap 28 85; key ctrl+a 4
key Return
five_by_five() { no_dialog && grid_of 5; }
poll five_by_five || fail "Ctrl+A then a digit did not replace the fields' text (5 x 5, 4 colors)"
echo "Ctrl+A then a digit replaced each field's text"

key F10 Up Return
hint_framed() { shot now; shows_color now "$(crop 40 79 160 160)" "255,224,0"; }
poll hint_framed || fail "F10, Up, Enter showed no Hint frame"
echo "F10, Up, Enter gave a Hint"

# Each dialog: the keys that open it, then Esc.
for keys in "F10 Right Down Return" "F10 Right Down Down Return" "F10 Right Down Down Down Return" \
            "F10 Right Return" "alt Return"; do
  key $keys
  poll dialog_open || fail "$keys opened no dialog"
  key Escape
  poll no_dialog || fail "Esc did not close the dialog opened by $keys"
done
echo "Esc closed About, How To Play, Game Options, Keys and New Game"

quit_with_ctrl_q
wait_exit "$app" 10; app=""
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "PASS: the keyboard alone in the real window"
