#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game installed as a Linux game: `cmake --install` into a temporary prefix puts the binary
# in games/, its assets, the menu entry that starts it, the icons and the manual page in place; the prefix, moved elsewhere, starts under
# Xvfb with its own assets and its game folder in $XDG_DATA_HOME/stridemark; and with an
# image the menus need taken away, it says so once and exits with status 1.
# Usage: tests/e2e/install_check.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
game=
trap 'kill $game 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "install_check: $*"; exit 1; }
# The installed game opens its real window: a dummy video driver left in the environment by a
# headless test run would start it with none.
unset SDL_VIDEODRIVER

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in games/stridemark share/stridemark/images/sprites.bmp share/stridemark/sounds/cash.wav \
    share/stridemark/horses/180.txt share/stridemark/icon.bmp \
    share/applications/stridemark.desktop share/icons/hicolor/64x64/apps/stridemark.png \
    share/icons/hicolor/scalable/apps/stridemark.svg share/man/man6/stridemark.6.gz; do
    [ -e "$work/prefix/$f" ] || fail "the install lacks $f"
done
grep -qx "Exec=$work/prefix/games/stridemark" "$work/prefix/share/applications/stridemark.desktop" ||
    fail "the menu entry does not start the installed $work/prefix/games/stridemark"
grep -q '^Icon=stridemark$' "$work/prefix/share/applications/stridemark.desktop" ||
    fail "the menu entry names no icon"
# Assets are found beside the binary, not where the build put them.
mv "$work/prefix" "$work/moved"
prefix="$work/moved"

cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
display=${STRIDEMARK_DISPLAY:-:$((60 + $$ % 30))}
# A server just stopped on the same display (an earlier check) must be gone before ours starts.
for _ in $(seq 50); do [ -e "/tmp/.X${display#:}-lock" ] || break; sleep 0.1; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
log="$work/data/stridemark/buglog.txt"

"$prefix/games/stridemark" >"$work/out.txt" 2>&1 &
game=$!
for _ in $(seq 100); do grep -q "Done with Game_Init" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Done with Game_Init" "$log" 2>/dev/null || { cat "$work/out.txt"; fail "the installed game did not start"; }
grep -q "assets from $prefix/share/stridemark\$" "$log" ||
    { grep "assets from" "$log"; fail "the installed game did not take its assets from $prefix"; }
[ -f "$work/data/stridemark/horses/1.txt" ] || fail "no horse pool in \$XDG_DATA_HOME/stridemark"
"$work/close_window" Stridemark
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
wait $game || fail "the installed game exited with an error"
game=

# Without the buttons' sheet: one message naming the folder searched, then exit status 1.
rm "$prefix/share/stridemark/images/sprites.bmp"
"$prefix/games/stridemark" >"$work/out.txt" 2>&1 &
game=$!
for _ in $(seq 100); do grep -q "Unable to load image" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Unable to load image $prefix/share/stridemark/images/sprites.bmp" "$log" ||
    fail "the log does not say which image failed where"
sleep 1
[ -n "$shots" ] && import -window root "$shots/install-missing-sheet.png"
xdotool key Return
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
status=0
wait $game || status=$?
game=
[ "$status" = 1 ] || fail "a game without its buttons' sheet exited with $status, not 1"
echo "install_check: passed"
