#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The modal windows in a real window under Xvfb, used with the keyboard and the pointer as a
# player would: a message box, the bet dialog (radio button, typing, a refused amount, Enter),
# the name dialog, the end-of-day dialog, and both pop-up menus with a sub-menu and check marks.
# Usage: tests/e2e/modal_check.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
demo=
trap 'kill $demo 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11

check=modal_check
. "$here/window.sh"
start_xvfb 140
export SDL_AUDIODRIVER=dummy

failures=0
fail() { echo "modal_check: $*"; failures=$((failures + 1)); }

# Window geometry: without a window manager the full-screen window may keep the position it
# was centred at, so it is moved to the corner and logical pixels are scaled from its size.
scale=1
at() { # logical x y -> screen x y
    echo "$1 $2" | awk -v s="$scale" '{ printf "%d %d", $1 * s + 0.5, $2 * s + 0.5 }'
}
click() { xdotool mousemove $(at "$1" "$2"); sleep 0.15; xdotool click 1; sleep 0.4; }
point() { xdotool mousemove $(at "$1" "$2"); sleep 0.4; }
shot() {
    import -window root "$work/$1.png"
    [ -n "$shots" ] && cp "$work/$1.png" "$shots/modal-$1.png"
    return 0
}

start() { # kinds...
    : >"$work/out.txt"
    "$build/tests/e2e/modal_demo" "$work/game" "$@" >"$work/out.txt" 2>&1 &
    demo=$!
    if ! find_window; then
        echo "modal_check: the demo window did not appear for: $*"; cat "$work/out.txt"; exit 1
    fi
    sleep 1
    xdotool windowmove "$window" 0 0
    # No window manager hands out the keyboard: give it to the game.
    xdotool windowfocus "$window"
    sleep 0.6
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    scale=$(echo "$width" | awk '{ printf "%.4f", $1 / 800 }')
}
finish() {
    for _ in $(seq 50); do kill -0 $demo 2>/dev/null || break; sleep 0.1; done
    if kill -0 $demo 2>/dev/null; then
        fail "the demo did not finish"; kill $demo
    fi
    wait $demo || fail "the demo exited with an error"
    demo=
}
expect() {
    grep -qx "$1" "$work/out.txt" || fail "expected \"$1\", got: $(tr '\n' ';' <"$work/out.txt")"
}

mkdir -p "$work/game"

# 1. Message box, then the bet dialog: Place, an amount over the bankroll (refused with a
#    message over the dialog), then a good amount and Enter.
start message dialog
shot message
xdotool key Return
sleep 0.5
expect "message 1"
shot dialog-open
click 291 298           # "Place"
xdotool type --delay 40 "5000"
sleep 0.2
shot dialog-typed
click 323 360           # "Place Bet"
shot dialog-refused
xdotool key Return      # OK of "Amount Error"
sleep 0.4
xdotool key ctrl+a BackSpace
xdotool type --delay 40 "250"
xdotool key Return      # the default button
finish
expect "dialog 7 type 3001 amount 250"

# 2. Four names, typed with Tab between the boxes, then "Start Game".
start names
shot names-open
xdotool type --delay 30 "Alice"; xdotool key Tab
xdotool type --delay 30 "Bob"; xdotool key Tab
xdotool type --delay 30 "Carol"; xdotool key Tab
xdotool type --delay 30 "Dan"
sleep 0.3
shot names-typed
xdotool key Return
finish
expect "names 1 Alice|Bob|Carol|Dan"

# 3. End of day: Escape sends Cancel.
start endofday
shot endofday
xdotool key Escape
finish
expect "endofday 2"

# 4. The game-mode pop-up at (300, 250): "Owner Mode" is posted.
start menu
point 330 288
shot menu
click 340 288
finish
expect "menu 2001"
expect "posted command 2001"

# 5. The scheduling pop-up at (360, 150) with two check marks: open "Day" (below the one
# dialog's item), choose the 15th.
start setdate
point 380 338
point 390 339
shot setdate-day
point 200 392
point 140 392
click 139 392
finish
expect "setdate 3315"
expect "posted command 3315"

# 6. Closing the game window while a dialog is open cancels it and asks the game to quit.
start buy
shot buy
"$work/close_window" Stridemark
finish
expect "buy 2"
expect "posted destroy"

[ "$failures" -eq 0 ] || exit 1
echo "modal_check: passed"
