# Sourced by the real-window scripts: checks the tools they name, makes a work folder, starts a
# private Xvfb display for SDL, and ends the program ($app) and the display on exit.
#   . xvfb-session.sh TOOL...      then: $work, $DISPLAY, fail MESSAGE (prints $work/log)
for tool in Xvfb xdotool "$@"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d)
# What the program keeps between runs stays in the test's own folders, never the user's.
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
xvfbs=""; app=""; apps=""
# end_process PID: SIGTERM (after SIGCONT, for a stopped one), then its end awaited; one still
# running 10 s later is killed and fails the test, rather than have it hang until its timeout.
teardown_fault=""
end_process() {
  kill -CONT "$1" 2>/dev/null || true
  kill "$1" 2>/dev/null || true
  local tries=0
  while [ "$tries" -lt 200 ] && kill -0 "$1" 2>/dev/null; do sleep 0.05; tries=$((tries + 1)); done
  if kill -0 "$1" 2>/dev/null; then
    echo "FAIL: process $1 still running 10 s after SIGTERM"
    kill -KILL "$1" 2>/dev/null || true
    teardown_fault=1
  fi
  wait "$1" 2>/dev/null || true
}
# Ends the program ($app, and any in $apps), then every display. No step may stop the trap: under
# set -e a failed `wait` (a program ended by a signal or with an error) would, and leave the
# displays running. The script's own exit status stands unless the teardown found a fault.
cleanup() {
  for pid in $app $apps $xvfbs; do end_process "$pid"; done
  rm -rf "$work"
  [ -z "$teardown_fault" ] || exit 1
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- program output"; cat "$work/log" 2>/dev/null || true; exit 1; }

# start_xvfb NAME: a private display, ended by cleanup; sets $xvfb_display. Xvfb picks a free
# display itself and writes its number once it listens. -noreset: by default the server resets
# whenever its last client leaves, and drops every connection that arrives meanwhile, so a
# copy started just as another ended (or as xdotool ended) could not open the display. Its
# output goes to its log, never to the test's: a server left behind would keep that open.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$1" >"$work/$1.log" 2>&1 &
  xvfbs="$xvfbs $!"
  for _ in $(seq 200); do [ -s "$work/$1" ] && break; sleep 0.05; done
  xvfb_display=":$(cat "$work/$1" 2>/dev/null)"
  [ -s "$work/$1" ] && DISPLAY=$xvfb_display xdotool getdisplaygeometry >/dev/null 2>&1 ||
    fail "Xvfb did not start: $(cat "$work/$1.log")"
}
start_xvfb display
export DISPLAY=$xvfb_display
export SDL_VIDEODRIVER=x11
# The one leak a system library keeps (see the suppressions file), for runs outside the preset.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../sanitizers" && pwd)/lsan.supp}"
