#!/usr/bin/env bash
# Suite benchmark: ./test.sh from a clean clone of each COMMIT given (default HEAD), one after the
# other on this machine, with the packages already installed. For each: the wall and CPU time of the
# whole run, the end of each step as test.sh prints it, ctest's own wall time and the test programs
# by time. The whole log of each run stays in the printed folder.
# Usage: bench/suite.sh [COMMIT...]
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
[ $# -gt 0 ] || set -- HEAD
work="$(mktemp -d)"
echo "suite: logs in $work"
for commit in "$@"; do
  id=$(git rev-parse --short "$commit")
  clone="$work/$id"
  git clone -q "$repo" "$clone"
  git -C "$clone" checkout -q "$id"
  log="$work/$id.log"
  status=0
  (cd "$clone" && /usr/bin/time -f 'suite: wall %e s, CPU %U s user + %S s system' ./test.sh) >"$log" 2>&1 || status=$?
  echo "== $id ($(git log -1 --format=%s "$id" | cut -c1-70)), exit status $status"
  grep -E '^suite: wall|^test\.sh: |Total Test time' "$log" || true
  # The test programs by time, longest first.
  grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | head -n 8 | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
  rm -rf "$clone"
done
