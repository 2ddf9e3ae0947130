#!/usr/bin/env bash
# Start-up in every product mode and both views, beside the bare Qt Widgets window: RUNS rounds
# (default 15), each running every configuration once through bench/startup.sh, so that a busy
# moment of the machine falls on all of them alike. Prints the median first activation of each.
# STARTUP_BUILD as for bench/startup.sh (e.g. another checkout's build, for a before and after).
# Usage: bench/startup-modes.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
if [ -z "${STARTUP_BUILD:-}" ]; then
  scripts/ensure-packages.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target bench_startup bench_barewindow >/dev/null
  export STARTUP_BUILD=build/release
fi
names=("bare Qt window" "desk, standard view" "desk, advanced view (Adv.ini)" "desk, COMBINED"
       "home/bed (WZQ)" "RQ9" "MZ40 Standard" "MZ40 Advanced")
configs=("--bare" "" "ADV" "COMBINED" "WZQ" "RQ9" "MZ40STD" "MZ40ADV")
declare -A times
for _ in $(seq "$runs"); do
  for i in "${!configs[@]}"; do
    c="${configs[$i]}"
    if [ "$c" = ADV ]; then
      out=$(STARTUP_ADVANCED=1 bench/startup.sh 1)
    elif [ -n "$c" ]; then
      out=$(bench/startup.sh 1 "$c")
    else
      out=$(bench/startup.sh 1)
    fi
    times[$i]+="$(echo "$out" | sed -n 's/^median first_activation_ms=//p') "
  done
done
for i in "${!configs[@]}"; do
  median=$(echo "${times[$i]}" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  printf '%-32s median first_activation_ms=%s\n' "${names[$i]}" "$median"
done
