#!/usr/bin/env bash
# Prints which folders of src/ include headers of which others: "from -> to  (number of includes)".
# With --check, holds every include to the table of allowed directions below and fails on any other,
# on a folder the table does not know, and on a table that would allow a cycle.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Each folder and the folders whose headers it may include. The model library (Qt Core only) is the
# first six; the window library builds on it and never the other way round.
allowed='
platform:
device:     platform
config:     device platform
rules:      config device platform
files:      config device platform rules
compare:    config device files platform rules
ui:         compare config device files platform rules
dialogs:    ui compare config device files platform rules
form:       dialogs ui compare config device files platform rules
procedures: form dialogs ui compare config device files platform rules
app:        procedures form dialogs ui compare config device files platform rules
'

edges() {
    grep -rHoE '^#include +"[a-z]+/' --include='*.cpp' --include='*.h' */ |
        sed -E 's#^([a-z]+)/[^:]*:\#include +"([a-z]+)/#\1 \2#'
}

if [ "${1:-}" != "--check" ]; then
    edges | awk '$1 != $2' | sort | uniq -c | awk '{ printf "%-10s -> %-10s (%d)\n", $2, $3, $1 }'
    exit 0
fi

failed=0
# A table with a cycle in it would let two folders lean on each other.
if ! printf '%s\n' "$allowed" | awk -F: 'NF == 2 { n = split($2, to, " "); for (i = 1; i <= n; ++i) print $1, to[i] }' |
        tsort >/dev/null 2>&1; then
    echo "include-graph.sh: the table of allowed directions has a cycle" >&2
    failed=1
fi
for folder in */; do
    folder=${folder%/}
    [ "$folder" = modelguard ] && continue
    if ! printf '%s\n' "$allowed" | grep -q "^$folder:"; then
        echo "include-graph.sh: src/$folder is in no layer of the table; add it to scripts/include-graph.sh" >&2
        failed=1
    fi
done
wrong=$(grep -rnE '^#include +"[a-z]+/' --include='*.cpp' --include='*.h' */ |
    awk -v table="$allowed" '
        BEGIN {
            n = split(table, lines, "\n")
            for (i = 1; i <= n; ++i) {
                if (split(lines[i], part, ":") != 2) continue
                m = split(part[2], dep, " ")
                for (j = 1; j <= m; ++j) may[part[1] " " dep[j]] = 1
            }
        }
        {
            from = $0; sub("/.*", "", from)
            to = $0; sub("^[^:]*:[0-9]+:#include +\"", "", to); sub("/.*", "", to)
            if (from != to && !((from " " to) in may)) print
        }')
if [ -n "$wrong" ]; then
    echo "include-graph.sh: these includes go against the layers (a folder includes only the folders its line of the table names):" >&2
    printf '%s\n' "$wrong" >&2
    failed=1
fi
exit "$failed"
