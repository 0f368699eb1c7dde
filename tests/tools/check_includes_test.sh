#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The include floors (tools/check_includes.py): the source tree passes, and each include
# planted against the floors in a copy of it fails with its own line.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
check="$repo/tools/check_includes.py"
python3 "$check" "$repo/src"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# file the include is planted in | the include | what the check must say
while IFS='|' read -r file include says; do
    rm -rf "$work/src"
    cp -r "$repo/src" "$work/src"
    printf '#include "%s"\n' "$include" >>"$work/src/$file"
    if out=$(python3 "$check" "$work/src"); then
        echo "planted in $file, #include \"$include\" passed the check"
        exit 1
    fi
    if ! printf '%s\n' "$out" | grep -q "^$file:[0-9]*: includes $include.*$says"; then
        printf 'planted in %s, #include "%s": expected "%s", got:\n%s\n' "$file" "$include" \
            "$says" "$out"
        exit 1
    fi
done <<'PLANTED'
data/runners.cpp|shell/game.h|a floor above
engine/race_engine.cpp|book/book.h|a floor above
book/book.cpp|race/race.h|a floor above
betting/payouts.cpp|betting/results_screen.h|a floor above
race/race_screen.cpp|betting/betting_screen.h|a floor above
owner/stable.cpp|betting/bets.h|a floor above
owner/scheduling.cpp|resources/menus.h|a rule includes no templates
PLANTED
echo "check_includes: the tree holds its floors, and 7 planted includes were caught"
