#!/usr/bin/env bash
# Start-up in every product mode and both views, beside the bare Qt Widgets window: RUNS rounds
# (default 15), each running every configuration once through bench/startup.sh, so that a busy
# moment of the machine falls on all of them alike. Prints the median first activation of each.
# STARTUP_BUILD as for bench/startup.sh (e.g. another checkout's build). STARTUP_BEFORE names a
# second build directory (an older checkout's build/release, bench_startup and bench_barewindow
# built): each configuration then runs in both, in turns, and a column for each is printed.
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
builds=("$STARTUP_BUILD")
[ -n "${STARTUP_BEFORE:-}" ] && builds=("$STARTUP_BEFORE" "$STARTUP_BUILD")
names=("bare Qt window" "desk, standard view" "desk, advanced view (Adv.ini)" "desk, COMBINED"
       "home/bed (WZQ)" "RQ9" "MZ40 Standard" "MZ40 Advanced")
configs=("--bare" "" "ADV" "COMBINED" "WZQ" "RQ9" "MZ40STD" "MZ40ADV")
declare -A times
for _ in $(seq "$runs"); do
  for i in "${!configs[@]}"; do
    for b in "${!builds[@]}"; do
      c="${configs[$i]}"
      export STARTUP_BUILD="${builds[$b]}"
      if [ "$c" = ADV ]; then
        out=$(STARTUP_ADVANCED=1 bench/startup.sh 1)
      elif [ -n "$c" ]; then
        out=$(bench/startup.sh 1 "$c")
      else
        out=$(bench/startup.sh 1)
      fi
      times[$i,$b]+="$(echo "$out" | sed -n 's/^median first_activation_ms=//p') "
    done
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
if [ "${#builds[@]}" = 2 ]; then
  printf '%-32s %s\n' "median first_activation_ms" "before  after"
  for i in "${!configs[@]}"; do
    printf '%-32s %6s %6s\n' "${names[$i]}" "$(echo "${times[$i,0]}" | median)" "$(echo "${times[$i,1]}" | median)"
  done
else
  for i in "${!configs[@]}"; do
    printf '%-32s median first_activation_ms=%s\n' "${names[$i]}" "$(echo "${times[$i,0]}" | median)"
  done
fi
