#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's command line as a terminal user meets it: --help and --version print and exit 0
# without opening anything, a mistyped option is refused with status 2, and with no display
# the game says why on stderr and exits 1 instead of running where no one can see it.
# Usage: tests/e2e/command_line_check.sh BUILD_DIR
set -eu
game=$(cd "$1" && pwd)/stridemark
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "command_line_check: $*"; exit 1; }

# Each run: no display of any kind, no driver asked for, a game folder of its own; bounded.
run() { # expected-status args...
    expected=$1
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$work/data" \
        SDL_AUDIODRIVER=dummy timeout 30 "$game" "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = "$expected" ] || { cat "$work/out" "$work/err"; fail "stridemark $* exited $status, not $expected"; }
}

run 0 --help
grep -q '^Usage: .*stridemark \[OPTION\]' "$work/out" || fail "--help prints no usage"
grep -q -- '--replay FILE' "$work/out" || fail "--help does not name --replay"
[ ! -s "$work/err" ] || fail "--help wrote to stderr"

run 0 --version
grep -q '^Stridemark [0-9][0-9.]*$' "$work/out" || fail "--version prints no version line"
grep -q 'GPL' "$work/out" || fail "--version does not name the licence"

run 2 --fullscreen
grep -q 'unknown option --fullscreen' "$work/err" || fail "a mistyped option is not named"

run 1
grep -q 'no display' "$work/err" || { cat "$work/err"; fail "without a display the game gives no reason"; }

status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7777 XDG_DATA_HOME="$work/data" \
    SDL_AUDIODRIVER=dummy timeout 30 "$game" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "with a display that does not answer the game exited $status, not 1"
grep -q 'DISPLAY=:7777' "$work/err" || { cat "$work/err"; fail "the message does not name the display tried"; }
echo "command_line_check: passed"
