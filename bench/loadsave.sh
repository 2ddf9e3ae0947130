#!/usr/bin/env bash
# LOADSAVE benchmark: the whole process of one unattended run (start, load, pass through the window,
# save back, end), RUNS times (default 15), offscreen, beside the yardstick, a bare Qt Widgets window
# shown until its first activation (bench_barewindow), run in turns. Each run's wall time, CPU time
# (user + system) and peak memory come from the kernel's accounting (bench/measure.cpp); then the
# medians and the ratios of LOADSAVE to the bare window.
# LOADSAVE_BUILD names another build directory to measure (its configurator; the yardstick and the
# measuring tool come from build/release either way). LOADSAVE_BEFORE names a second one (an older
# checkout's build/release, its configurator built), run in the same turns and printed beside.
# Usage: bench/loadsave.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release --target configurator bench_barewindow measure >/dev/null
build="${LOADSAVE_BUILD:-build/release}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\nserial=100001\n[box:ZUBREX-0001:0]\n' > "$work/bench.ini"
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: > "$work/loadsave"; : > "$work/before"; : > "$work/bare"
# One LOADSAVE run of the configurator in build directory $1, its figures kept under $2.
loadsave() {
  printf '[configuration]\ntype=KVR5E\n[parameters]\nref1_stroke_max=6120\n[strings]\nConfType=KVR5E\n' > "$work/a.cfg"
  rm -rf "$work/appdata"
  line=$(APPDATA="$work/appdata" MOXTA_BENCH="$work/bench.ini" QT_QPA_PLATFORM=offscreen \
         build/release/bench/measure "$1/configurator" LOADSAVE "$work/a.cfg" 2>&1 >/dev/null | tail -n 1)
  printf '%-8s %s\n' "$2" "$line"
  echo "$line" >> "$work/$2"
}
for _ in $(seq "$runs"); do
  loadsave "$build" loadsave
  [ -n "${LOADSAVE_BEFORE:-}" ] && loadsave "$LOADSAVE_BEFORE" before
  line=$(QT_QPA_PLATFORM=offscreen build/release/bench/measure build/release/bench/bench_barewindow 2>&1 >/dev/null | tail -n 1)
  echo "bare     $line"
  echo "$line" >> "$work/bare"
done
whats=(loadsave bare)
[ -n "${LOADSAVE_BEFORE:-}" ] && whats=(before loadsave bare)
for what in "${whats[@]}"; do
  wall=$(field wall_s < "$work/$what" | median)
  cpu=$(field cpu_s < "$work/$what" | median)
  rss=$(field peak_rss_kib < "$work/$what" | median)
  printf '%-8s median wall_s=%s cpu_s=%s peak_rss_kib=%s\n' "$what" "$wall" "$cpu" "$rss"
  eval "${what}_cpu=$cpu ${what}_rss=$rss"
done
if [ -n "${LOADSAVE_BEFORE:-}" ]; then
  awk -v lc="$before_cpu" -v bc="$bare_cpu" -v lr="$before_rss" -v br="$bare_rss" \
      'BEGIN { printf "before LOADSAVE / bare window: cpu %.2fx, peak memory %.2fx\n", lc / bc, lr / br }'
fi
awk -v lc="$loadsave_cpu" -v bc="$bare_cpu" -v lr="$loadsave_rss" -v br="$bare_rss" \
    'BEGIN { printf "LOADSAVE / bare window: cpu %.2fx, peak memory %.2fx\n", lc / bc, lr / br }'
