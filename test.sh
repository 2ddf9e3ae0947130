#!/usr/bin/env bash
# Runs the static analysers, builds the test configuration (-Og with line tables, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs the whole suite headless; then builds the Debian package and
# checks it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
# The layers below the window reach it only through its seam.
scripts/include-graph.sh --below-app-check
cmake --preset test
cmake --build --preset test
# clang-tidy and clazy, held at no finding, run beside the suite: the suite spends much of its time
# waiting for the simulated bus, and the analysers fill the cores meanwhile.
nice -n 10 scripts/analyse.sh >build/analyse.log 2>&1 &
analysis=$!
suite=0
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || suite=$?
analysed=0
wait "$analysis" || analysed=$?
cat build/analyse.log
[ "$suite" -eq 0 ] && [ "$analysed" -eq 0 ] || exit 1
# The Debian package, built and checked as an installer meets it.
scripts/package-check.sh
