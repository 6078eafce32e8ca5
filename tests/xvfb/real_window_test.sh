#!/usr/bin/env bash
# The real window under Xvfb: the probe's window appears with its title, a click on the emulated
# screen reaches the child window at the right client point, a key types its character once,
# and a screenshot shows the colours.
#   real_window_test.sh PROBE
set -eu
probe=$1
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb=""; app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- probe output"; cat "$work/log" 2>/dev/null || true; exit 1; }

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11

# Leaks inside the system's display libraries are theirs, not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/system-libraries.supp:${LSAN_OPTIONS:-}"
"$probe" >"$work/log" 2>&1 &
app=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kelvaro probe$' | head -n 1) || true
[ -n "$wid" ] || fail "no visible window titled 'Kelvaro probe' within 10 s"
for _ in $(seq 100); do grep -q '^first-frame' "$work/log" && break; sleep 0.05; done
grep -q '^first-frame' "$work/log" || fail "no frame presented"

eval "$(xdotool getwindowgeometry --shell "$wid")"
scale=$((WIDTH / 240))
[ "$scale" -ge 1 ] && [ "$WIDTH" -eq $((240 * scale)) ] && [ "$HEIGHT" -eq $((320 * scale)) ] ||
  fail "window ${WIDTH}x${HEIGHT} is not the screen scaled by a whole factor"
echo "window ${WIDTH}x${HEIGHT}, scale $scale"

# The window pixel at the centre of a screen pixel.
at() { echo "$(( $1 * scale + scale / 2 )) $(( $2 * scale + scale / 2 ))"; }

# Screen (60, 110): the child sits at (40, 60) of the main window's client area, which starts
# at (0, 26) of the screen, so the child's client point is (20, 24).
xdotool mousemove --window "$wid" $(at 60 110) click 1
for _ in $(seq 100); do grep -q '^down' "$work/log" && break; sleep 0.05; done
grep -qx 'down child 20 24' "$work/log" || fail "expected 'down child 20 24'"
xdotool mousemove --window "$wid" $(at 200 300) click 1
for _ in $(seq 100); do grep -q '^down main' "$work/log" && break; sleep 0.05; done
grep -qx 'down main 200 274' "$work/log" || fail "expected 'down main 200 274'"

# A key types its character once: as a key-down with its virtual code, and as host text.
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" a
for _ in $(seq 100); do grep -q '^char' "$work/log" && break; sleep 0.05; done
[ "$(grep -c '^key 65$' "$work/log")" -eq 1 ] || fail "expected one key-down of A (65)"
[ "$(grep -c '^char' "$work/log")" -eq 1 ] && grep -qx 'char 97' "$work/log" || fail "expected one character 'a' (97)"

import -window "$wid" "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
check() {
  local got; got=$(pixel $(at "$1" "$2"))
  [ "$got" = "$3" ] || fail "screen pixel ($1, $2) is $got, expected $3 ($4)"
}
check 200 250 "200,40,40" "the main window"
check 60 110 "40,40,200" "the child window"
check 1 1 "0,51,153" "the navigation bar"
echo "PASS: window, click and screenshot as expected"
