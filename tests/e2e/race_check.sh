#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A race day in the real window under Xvfb, played with the pointer and the keyboard as a new
# player would: a new one-player game, a bet typed into the Place Bet dialog, a $2 exacta box
# and $2 daily doubles placed through the bet slip, a horse's form panel opened with a right
# click and closed with Escape, Sim Mode from the options, "Go out to the track!", "Start the race", the whole race,
# the results with the payout, and the race's Replay (fast-forwarded) back to them. The money
# the game logs for the settled race must be what the payout rules give for the bet, the exacta
# box, the odds and the finishing order. On the way: a newcomer who reads the first card for a
# minute still bets on race 1, and the window's close over the bet dialog and at the end asks
# before it quits. Race 2: a stake of 0 refused with the dialog left open, two tickets on the
# race, the game killed once the gate is open (as a crash or a power cut would), and Continue:
# the race is run to its end and both tickets settled from the bankroll they left, no stake
# given back. About four minutes, most of it the wait and the races.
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
rightclick() { # x y (game pixels)
    xdotool mousemove --window "$window" $(at "$1" "$2")
    sleep 0.1
    xdotool click 3
}

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
start_xvfb 190
start_game "$build"
started=$(date +%s)

# The money against the rules, from the "Bet: " lines of the race's tickets and its
# "settled: " line (on stdin) and the money before the tickets. Honest book (the default): the
# ticket's own price, a x to / against cut to whole dollars. Classic: R = N x a + a for a win,
# R x 0.75 to place (first or second), R x 0.66 to show (first three), cut to whole dollars.
# The stake comes back with a payout.
verdict() { # start [exotic total staked, exotic return]
    awk -v start="$1" -v exTotal="${2:-0}" -v exBack="${3:-0}" '
        /^Bet: / { t++; amount[t] = substr($3, 2); horse[t] = substr($5, 2); type[t] = $7 }
        /settled: / {
            split($0, part, "; ")
            n = split(part[1], places, " "); split(part[2], odds, " ")
            split(part[3], money, " ")
            got = substr(money[2], 2); credited = substr(money[4], 2)
        }
        END {
            credit = 0; staked = 0; said = ""
            book = odds[1] == "book"
            for (i = 1; i <= t; i++) {
                place = places[n - 10 + horse[i]]; won = -1
                k = type[i] == "WIN" ? 1 : type[i] == "PLACE" ? 2 : 3
                paid = (k == 1 && place == 1) || (k == 2 && place <= 2) || (k == 3 && place <= 3)
                if (book) {
                    # Honest book: the ticket'"'"'s own price, to-against, the gain cut to dollars.
                    split(odds[3 + horse[i]], forms, "/"); split(forms[k], ta, "-")
                    if (paid) won = int(amount[i] * ta[1] / ta[2])
                    at = forms[k]
                } else {
                    oddsN = odds[1 + horse[i]]
                    r = oddsN * amount[i] + amount[i]
                    if (paid) won = k == 1 ? r : k == 2 ? int(r * 0.75) : int(r * 0.66)
                    at = oddsN "/1"
                }
                if (won >= 0) credit += won + amount[i]
                staked += amount[i]
                said = said sprintf("#%d %s at %s finished %d; ", horse[i], type[i], at, place)
            }
            credit += exBack
            expected = start - staked - exTotal + credit
            printf "%s %sexpected $%d credited $%d, the game has $%d credited $%d\n",
                (got == expected && credited == credit) ? "ok" : "WRONG", said, expected,
                credit, got, credited
        }'
}

# Clicks Win (0), Place (1) or Show (2) in the bet dialog, where the game logged it opened
# (beside the horse's row, never over it).
radio() { # kind
    at_line=$(grep -E "Dialog box: PLACE_BET(_BOOK)?_DIALOG: at " "$log" | tail -1)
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

# New Game, "Race Day Mode", one player named Ann.
until_logged "GAME_MODE_MENU: shown" click 47 210
until_logged "Screen: new game" click 100 226
until_logged "GET_1_NAME_DIALOG: shown" click 409 188
typed Ann
# One Return, waited for: a second one sent by a retry on a slow machine would reach the
# betting screen as the player's first key and start the clock the check below watches.
mark
press Return
wait_log "Screen: betting" 20 || until_logged "Screen: betting" press Return
sleep 1

# A minute of reading the first card, no click, no key: the clock waits for the player.
mark
sleep 60
shot first-card-after-a-minute
if logged "Screen: race"; then
    echo "$check: the first card's clock ran out while the player read it"
    tail -20 "$log"
    exit 1
fi

# $100 on number 4 to show (paid for the first three). A lost click on "Show" is answered with
# "Bet Type" and the dialog stays open; a lost key leaves another amount, which is tried again.
until_logged "PLACE_BET(_BOOK)?_DIALOG: shown" click 160 342
sleep 0.5
shot bet-dialog-open
# The window's close over the dialog asks; No keeps the dialog and the game.
mark
"$work/close_window" Stridemark
wait_log "Message box: Quit: shown" 5 || { echo "$check: closing over the bet dialog asked nothing"; tail "$log"; exit 1; }
sleep 0.5
shot quit-over-bet-dialog
until_logged "Message box: Quit: closed with 7" press Escape
sleep 0.3
if logged "PLACE_BET(_BOOK)?_DIALOG: closed"; then
    echo "$check: answering No to the quit question closed the bet dialog"
    exit 1
fi
bet_placed() {
    logged '^Bet: Ann \$100 on #4 to SHOW' && return 0
    if logged "Bet Type: shown|Amount Error: shown"; then
        press Return
        sleep 0.3
    fi
    logged "PLACE_BET(_BOOK)?_DIALOG: closed" && { click 160 342; sleep 0.5; }
    radio 2
    sleep 0.2
    shot bet-dialog
    stake 100
}
until_logged '^Bet: Ann \$100 on #4 to SHOW' bet_placed
wait_log "PLACE_BET(_BOOK)?_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5
shot betting
bet=$(grep '^Bet: Ann ' "$log" | tail -1)

# A $2 exacta box through the bet slip, on the first pair of horses the book prices both ways
# ("Not offered" moves on to the next pair). The box's click is seen in the log; the stake
# stays the slip's $2 should its click be lost.
until_logged "Screen: bet slip" click 715 191
until_logged "Bet slip: box on" click 620 276
click 496 241
for pair in "1 2" "3 4" "5 6" "7 8" "9 10" "1 3" "2 4" "5 7" "6 8"; do
    set -- $pair
    click 705 390
    sleep 0.2
    click 176 $((208 + 28 * ($1 - 1)))
    click 176 $((208 + 28 * ($2 - 1)))
    sleep 0.2
    mark
    click 545 390
    wait_log "^Exotic: Ann EX box|^Bet slip refused" 3 || true
    logged "^Exotic: Ann EX box" && break
done
grep -q "^Exotic: Ann EX box" "$log" || { echo "$check: no exacta box was placed"; tail "$log"; exit 1; }
sleep 0.3
shot bet-slip

# $2 daily doubles through the slip on this race's seven likeliest winners by the book (the
# slip holds eight exotic tickets), each with the first horse of race 2's card the books price
# with it: one of them all but surely reaches its second leg, which the race after the
# Continue settles.
likeliest=$(grep "^Bet slip: race 1, the book's likeliest winners" "$log" | tail -1 |
    awk '{ for (i = NF - 9; i <= NF - 3; ++i) printf "%s ", $i }')
until_logged "Bet slip: Daily double" click 721 138
sleep 0.3
shot bet-slip-daily-double-empty
for a in $likeliest; do
    for b in 1 2 3 4 5 6 7 8 9 10; do
        click 705 390
        sleep 0.2
        click 174 $((229 + 26 * (a - 1)))
        click 324 $((229 + 26 * (b - 1)))
        sleep 0.2
        mark
        click 545 390
        wait_log "^Exotic: Ann DD|^Bet slip refused" 3 || true
        logged "^Exotic: Ann DD" && break
    done
done
placedDoubles=$(grep "^Exotic: Ann DD" "$log" || true)
doubles=$(grep -c "^Exotic: Ann DD" "$log" || true)
[ "$doubles" -ge 1 ] || { echo "$check: no daily double was placed"; tail "$log"; exit 1; }
echo "$check: $doubles daily doubles placed"
sleep 0.3
shot bet-slip-daily-double
until_logged "Screen: betting" click 712 87
sleep 0.3
shot betting-exotics

# The form panel of number 2, from a right click on its row; Escape closes it.
until_logged "Panel: form" rightclick 300 286
sleep 0.5
shot form-panel
until_logged "Panel: closed" press Escape

# Sim Mode runs the post time three times as fast. (Should its one click be lost, the race
# only starts later.)
until_logged "Screen: options" click 58 262
sleep 0.3
click 202 352
sleep 0.5
shot options
until_logged "Screen: betting" click 560 553

until_logged "Screen: race" click 727 555
sleep 0.5
shot post-parade
# "Start the race": the gate opens at once, the bet stands.
until_logged "Post parade: the race started by the player" click 400 546
mark
wait_log "Screen: results" 200 || { echo "$check: the race did not end"; tail "$log"; exit 1; }
sleep 1.5
shot results

# The Replay, fast-forwarded, ends back on these results.
until_logged "Replay of the last race" click 488 540
sleep 1
press f
sleep 0.5
shot replay
mark
wait_log "Screen: results" 120 || { echo "$check: the replay did not end"; tail "$log"; exit 1; }
sleep 1
until_logged "settled: " click 411 539
settled=$(grep "settled: " "$log" | tail -1)
exotic=$(grep "^Exotic: Ann EX box" "$log" | tail -1)
finish=$(grep "^Exotic finish: " "$log" | tail -1)
exoticPaid=$(grep "^Exotic settled: Ann " "$log" | tail -1)
echo "$check: $bet"
echo "$check: $settled"
echo "$check: $exotic"
echo "$check: $finish"
echo "$check: $exoticPaid"

# The exacta box against the rules: each of its two orders pays $2 + $2 x its price when its
# horses finished first and second in that order, cut to whole dollars (a dead heat in the
# first two shares the pool: its figure is the game's, checked in the headless tests).
exoticVerdict=$(printf '%s\n%s\n%s\n' "$exotic" "$finish" "$exoticPaid" | awk '
    NR == 1 { split($5, h, "-"); total = substr($6, 2); p[1] = $11; sub(/\)/, "", $12); p[2] = $12 }
    NR == 2 { for (i = 1; i <= 10; ++i) place[i] = $(i + 3) }
    NR == 3 { got = substr($NF, 2) }
    END {
        lo = h[1] < h[2] ? h[1] : h[2]; hi = h[1] < h[2] ? h[2] : h[1]
        tie = 0
        for (i = 1; i <= 10; ++i) for (j = i + 1; j <= 10; ++j)
            if (place[i] == place[j] && place[i] >= 1 && place[i] <= 3) tie = 1
        want = 0
        if (place[lo] == 1 && place[hi] == 2) want = 2 + int(2 * p[1] / 100)
        if (place[hi] == 1 && place[lo] == 2) want = 2 + int(2 * p[2] / 100)
        if (tie) want = got
        printf "%s exacta box %d-%d ($%d) at %s/%s: expected $%d, the game pays $%d%s\n",
            want == got ? "ok" : "WRONG", lo, hi, total, p[1], p[2], want, got,
            tie ? " (a dead heat)" : ""
        print total > "/dev/stderr"
    }' 2>"$work/exotic_total")
echo "$check: $exoticVerdict"
case "$exoticVerdict" in ok*) ;; *) exit 1 ;; esac
exoticTotal=$(( $(cat "$work/exotic_total") + 2 * doubles ))
exoticBack=$(echo "$exoticPaid" | awk '{ print substr($NF, 2) }')
# A double pays nothing on its first leg; those whose horse won race 1 go on to race 2.
firstLegs=$(grep -c "^Exotic first leg: Ann DD .* won" "$log" || true)
echo "$check: $firstLegs of $doubles daily doubles won their first leg"
firstFinish=$finish

result=$(printf '%s\n%s\n' "$bet" "$settled" | verdict 1000 "$exoticTotal" "$exoticBack")
echo "$check: $result"
case "$result" in ok*) ;; *) exit 1 ;; esac
case "$settled" in
"Race 1 of 1/1/2002 settled"*) ;;
*) echo "$check: the bet was not on race 1"; exit 1 ;;
esac

colours=$(convert "$work/results.png" -format %k info:)
[ "$colours" -gt 200 ] || { echo "$check: the results screen is nearly blank"; exit 1; }
money=$(echo "$settled" | sed 's/.*; Ann \$\([0-9]*\) credited.*/\1/')
wait_log "Screen: betting" 10 || true
sleep 1

# Race 2. $300 to win on #4.
mark
win_placed() {
    logged '^Bet: Ann \$300 on #4 to WIN' && return 0
    if logged "Bet Type: shown|Amount Error: shown"; then
        press Return
        sleep 0.3
    fi
    logged "PLACE_BET(_BOOK)?_DIALOG: shown" && ! logged "PLACE_BET(_BOOK)?_DIALOG: closed" ||
        { click 160 342; sleep 0.5; }
    radio 0
    sleep 0.2
    stake 300
}
until_logged '^Bet: Ann \$300 on #4 to WIN' win_placed
wait_log "PLACE_BET(_BOOK)?_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5

# A stake of 0 on #1 is refused with the rule, nothing is placed, and the dialog stays open
# for $2 to show.
until_logged "PLACE_BET(_BOOK)?_DIALOG: shown" click 160 258
sleep 0.5
radio 2
sleep 0.2
mark
stake 0
wait_log "Message box: Amount Error: shown" 5 || { echo "$check: a stake of 0 was not refused"; exit 1; }
sleep 0.3
shot refused-stake
grep -q '^Bet: Ann \$0 ' "$log" && { echo "$check: a stake of 0 was placed"; exit 1; }
press Return
wait_log "Message box: Amount Error: closed" 5 || { echo "$check: the refusal stayed"; exit 1; }
sleep 0.3
logged "PLACE_BET(_BOOK)?_DIALOG: closed" && { echo "$check: the refusal closed the dialog"; exit 1; }
show_placed() {
    logged '^Bet: Ann \$2 on #1 to SHOW' && return 0
    logged "Amount Error: shown" && { press Return; sleep 0.3; }
    logged "PLACE_BET(_BOOK)?_DIALOG: closed" && { click 160 258; sleep 0.5; radio 2; }
    stake 2
}
until_logged '^Bet: Ann \$2 on #1 to SHOW' show_placed
wait_log "PLACE_BET(_BOOK)?_DIALOG: closed" 5 || { echo "$check: the bet dialog stayed open"; exit 1; }
sleep 0.5
shot two-tickets
bets=$(grep "^Bet: Ann " "$log" | tail -2)
echo "$check: $bets" | tr '\n' ' '
echo

# Out to the track and the gate opened; then the game is killed, nothing saved at its end.
until_logged "Screen: race" click 727 555
sleep 0.5
until_logged "Gate open: race 2" click 400 546
sleep 2
shot race-running
kill -9 "$game"
wait "$game" 2>/dev/null || true

# Continue: the race run to its results, its tickets settled as they are left.
start_game "$build"
until_logged "Saved game continued" click 47 260
wait_log "Screen: results" 10 || { echo "$check: Continue did not run the race"; tail "$log"; exit 1; }
grep -q "Race 2 run to its end from its gate" "$log" || { echo "$check: race 2 not run"; exit 1; }
sleep 1.5
shot continued-results
until_logged "settled: " click 411 539
settled=$(grep "settled: " "$log" | tail -1)
echo "$check: $settled"

# The doubles settled on race 2 against the rules: the price they were taken at, by the share
# of each leg's win (1/k for k level for the lead), on a $2 stake, the stake back with it.
doublesBack=0
if [ "$firstLegs" -gt 0 ]; then
    secondFinish=$(grep "^Exotic finish: " "$log" | tail -1)
    # The game was started again since the doubles were placed: their lines are the last log's.
    doubleVerdict=$( (echo "$placedDoubles"; echo "$firstFinish"; echo "$secondFinish"
                      grep "^Exotic settled: Ann DD" "$log" || true) | awk -v legs="$firstLegs" '
        /^Exotic: Ann DD/ { sub(/\)/, "", $NF); price[$4] = $NF }
        /^Exotic finish: / { f++; for (i = 1; i <= 10; ++i) place[f, i] = $(i + 3) }
        /^Exotic settled: Ann DD/ {
            key = $5; got = substr($NF, 2); split($5, h, "-")
            k1 = 0; k2 = 0
            for (i = 1; i <= 10; ++i) {
                if (place[1, i] == place[1, h[1]]) k1++
                if (place[2, i] == place[2, h[2]]) k2++
            }
            want = 0
            if (place[1, h[1]] <= k1 && place[2, h[2]] <= k2)
                want = 2 + int(2 * price[key] / (100 * k1 * k2) + 1e-9)
            bad += want != got
            total += got
            n++
            printf "DD %s at %s: expected $%d, the game pays $%d; ", $5, price[key], want, got
        }
        END {
            printf "%d settled on race 2: %s\n", n, bad || n != legs ? "WRONG" : "ok"
            print total > "/dev/stderr"
        }' 2>"$work/doubles_back")
    echo "$check: daily doubles: $doubleVerdict"
    case "$doubleVerdict" in *ok) ;; *) exit 1 ;; esac
    doublesBack=$(cat "$work/doubles_back")
fi
result=$(printf '%s\n%s\n' "$bets" "$settled" | verdict "$money" 0 "$doublesBack")
echo "$check: two tickets after Continue: $result"
case "$result" in ok*) ;; *) exit 1 ;; esac

# The close asks now that a game is under way; Enter is Yes, and the game ends saved.
mark
"$work/close_window" Stridemark
wait_log "Message box: Quit: shown" 5 || { echo "$check: closing the window asked nothing"; exit 1; }
sleep 0.5
shot quit-question
press Return
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    echo "$check: the game did not quit on Yes"
    exit 1
fi
wait "$game" || { echo "$check: the game exited with an error"; cat "$work/out.txt"; exit 1; }
[ -f "$work/data/stridemark/game.sav" ] || { echo "$check: no game.sav after the quit"; exit 1; }
echo "$check: passed in $(($(date +%s) - started)) s"
