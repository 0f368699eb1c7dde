#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The window, the sound and the scaling survive a restart, and a race pauses when the window
# loses the focus, in the real window under Xvfb: the window is taken out of full screen,
# sized and moved; Settings lowers the volume and picks sharp scaling; a race is started and
# the keyboard focus given to another window, which pauses it under the pause box until OK;
# M mutes. The game is quit, started again, and must come back with all of it. A minute.
# Usage: tests/e2e/settings_check.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
check=settings_check
xvfb=
game=
trap 'kill $game 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/window.sh"

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
start_xvfb 160
start_game "$build"
started=$(date +%s)
options="$work/data/stridemark/options.txt"

press_button() { # button after
    mark
    for _ in $(seq 40); do
        press Tab
        sleep 0.15
        logged "Focus: $1\$" && break
    done
    logged "Focus: $1\$" || { echo "$check: Tab never reached \"$1\""; tail "$log"; exit 1; }
    until_logged "$2" press Return
}
quit_game() {
    mark
    "$work/close_window" Stridemark
    if wait_log "Message box: Quit: shown" 5; then
        sleep 0.3
        press Return
    fi
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game" 2>/dev/null; then
        echo "$check: the game did not quit"
        exit 1
    fi
    wait "$game" || { echo "$check: the game exited with an error"; cat "$work/out.txt"; exit 1; }
}

sleep 2
# The card closed saves the options: options.txt appears.
for _ in 1 2 3 4 5; do
    [ -f "$work/data/stridemark/options.txt" ] && break
    press Return
    sleep 1
done
[ -f "$work/data/stridemark/options.txt" ] || { echo "$check: Return did not close How to play"; exit 1; }
# Out of full screen (refused without a window manager, but asked for all the same), then the
# window sized and moved as a player drags it.
press alt+Return
sleep 1
xdotool windowsize "$window" 1000 700
xdotool windowmove "$window" 20 30
sleep 1

# A game, for the Settings button: a one-player race day.
press_button "New game" "GAME_MODE_MENU: shown"
sleep 0.5
until_logged "Screen: new game" press Return
press_button "1 player" "GET_1_NAME_DIALOG: shown"
sleep 0.5
typed Ann
mark
press Return
wait_log "Screen: betting" 20 || until_logged "Screen: betting" press Return
sleep 1

press_button "Settings" "Screen: options"
sleep 0.5
press_button "-" "Focus pressed: -"
press_button "Scaling" "Focus pressed: Scaling"
sleep 0.3
shot options
press_button "OK" "Screen: betting"
grep -q "^volume=90$" "$options" || { echo "$check: the volume was not kept"; cat "$options"; exit 1; }
grep -q "^scaling=sharp$" "$options" || { echo "$check: sharp scaling was not kept"; cat "$options"; exit 1; }

# A race, and the focus taken by another window: the race pauses under the pause box.
press_button "Go out to the track" "Screen: race"
sleep 0.5
until_logged "Gate open: race 1" press space
sleep 1
mark
xdotool windowfocus "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')"
wait_log "Paused: the window lost the focus" 5 ||
    { echo "$check: losing the focus did not pause the race"; tail "$log"; exit 1; }
wait_log "Message box: Paused: shown" 5 || { echo "$check: no pause box"; exit 1; }
sleep 3
shot paused-away
if logged "Screen: results"; then
    echo "$check: the race ran on while the window had no focus"
    exit 1
fi
xdotool windowfocus "$window"
sleep 0.3
until_logged "Message box: Paused: closed" press Return
until_logged "Screen: results" press k
sleep 1
until_logged "Sound: muted" press m
grep -q "^sound=off$" "$options" || { echo "$check: the mute was not kept"; cat "$options"; exit 1; }
quit_game
echo "$check: options.txt: $(tr '\n' ' ' <"$options")"
grep -q "^window=1000x700 at 20,30$" "$options" ||
    { echo "$check: the window was not kept"; cat "$options"; exit 1; }

# Started again: the same window, volume, mute and scaling.
cp "$options" "$work/options-before.txt"
start_game "$build"
geometry=$(xdotool getwindowgeometry --shell "$window" | tr '\n' ' ')
echo "$check: the window came back as $geometry"
case "$geometry" in
*"X=20 Y=30 WIDTH=1000 HEIGHT=700"*) ;;
*) echo "$check: the window did not come back where it was left"; exit 1 ;;
esac
sleep 1
shot restarted
quit_game
cmp -s "$options" "$work/options-before.txt" ||
    { echo "$check: a start and quit changed the options"; diff "$work/options-before.txt" "$options"; exit 1; }
echo "$check: passed in $(($(date +%s) - started)) s"
