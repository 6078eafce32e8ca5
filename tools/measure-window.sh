#!/usr/bin/env bash
# Measures the real window (SDL2) on a private Xvfb display: the CPU it uses, as a share of one
# core over ten seconds, while it shows a static screen and redraws it on a 50 ms timer as the
# game does; the time from starting the process to its first presented frame (five starts);
# and its peak resident memory.
#   tools/measure-window.sh [BUILD_DIR]     (default: build/default; needs its xvfb_probe)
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
for _ in 1 2 3 4 5; do start_probe; firsts+=("$first_ms"); stop_probe; done
sorted=$(printf '%s\n' "${firsts[@]}" | sort -n | tr '\n' ' ')

start_probe
sleep 1  # past start-up
# Nanoseconds the process has run on a CPU, all its threads.
cpu() { local total=0 t; for t in /proc/"$app"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done; echo "$total"; }
before=$(cpu); sleep 10; after=$(cpu)
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
stop_probe

share=$(awk -v d=$((after - before)) 'BEGIN { printf "%.2f", 100 * d / 1e9 / 10 }')
load=$(cut -d' ' -f1 /proc/loadavg)
echo "start to first presented frame: ${sorted% } ms (five starts, sorted)"
echo "CPU over 10 s, static screen, 50 ms timer: ${share} % of one core ($(( (after - before) / 1000000 )) ms)"
echo "machine load average meanwhile: $load on $(nproc) cores"
echo "peak resident memory: $((peak_kb / 1024)) MiB (${peak_kb} kB)"
