#!/usr/bin/env bash
# Keyboard play in a real window under Xvfb: a 3 x 3 game, Right shows the cursor frame on the
# centre tile, Right again moves it to tile (2, 1), Enter turns that tile and only it, and
# Ctrl+Z puts back every pixel between the navigation bar and the menu bar as it was. A tile with one color on all four edges looks the
# same after a turn, so Ctrl+N and Enter start the same size again until tile (2, 1) shows it.
#   keys_test.sh KELVARO
set -eu
program=$1
. "$(dirname "$0")/xvfb-session.sh" xdotool import convert compare
. "$(dirname "$0")/game-window.sh" "$program"

key() { xdotool key --window "$wid" "$@"; }
# The 3 x 3 grid starts at client (75, 88), screen (75, 114). The square of tile (c, r) less its
# first row and column (the marks against the tiles above and to its left, which a turn of
# those changes) and less the outer pixels the cursor frame covers, as a crop geometry.
tile() { echo "$(( 27 * scale ))x$(( 27 * scale ))+$(( (77 + 30 * $1) * scale ))+$(( (116 + 30 * $2) * scale ))"; }
# The cursor's frame on tile (c, r) in a screenshot: its left ring on the column just left of the tile.
framed() { [ "$(pixel "$1" $(( 74 + 30 * $2 )) $(( 129 + 30 * $3 )))" = "0,232,255" ]; }
centre_framed() { shot cursor; framed cursor 1 1; }
moved_on() { shot before; framed before 2 1 && ! framed before 1 1; }
tile_turned() { shot after; differs before after "$(tile 2 1)"; }
# Between the navigation bar, whose clock runs on, and the menu bar, whose Redo button wakes
# with the undo.
put_back() { shot undone; ! differs before undone "$(crop 0 26 240 268)"; }

# Main > New Game, 3 boxes and 4 colors, Start Game; later games by Ctrl+N and Enter.
start_first_game() {
  new_game_entries 3 4
  key Return
}

turned=""; cursor_seen=""
for game in 1 2 3 4 5 6; do
  if [ "$game" = 1 ]; then start_first_game; else key ctrl+n Return; fi
  key Right
  # A game that starts won shows its banner and no cursor: another game.
  if ! poll centre_framed; then echo "game $game: no cursor frame on the centre tile after Right"; continue; fi
  cursor_seen=yes
  key Right
  poll moved_on || fail "the cursor frame did not move to tile (2, 1)"
  key Return
  if poll tile_turned; then turned=yes; break; fi
  echo "game $game: tile (2, 1) looks the same turned; another game"
done
[ -n "$cursor_seen" ] || fail "no cursor frame on the centre tile after Right"
[ -n "$turned" ] || fail "tile (2, 1) never showed its turn"
for r in 0 1 2; do for c in 0 1 2; do
  if [ "$c $r" != "2 1" ] && differs before after "$(tile $c $r)"; then fail "tile ($c, $r) changed on Enter"; fi
done; done
echo "Enter turned tile (2, 1) and only it"

key ctrl+z
poll put_back || fail "Ctrl+Z did not put every pixel back"
echo "Ctrl+Z put its pixels back"

quit_with_ctrl_q
ended() { ! kill -0 "$app" 2>/dev/null; }
poll ended || fail "still running after Ctrl+Q"
code=0; wait "$app" || code=$?; app=""
[ "$code" -eq 0 ] || fail "exit code $code"
echo "PASS: cursor, Enter and Ctrl+Z in the real window"
