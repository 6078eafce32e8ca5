# Sourced by the real-window scripts that run the program itself, after xvfb-session.sh:
# starting copies, finding their windows, tapping the emulated screen, bounded waits.
#   . program-lib.sh            then the functions below; the screen ones act on $wid and $scale
# Every wait polls with a bound; none sleeps a fixed time instead of looking.

# What the program says is checked line by line: the leak checker of a sanitizer build keeps
# its list of suppressions to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# until_within SECONDS COMMAND...: true as soon as COMMAND succeeds, false once SECONDS (whole)
# have passed.
until_within() {
  local end=$(( $(date +%s%N) + $1 * 1000000000 )); shift
  while ! "$@"; do
    [ "$(date +%s%N)" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# A fresh private runtime folder: no copy elsewhere on the machine takes part.
fresh_runtime() { local dir="$work/runtime-$1"; rm -rf "$dir"; mkdir -m 700 "$dir"; echo "$dir"; }

# The visible main windows on this display.
window_count() { xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | wc -l; }
# The visible main window of one process, or nothing.
window_of() { xdotool search --onlyvisible --pid "$1" --name '^Kelvaro$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_window PID [LOG]: sets $wid and $scale once the process shows its window.
wait_window() {
  if ! until_within 10 has_window "$1"; then
    has_ended "$1" && fail "process $1 ended without a window: $(cat "${2:-/dev/null}")"
    fail "process $1 showed no window within 10 s: $(cat "${2:-/dev/null}")"
  fi
  wid=$(window_of "$1")
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  scale=$((WIDTH / 240))
}

# wait_exit PID SECONDS: sets $exit_code once the process has ended; a failure when it still runs.
wait_exit() {
  until_within "$2" has_ended "$1" || fail "process $1 still running after $2 s"
  exit_code=0; wait "$1" || exit_code=$?
}

# Runs a condition every 50 ms until it holds, for at most 5 s; false when it never does.
# The program handles X input in the order it was sent, so only what a screenshot must show
# is waited for.
poll() { until_within 5 "$@"; }
# A tap at screen point (x, y): the centre of that pixel in the scaled window $wid.
tap() { xdotool mousemove --window "$wid" $(( $1 * scale + scale / 2 )) $(( $2 * scale + scale / 2 )) click 1; }
# Main > New Game, then SIDE and COLORS typed over the two entry fields' text (Start Game is
# the caller's step). Each digit is a key of its own: xdotool takes "14" for one key name.
new_game_entries() {
  tap 20 307; tap 40 282
  tap 28 57; xdotool key --window "$wid" End BackSpace BackSpace $(echo "$1" | sed 's/./& /g')
  tap 28 85; xdotool key --window "$wid" End BackSpace BackSpace $(echo "$2" | sed 's/./& /g')
}
# The pointer off every window: keys then reach only the window that has the keyboard focus.
pointer_away() { xdotool mousemove 0 0; }
# Ctrl+Q sent to the window $wid. The window is gone before the keys' release reaches it, and
# xdotool then stops with an error; when it had pressed them on the server (it does for the window
# with the keyboard focus) they would stay down for every later client, so they are released here.
quit_with_ctrl_q() {
  xdotool key --window "$wid" ctrl+q 2>/dev/null || true
  xdotool keyup ctrl+q
}
shot() { import -window "$wid" "$work/$1.png"; }
# The color of screen pixel (x, y) in a screenshot, as "r,g,b".
pixel() {
  convert "$work/$1.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" \
    -crop "1x1+$(( $2 * scale + scale / 2 ))+$(( $3 * scale + scale / 2 ))" info:
}
# A region of screen pixels (left top width height) as a crop geometry of a screenshot.
crop() { echo "$(( $3 * scale ))x$(( $4 * scale ))+$(( $1 * scale ))+$(( $2 * scale ))"; }
# Whether two screenshots differ within a crop geometry (the whole picture without one).
differs() { [ "$(compare -metric AE "$work/$1.png${3:+[$3]}" "$work/$2.png${3:+[$3]}" null: 2>&1 || true)" != "0" ]; }
# Whether a screenshot holds the color R,G,B within a crop geometry.
shows_color() {
  [ "$(convert "$work/$1.png" -crop "$2" -fill black +opaque "rgb($3)" -format '%[fx:maxima.r]' info:)" != "0" ]
}
