# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the checks that drive the real game under Xvfb: the X server, the game in its
# window, the pointer and keys in the game's own 800 x 600 pixels, and waiting on the game's log
# for what it did (xdotool can lose an event on a busy machine, so every step that matters is
# repeated until the log shows it arrived). Sourced, not run; needs $work (a scratch folder)
# and $check (the check's name, for its messages).

# These checks open the game's real window: a dummy video driver left in the environment by a
# headless test run would start the game with no window at all.
unset SDL_VIDEODRIVER

# Starts Xvfb on STRIDEMARK_DISPLAY (":N"), or on a display picked from `base` and the pid.
start_xvfb() { # base
    display=${STRIDEMARK_DISPLAY:-:$(($1 + $$ % 50))}
    # A server just stopped on the same display (an earlier check) must be gone before ours.
    for _ in $(seq 50); do [ -e "/tmp/.X${display#:}-lock" ] || break; sleep 0.1; done
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY="$display"
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# Waits for the visible window titled Stridemark; false when none comes within 15 s.
find_window() {
    window=
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name '^Stridemark$' 2>/dev/null | head -1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts the game with its game folder in $work/data and waits for its window.
start_game() { # build
    export XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
    log="$work/data/stridemark/buglog.txt"
    seen=1
    "$1/stridemark" >"$work/out.txt" 2>&1 &
    game=$!
    wait_log "Done with Game_Init" 20 || { echo "$check: the game did not start"; exit 1; }
    find_window || { echo "$check: no game window"; exit 1; }
    # No window manager hands out the keyboard: give it to the game.
    xdotool windowfocus "$window"
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    scale=$(echo "$width" | awk '{ printf "%.4f", $1 / 800 }')
    mark
}

# The log from here on is what wait_log looks at.
mark() { seen=$(($(wc -l <"$log") + 1)); }
# True once a line of the log written since the mark matches the pattern (grep -E).
logged() { tail -n +"$seen" "$log" | grep -Eq "$1"; }
wait_log() { # pattern seconds
    for _ in $(seq $(($2 * 10))); do
        [ -f "$log" ] && logged "$1" && return 0
        sleep 0.1
    done
    return 1
}

at() { echo "$1 $2" | awk -v s="$scale" '{ printf "%d %d", $1 * s + 0.5, $2 * s + 0.5 }'; }
click() { # x y (game pixels)
    xdotool mousemove --window "$window" $(at "$1" "$2")
    sleep 0.1
    xdotool click 1
}
press() { xdotool key "$@"; }
typed() { xdotool type --delay 40 "$1"; }

# Does the action until the log shows the pattern, a few seconds a try.
until_logged() { # pattern action...
    pattern=$1
    shift
    mark
    for _ in 1 2 3 4 5 6; do
        "$@"
        wait_log "$pattern" 3 && return 0
    done
    echo "$check: \"$pattern\" never came after: $*"
    tail -20 "$log"
    exit 1
}

shot() { # name
    import -window "$window" "$work/$1.png"
    [ -n "${shots:-}" ] && cp "$work/$1.png" "$shots/$check-$1.png"
    return 0
}

# Asks the window to close as a window manager's close button does, and waits for the game
# to end; fails when it does not, or ends with an error.
close_game() { # close_window program
    "$1" Stridemark
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game" 2>/dev/null; then
        echo "$check: the game did not quit on the close button"
        kill "$game"
        exit 1
    fi
    wait "$game" || { echo "$check: the game exited with an error"; cat "$work/out.txt"; exit 1; }
}
