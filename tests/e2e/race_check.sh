#!/bin/sh
# A race day in the real window under Xvfb, played with the pointer and the keyboard as a new
# player would. Race 1: a new one-player game, a stake of 0 refused with the dialog left open,
# two tickets typed into the Place Bet dialog, Sim Mode from the options, "Go out to the
# track!", the game killed once the gate is open (as a crash or a power cut would), and
# Continue: the race is run to its end and both tickets settled from the bankroll they left,
# no stake given back. Race 2: one bet, the whole race watched, and the results with the
# payout. The money the game logs for each settled race must be what the payout rules give for
# the tickets, the odds and the finishing order. About two minutes, most of it race 2.
# Usage: tests/e2e/race_check.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
check=race_check
xvfb=
game=
trap 'kill $game 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/window.sh"

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
start_xvfb 190
start_game "$build"
started=$(date +%s)

# The money against the rules, from the "Bet: " lines of the tickets (on stdin, then the
# race's "settled: " line) and the money before them: R = N x a + a for a win, R x 0.75 to
# place (first or second), R x 0.66 to show (first three), cut to whole dollars; the stake
# comes back with a payout.
verdict() { # start
    awk -v start="$1" '
        /^Bet: / { t++; amount[t] = substr($3, 2); horse[t] = substr($5, 2); type[t] = $7 }
        /settled: / {
            split($0, part, "; ")
            n = split(part[1], places, " "); split(part[2], odds, " ")
            split(part[3], money, " ")
            got = substr(money[2], 2); credited = substr(money[4], 2)
        }
        END {
            credit = 0; staked = 0; said = ""
            for (i = 1; i <= t; i++) {
                place = places[n - 10 + horse[i]]; oddsN = odds[1 + horse[i]]
                r = oddsN * amount[i] + amount[i]; won = -1
                if (type[i] == "WIN" && place == 1) won = r
                if (type[i] == "PLACE" && place <= 2) won = int(r * 0.75)
                if (type[i] == "SHOW" && place <= 3) won = int(r * 0.66)
                if (won >= 0) credit += won + amount[i]
                staked += amount[i]
                said = said sprintf("#%d %s at %d/1 finished %d; ", horse[i], type[i], oddsN, place)
            }
            expected = start - staked + credit
            printf "%s %sexpected $%d credited $%d, the game has $%d credited $%d\n",
                (got == expected && credited == credit) ? "ok" : "WRONG", said, expected,
                credit, got, credited
        }'
}

# New Game, "Race Day Mode", one player named Ann.
until_logged "GAME_MODE_MENU: shown" click 47 210
until_logged "Screen: new game" click 100 226
until_logged "GET_1_NAME_DIALOG: shown" click 409 188
typed Ann
until_logged "Screen: betting" press Return

# Clicks Win (0), Place (1) or Show (2) in the bet dialog, where the game logged it opened.
radio() { # kind
    at_line=$(grep "Dialog box: PLACE_BET_DIALOG: at " "$log" | tail -1)
    dx=$(echo "$at_line" | awk '{ print $5 }')
    dy=$(echo "$at_line" | awk '{ print $6 }')
    click $((dx + 24)) $((dy + 68 + 20 * $1))
}

# Types the stake into the open bet dialog and presses Enter.
stake() { # amount
    press ctrl+a BackSpace
    typed "$1"
    sleep 0.2
    press Return
}

# $300 on number 4 to win. The dialog opens beside #4's row, the row and its odds left in
# sight. A lost click on "Win" is answered with "Bet Type"
# and the dialog stays open; a lost key leaves another amount, which is tried again.
until_logged "PLACE_BET_DIALOG: shown" click 160 342
sleep 0.5
shot bet-dialog-open
win_placed() {
    logged '^Bet: Ann \$300 on #4 to WIN' && return 0
    if logged "Bet Type: shown|Amount Error: shown"; then
        press Return
        sleep 0.3
    fi
    logged "PLACE_BET_DIALOG: closed" && { click 160 342; sleep 0.5; }
    radio 0
    sleep 0.2
    stake 300
    sleep 0.2
    shot bet-dialog
}
until_logged '^Bet: Ann \$300 on #4 to WIN' win_placed
wait_log "PLACE_BET_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5

# A stake of 0 on #1 is refused with the rule, nothing is placed, and the dialog stays open
# for $2 to show.
until_logged "PLACE_BET_DIALOG: shown" click 160 258
sleep 0.5
radio 2
sleep 0.2
mark
stake 0
wait_log "Message box: Amount Error: shown" 5 || { echo "$check: a stake of 0 was not refused"; exit 1; }
sleep 0.3
shot refused-stake
grep -q "Amount Error: The smallest bet is" "$log" ||
    grep -q "Message box: Amount Error" "$log" || { echo "$check: no refusal"; exit 1; }
grep -q '^Bet: Ann \$0 ' "$log" && { echo "$check: a stake of 0 was placed"; exit 1; }
press Return
wait_log "Message box: Amount Error: closed" 5 || { echo "$check: the refusal stayed"; exit 1; }
sleep 0.3
logged "PLACE_BET_DIALOG: closed" && { echo "$check: the refusal closed the dialog"; exit 1; }
show_placed() {
    logged '^Bet: Ann \$2 on #1 to SHOW' && return 0
    logged "Amount Error: shown" && { press Return; sleep 0.3; }
    logged "PLACE_BET_DIALOG: closed" && { click 160 258; sleep 0.5; radio 2; }
    stake 2
}
until_logged '^Bet: Ann \$2 on #1 to SHOW' show_placed
wait_log "PLACE_BET_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5
shot two-tickets
bets=$(grep "^Bet: Ann " "$log")
[ "$(echo "$bets" | wc -l)" -eq 2 ] || { echo "$check: not two tickets: $bets"; exit 1; }
echo "$check: $bets" | tr '\n' ' '
echo

# Sim Mode runs the post time three times as fast. (Should its one click be lost, the race
# only starts later.)
until_logged "Screen: options" click 58 262
sleep 0.3
click 202 352
sleep 0.5
shot options
until_logged "Screen: betting" click 560 553

# Out to the track; once the gate is open the game is killed.
until_logged "Screen: race" click 727 555
wait_log "Gate open: race 1" 120 || { echo "$check: the gate never opened"; exit 1; }
sleep 2
shot race-running
kill -9 "$game"
wait "$game" 2>/dev/null || true

# Continue: the race run to its results, its tickets settled when they are left.
start_game "$build"
until_logged "Saved game continued" click 47 260
wait_log "Screen: results" 10 || { echo "$check: Continue did not run the race"; tail "$log"; exit 1; }
grep -q "Race 1 run to its end from its gate" "$log" || { echo "$check: race 1 not run"; exit 1; }
sleep 1.5
shot continued-results
until_logged "settled: " click 411 539
settled=$(grep "settled: " "$log" | tail -1)
echo "$check: $settled"
result=$(printf '%s\n%s\n' "$bets" "$settled" | verdict 1000)
echo "$check: two tickets after Continue: $result"
case "$result" in ok*) ;; *) exit 1 ;; esac
money=$(echo "$settled" | sed 's/.*; Ann \$\([0-9]*\) credited.*/\1/')
wait_log "Screen: betting" 10 || true
sleep 1

# Race 2: $100 on number 4 to show (paid for the first three), watched to the end.
mark
show_100() {
    logged '^Bet: Ann \$100 on #4 to SHOW' && return 0
    if logged "Bet Type: shown|Amount Error: shown"; then
        press Return
        sleep 0.3
    fi
    logged "PLACE_BET_DIALOG: shown" || { click 160 342; sleep 0.5; }
    radio 2
    sleep 0.2
    stake 100
}
until_logged '^Bet: Ann \$100 on #4 to SHOW' show_100
wait_log "PLACE_BET_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5
shot betting
bet=$(grep '^Bet: Ann \$100 on #4' "$log" | tail -1)

until_logged "Screen: race" click 727 555
mark
wait_log "Screen: results" 200 || { echo "$check: the race did not end"; tail "$log"; exit 1; }
sleep 1.5
shot results
until_logged "settled: " click 411 539
settled=$(grep "settled: " "$log" | tail -1)
echo "$check: $bet"
echo "$check: $settled"
result=$(printf '%s\n%s\n' "$bet" "$settled" | verdict "$money")
echo "$check: $result"
case "$result" in ok*) ;; *) exit 1 ;; esac

colours=$(convert "$work/results.png" -format %k info:)
[ "$colours" -gt 200 ] || { echo "$check: the results screen is nearly blank"; exit 1; }

close_game "$work/close_window"
echo "$check: passed in $(($(date +%s) - started)) s"
