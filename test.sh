#!/usr/bin/env bash
# Builds the test configuration (-Og with line tables, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs the whole suite headless, then builds the Debian package and checks it; the static
# analysers run beside the package check at the lowest priority. Each step says when it ended.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
# Each folder of src/ includes only the folders below it.
scripts/include-graph.sh --check
mkdir -p build
cmake --preset test
cmake --build --preset test
echo "test.sh: configured and built in $SECONDS s"
suite=0
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || suite=$?
echo "test.sh: suite ended at $SECONDS s"
# clang-tidy and clazy, held at no finding, take what the package check leaves of the cores. Not
# beside the build, which they slowed by nearly half, nor beside the suite, whose waits for the
# simulated bus they stretched to twice its time alone. In their own process group, to be stopped
# with this script.
setsid nice -n 19 scripts/analyse.sh >build/analyse.log 2>&1 &
analysis=$!
trap 'kill -- -"$analysis" 2>/dev/null || true' EXIT
# The Debian package, built and checked as an installer meets it.
packaged=0
scripts/package-check.sh || packaged=$?
echo "test.sh: package checked at $SECONDS s"
analysed=0
wait "$analysis" || analysed=$?
trap - EXIT
cat build/analyse.log
echo "test.sh: analysers ended at $SECONDS s"
[ "$suite" -eq 0 ] && [ "$packaged" -eq 0 ] && [ "$analysed" -eq 0 ]
