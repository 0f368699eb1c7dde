#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole race day in the real window under Xvfb with the keyboard alone, not one click nor
# pointer move: the first start's How to play card closed with Return, a new one-player game
# through the menu bar's buttons (Tab, Return) and the game-mode menu (arrows, Return), the
# name typed (Owner Mode, the menu's second item), a bet on a horse picked by its number key,
# a horse bought on the owner screen, then ten races (out to the track, Space opens the gate,
# K skips to the finish, OK on the results) until the End of Day dialog, answered with Return.
# A minute or two.
# Usage: tests/e2e/keyboard_day.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
check=keyboard_day
xvfb=
game=
trap 'kill $game 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/window.sh"

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
start_xvfb 140
start_game "$build"
started=$(date +%s)

# Tab until the named button has the focus; press_button then presses Return on it until the
# log shows `after`.
focus_on() { # button
    mark
    for _ in $(seq 40); do
        press Tab
        sleep 0.15
        logged "Focus: $1\$" && return 0
    done
    echo "$check: Tab never reached \"$1\""
    tail "$log"
    exit 1
}
press_button() { # button after
    focus_on "$1"
    until_logged "$2" press Return
}

sleep 2 # the banner slides in before its buttons take keys
# The card closed saves the options: options.txt appears.
for _ in 1 2 3 4 5; do
    [ -f "$work/data/stridemark/options.txt" ] && break
    press Return
    sleep 1
done
[ -f "$work/data/stridemark/options.txt" ] || { echo "$check: Return did not close How to play"; exit 1; }
shot title
press_button "New game" "GAME_MODE_MENU: shown"
sleep 0.5
press Down
sleep 0.3
shot mode-menu
until_logged "Screen: new game" press Return
press_button "1 player" "GET_1_NAME_DIALOG: shown"
sleep 0.5
typed Ann
mark
press Return
wait_log "Screen: betting" 20 || until_logged "Screen: betting" press Return
sleep 1

# Number 4 by its key, $10 to win: Down picks the first bet type (Win) while the stake is typed.
until_logged "PLACE_BET(_BOOK)?_DIALOG: shown" press 4
sleep 0.5
press Down
sleep 0.2
typed 10
sleep 0.3
shot bet-dialog
until_logged '^Bet: Ann \$10 on #4 to WIN' press Return
wait_log "PLACE_BET(_BOOK)?_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
echo "$check: $(grep '^Bet: Ann ' "$log" | tail -1)"
sleep 0.5
shot betting

# The owner's screens: the stable, and back (through the main menu, where it leads there).
press_button "Stable" "Screen: owner"
sleep 0.5
shot owner
# A horse bought by the keys: Buy, its name typed, Return.
press_button "Buy" "HORSE_CREATE_DIALOG: shown"
sleep 0.5
typed Keystone
until_logged "HORSE_CREATE_DIALOG: closed with 1" press Return
sleep 0.5
focus_on "Stable horse 1" # the horse bought has its row
press_button "OK" "Screen: main menu|Screen: betting"
logged "Screen: main menu" && press_button "OK" "Screen: betting"
sleep 0.5

for race in 1 2 3 4 5 6 7 8 9 10; do
    press_button "Go out to the track" "Screen: race"
    sleep 0.5
    until_logged "Gate open: race $race" press space
    sleep 0.5
    until_logged "Screen: results" press k
    sleep 1
    [ "$race" = 1 ] && shot results
    if [ "$race" -lt 10 ]; then
        press_button "OK" "Screen: betting"
        sleep 0.5
    fi
done
wait_log "Dialog box: C_R_E_DIALOG: shown|Dialog box: GAME_END_OK: shown" 20 ||
    { echo "$check: no End of Day dialog after race 10"; tail -20 "$log"; exit 1; }
sleep 0.5
press Tab
sleep 0.3
shot end-of-day
until_logged "C_R_E_DIALOG: closed with|GAME_END_OK: closed with" press Return
wait_log "Screen: betting" 10 || true

# The window's close asks now that a game is under way; Return is Yes.
mark
"$work/close_window" Stridemark
wait_log "Message box: Quit: shown" 5 || { echo "$check: closing the window asked nothing"; exit 1; }
sleep 0.3
press Return
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    echo "$check: the game did not quit on Yes"
    exit 1
fi
wait "$game" || { echo "$check: the game exited with an error"; cat "$work/out.txt"; exit 1; }
echo "$check: passed in $(($(date +%s) - started)) s"
