#!/usr/bin/env bash
# Measures the real window (SDL2) on a private Xvfb display: the CPU it uses, as a share of one
# core over ten seconds, while it shows a static screen and ticks a 50 ms timer, both for the
# game on its title screen and for a probe window that repaints its whole picture on every
# tick; the time from starting the process to its first presented frame (five starts of the
# probe, which reports that frame); and peak resident memory.
#   tools/measure-window.sh [BUILD_DIR]     (default: build/default; needs its xvfb_probe and kelvaro)
set -eu
build=${1:-build/default}
probe="$build/tests/xvfb/xvfb_probe"
[ -x "$probe" ] || { echo "no $probe: build the xvfb_probe target first" >&2; exit 1; }
. "$(dirname "$0")/../tests/xvfb/xvfb-session.sh" xdotool

# Starts the probe with the 50 ms timer and waits for its first frame; leaves the milliseconds
# from the start to that frame in $first_ms.
start_probe() {
  local started; started=$(date +%s%N)
  "$probe" --timer 50 >"$work/log" 2>&1 &
  app=$!
  for _ in $(seq 200); do grep -q '^first-frame' "$work/log" && break; sleep 0.01; done
  local shown; shown=$(sed -n 's/^first-frame //p' "$work/log")
  [ -n "$shown" ] || { echo "the probe showed no frame" >&2; cat "$work/log" >&2; exit 1; }
  first_ms=$(( (shown - started) / 1000000 ))
}
stop_probe() { kill "$app"; wait "$app" 2>/dev/null || true; app=""; }

firsts=()
for _ in 1 2 3 4 5; do start_probe; firsts+=("$first_ms"); stop_probe; sleep 0.5; done
sorted=$(printf '%s\n' "${firsts[@]}" | sort -n | tr '\n' ' ')

# Nanoseconds the process has run on a CPU, all its threads.
cpu() { local total=0 t; for t in /proc/"$app"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done; echo "$total"; }
# Leaves the CPU share of $app over ten seconds in $share and its peak memory in $peak_kb.
measure_cpu() {
  sleep 1  # past start-up
  local before after; before=$(cpu); sleep 10; after=$(cpu)
  share=$(awk -v d=$((after - before)) 'BEGIN { printf "%.2f", 100 * d / 1e9 / 10 }')
  peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
}

start_probe
measure_cpu
probe_share=$share probe_peak_kb=$peak_kb
stop_probe

game="$build/shell/kelvaro"
[ -x "$game" ] || { echo "no $game: build the kelvaro target first" >&2; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"  # its own single-instance endpoint
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$game" >"$work/log" 2>&1 &
app=$!
timeout 10 xdotool search --sync --onlyvisible --name Kelvaro >/dev/null || { echo "the game showed no window" >&2; exit 1; }
measure_cpu
stop_probe

load=$(cut -d' ' -f1 /proc/loadavg)
echo "start to first presented frame: ${sorted% } ms (five starts of the probe, sorted)"
echo "CPU over 10 s, the game's title screen, 50 ms frame timer: ${share} % of one core"
echo "CPU over 10 s, a window repainting its whole picture every 50 ms: ${probe_share} % of one core"
echo "machine load average meanwhile: $load on $(nproc) cores"
echo "peak resident memory: the game $((peak_kb / 1024)) MiB (${peak_kb} kB), the probe $((probe_peak_kb / 1024)) MiB"
