#!/usr/bin/env bash
# Start-up benchmark: runs the release build's bench_startup RUNS times (default 10) offscreen, with
# an empty settings directory and a bench without LIN delays, and prints each run and the median.
# ARGS are the program's command line (a product argument: COMBINED, WZQ, RQ9, MZ40STD, MZ40ADV);
# --bare instead runs the yardstick, a bare Qt Widgets window. STARTUP_ADVANCED=1 starts with an
# Adv.ini that sets the advanced flag (the desk mode's advanced view without a product argument).
# STARTUP_BUILD names another build directory holding bench/bench_startup (default build/release,
# which this script builds first).
# Usage: bench/startup.sh [RUNS] [--bare | ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
shift || true
build="${STARTUP_BUILD:-}"
if [ -z "$build" ]; then
  build=build/release
  scripts/ensure-packages.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target bench_startup bench_barewindow >/dev/null
fi
program="$build/bench/bench_startup"
if [ "${1:-}" = --bare ]; then
  program="$build/bench/bench_barewindow"
  shift
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\nserial=100001\n[box:ZUBREX-0001:0]\n' > "$work/bench.ini"
programdir=
if [ "${STARTUP_ADVANCED:-0}" = 1 ]; then
  # The data files beside an Adv.ini of their own, in a program directory of their own.
  programdir="$work/program"
  mkdir -p "$programdir"
  for f in "$build"/*.ini; do ln -s "$(realpath "$f")" "$programdir/"; done
  printf '[CONFIG]\nAdvancedMode=1\n' > "$programdir/Adv.ini"
fi
results=()
for _ in $(seq "$runs"); do
  rm -rf "$work/appdata"
  line=$(APPDATA="$work/appdata" MOXTA_BENCH="$work/bench.ini" QT_QPA_PLATFORM=offscreen \
         STARTUP_PROGRAM_DIRECTORY="$programdir" "$program" "$@" 2>/dev/null | grep first_activation_ms)
  echo "$line"
  results+=("$(echo "$line" | sed 's/.*first_activation_ms=\([0-9]*\).*/\1/')")
done
printf '%s\n' "${results[@]}" | sort -n | awk '{a[NR]=$1} END {print "median first_activation_ms=" a[int((NR+1)/2)]}'
