#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real window under Xvfb: it starts, logs its start-up, draws its title
# screen, answers the pointer and quits cleanly on the window's close button.
# Usage: tests/e2e/run.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11

check=e2e
. "$here/window.sh"
start_xvfb 90

export XDG_DATA_HOME="$work/data" XDG_PICTURES_DIR="$work/pictures" SDL_AUDIODRIVER=dummy
"$build/stridemark" >"$work/out.txt" 2>&1 &
game=$!
log="$work/data/stridemark/buglog.txt"
for _ in $(seq 100); do grep -q "Done with Game_Init" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Done with Game_Init" "$log" || { echo "e2e: the game did not finish starting"; cat "$log"; exit 1; }
sleep 2 # let the title banner slide in

# F12 with the keyboard given to the game's window (no window manager hands it out, and a key
# sent before the window has it goes nowhere); the file is the event: a loaded machine may take
# its time writing it.
f12() { # file
    xdotool windowfocus "$(xdotool search --name '^Stridemark$' | head -1)" 2>/dev/null || true
    xdotool key F12
    for _ in $(seq 100); do [ -f "$1" ] && return 0; sleep 0.1; done
    return 1
}
shot="$work/pictures/Stridemark/screenshot0001.png"
f12 "$shot" || { echo "e2e: F12 wrote no screenshot"; exit 1; }
import -window root "$work/title.png"
if [ -n "$shots" ]; then
    cp "$work/title.png" "$shots/e2e-window.png"
    cp "$shot" "$shots/e2e-title.png"
fi
colours=$(convert "$work/title.png" -format %k info:)
[ "$colours" -gt 50 ] || { echo "e2e: the title screen is nearly blank ($colours colours)"; exit 1; }

# Alt+Enter there and back: full screen is refused without a window manager, and the picture
# in the window must still be the whole back buffer, with the pointer landing where it points.
for _ in 1 2; do xdotool key alt+Return; sleep 1; done
xdotool mousemove --window "$(xdotool search --name Stridemark | head -1)" 47 210
sleep 0.5
shot2="$work/pictures/Stridemark/screenshot0002.png"
f12 "$shot2" || { echo "e2e: F12 wrote no second screenshot"; exit 1; }
import -window "$(xdotool search --name Stridemark | head -1)" "$work/window.png"
# The window shows F12's note along its bottom; the screenshot itself is the game's picture.
note=$(convert "$work/window.png" -gravity South -crop 100%x4%+0+0 +repage -format "%[fx:int(255*mean)]" info:)
shotnote=$(convert "$shot2" -gravity South -crop 100%x4%+0+0 +repage -format "%[fx:int(255*mean)]" info:)
[ "$note" != "$shotnote" ] || { echo "e2e: F12 showed no note of where the screenshot went"; exit 1; }
grep -q "Screenshot saved: $work/pictures/Stridemark/screenshot0002.png" "$log" ||
    { echo "e2e: the log does not say where the screenshot went"; exit 1; }
convert "$work/window.png" -gravity North -crop 100%x96%+0+0 +repage "$work/window-top.png"
convert "$shot2" -gravity North -crop 100%x96%+0+0 +repage "$work/shot2-top.png"
differ=$(compare -metric AE -fuzz 8% "$work/window-top.png" "$work/shot2-top.png" null: 2>&1 || true)
[ "${differ%%.*}" -lt 4800 ] 2>/dev/null ||
    { echo "e2e: after Alt+Enter the window does not show the picture ($differ pixels differ)"; exit 1; }
red=$(convert "$shot2" -format "%[fx:int(255*p{20,205}.r)]" info:)
[ "$red" -gt 200 ] || { echo "e2e: after Alt+Enter the pointer misses the New Game button"; exit 1; }

# A pop-up menu drawn over the title and dismissed: the window shows the title again, though
# the title's own picture has not changed since before the menu came.
xdotool click 1
sleep 1
import -window "$(xdotool search --name Stridemark | head -1)" "$work/menu.png"
xdotool key Escape
sleep 1
shot3="$work/pictures/Stridemark/screenshot0003.png"
f12 "$shot3" || { echo "e2e: F12 wrote no third screenshot"; exit 1; }
import -window "$(xdotool search --name Stridemark | head -1)" "$work/after-menu.png"
[ -n "$shots" ] && cp "$work/menu.png" "$shots/e2e-menu.png" &&
    cp "$work/after-menu.png" "$shots/e2e-after-menu.png"
over=$(compare -metric AE -fuzz 8% "$work/menu.png" "$shot3" null: 2>&1 || true)
[ "${over%%.*}" -ge 4800 ] 2>/dev/null ||
    { echo "e2e: no menu showed over the title ($over pixels differ)"; exit 1; }
convert "$work/after-menu.png" -gravity North -crop 100%x96%+0+0 +repage "$work/after-menu-top.png"
convert "$shot3" -gravity North -crop 100%x96%+0+0 +repage "$work/shot3-top.png"
differ=$(compare -metric AE -fuzz 8% "$work/after-menu-top.png" "$work/shot3-top.png" null: 2>&1 || true)
[ "${differ%%.*}" -lt 4800 ] 2>/dev/null ||
    { echo "e2e: after the menu closed the window does not show the title ($differ pixels differ)"; exit 1; }

# A second game on the same folder says so over a window of its own and writes nothing there.
cp "$log" "$work/log-before.txt"
"$build/stridemark" >"$work/second.txt" 2>&1 &
second=$!
for _ in $(seq 100); do grep -q "Message box: Stridemark: shown" "$work/second.txt" && break; sleep 0.1; done
grep -q "Stridemark is already running with this game folder." "$work/second.txt" ||
    { echo "e2e: a second game on the folder did not say it is in use"; cat "$work/second.txt"; exit 1; }
kill $second 2>/dev/null || true
wait $second 2>/dev/null || true
cmp -s "$log" "$work/log-before.txt" ||
    { echo "e2e: the second game wrote into the first one's log"; exit 1; }

"$work/close_window" Stridemark
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then
    echo "e2e: the game did not quit on the close button"; kill $game; exit 1
fi
wait $game || { echo "e2e: the game exited with an error"; cat "$work/out.txt"; exit 1; }
for line in "Opening BugLog" "Starting Buglog..." "Initializing DirectDraw" \
    "Initializing DirectDraw -- success" "Attaching DirectDraw Clipper" \
    "Attaching DirectDraw Clipper -- success" "Done with InitiateGame" "Total surfaces released: "; do
    grep -q "^$line" "$log" || { echo "e2e: the log lacks \"$line\""; cat "$log"; exit 1; }
done
echo "e2e: 1 passed, 0 failed"
