#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a Debian package: CPack builds the .deb from a build, its control file declares
# what the game needs, lintian finds no error or warning in it, its menu entry and AppStream
# metainfo pass their validators (pedantic notes included); apt installs it (as root: this
# touches the system), the game starts from its menu entry under Xvfb to its title with the
# assets of /usr/share/stridemark, quits on the close button, and apt purges it leaving none of
# its files behind.
# Usage: tests/e2e/package_check.sh BUILD_DIR [SCREENSHOT_DIR]
set -eu
build=$(cd "$1" && pwd)
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
xvfb=
game=
installed=
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo -n"
apt() { DEBIAN_FRONTEND=noninteractive $as_root apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
cleanup() {
    kill $game 2>/dev/null || true
    kill $xvfb 2>/dev/null || true
    # A failed check must not leave the game installed on the machine.
    [ -n "$installed" ] && apt purge stridemark >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package_check: $*"; exit 1; }

# ---- The licence ----
# Every source file says its licence near its top, in the form tools read.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source_dir" ls-files | grep -E '\.(cpp|h|c|py|sh|cmake)$|(^|/)CMakeLists\.txt$|^\.ci/' |
        while read -r f; do
            head -n 3 "$source_dir/$f" | grep -q 'SPDX-License-Identifier: ' || echo "$f"
        done >"$work/unlicensed.txt"
    [ ! -s "$work/unlicensed.txt" ] ||
        { cat "$work/unlicensed.txt"; fail "these source files name no licence (SPDX-License-Identifier)"; }
fi
grep -q 'GNU GENERAL PUBLIC LICENSE' "$source_dir/COPYING" || fail "COPYING is not the GPL"

# ---- The package ----
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.txt" 2>&1) ||
    { cat "$work/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/stridemark_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no stridemark_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fontconfig fonts-liberation2 \
    fonts-comic-neue libenet7; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" ||
        fail "the package does not depend on $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
# dpkg reads each part of a version as a number, so 1.06 would be 1.6: no part may start with 0.
version=$(dpkg-deb -f "$deb" Version)
echo "$version" | grep -qE '(^|[.])0[0-9]' && fail "dpkg reads version $version as another"
# The long description is wrapped for an 80-column terminal.
dpkg-deb -f "$deb" Description | awk 'length > 80 { exit 1 }' ||
    fail "the description has lines longer than 80 columns"
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt"
    fail "lintian reports errors or warnings"
fi

dpkg-deb -x "$deb" "$work/root"
# No placeholder address: not in the control file (maintainer, home page), nor in any file.
{ dpkg-deb -f "$deb"; grep -rIl . "$work/root" | xargs cat; } | grep -qiE 'example\.(org|com|net)' &&
    fail "a placeholder example.org address is left in the package"
for f in usr/games/stridemark usr/share/stridemark/images/sprites.bmp \
    usr/share/stridemark/sounds/cash.wav usr/share/stridemark/horses/180.txt \
    usr/share/stridemark/icon.bmp usr/share/applications/stridemark.desktop \
    usr/share/icons/hicolor/48x48/apps/stridemark.png \
    usr/share/icons/hicolor/64x64/apps/stridemark.png \
    usr/share/icons/hicolor/128x128/apps/stridemark.png \
    usr/share/icons/hicolor/256x256/apps/stridemark.png \
    usr/share/icons/hicolor/scalable/apps/stridemark.svg \
    usr/share/man/man6/stridemark.6.gz usr/share/doc/stridemark/copyright \
    usr/share/doc/stridemark/changelog.gz; do
    [ -e "$work/root/$f" ] || fail "the package lacks /$f"
done
# Each icon is the size its folder says.
for size in 48 64 128 256; do
    got=$(identify -format %wx%h "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/stridemark.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
[ ! -e "$work/root/usr/bin" ] || fail "the package puts files in /usr/bin; games go in /usr/games"
man --warnings -l "$work/root/usr/share/man/man6/stridemark.6.gz" 2>&1 >/dev/null | grep . &&
    fail "the manual page has mistakes"
metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
[ -n "$metainfo" ] || fail "the package has no AppStream metainfo"

desktop-file-validate "$work/root/usr/share/applications/stridemark.desktop" ||
    fail "desktop-file-validate refuses the menu entry"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "appstreamcli refuses the metainfo"; }
if grep -q '^[EWIP]:' "$work/appstream.txt"; then
    cat "$work/appstream.txt"
    fail "appstreamcli has remarks on the metainfo"
fi
[ "$(basename "$metainfo")" = "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo").metainfo.xml" ] ||
    fail "the metainfo file is not named after its id"
grep -q '<project_license>GPL-3.0-or-later' "$metainfo" || fail "the metainfo names no licence"
# The screenshots are served from the release's docs/: each must be there.
for image in $(sed -n 's|.*<image>.*/docs/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "$source_dir/docs/$image" ] || fail "the metainfo shows docs/$image, which is not there"
done
grep -q '<image>' "$metainfo" || fail "the metainfo shows no screenshot"

# ---- Installed by apt ----
if [ -n "$as_root" ] && ! sudo -n true 2>/dev/null; then
    fail "installing the package needs root (or sudo without a password)"
fi
# One check at a time may own the system's copy of the game.
exec 9>/tmp/stridemark-package-check.lock
flock 9
if dpkg-query -W -f='${Status}' stridemark 2>/dev/null | grep -q "install ok installed"; then
    fail "a stridemark package is already installed; remove it first"
fi
if [ -e /usr/games/stridemark ] || [ -e /usr/share/stridemark ]; then
    fail "/usr/games/stridemark or /usr/share/stridemark exists outside any package"
fi
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' >"$work/files.txt"
installed=1
apt install "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt could not install $deb"; }
[ -x /usr/games/stridemark ] || fail "apt did not install /usr/games/stridemark"
/usr/games/stridemark --version | grep -q "^Stridemark $version\$" ||
    fail "the installed game does not say it is version $version"

check=package_check
. "$here/window.sh"
start_xvfb 20
cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11
# Started as a desktop starts it: the command of the installed menu entry.
entry=/usr/share/applications/stridemark.desktop
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUick]//g')
[ "$command" = /usr/games/stridemark ] || fail "the menu entry starts '$command', not /usr/games/stridemark"
start_game "$(dirname "$command")"
grep -q "assets from /usr/share/stridemark\$" "$log" ||
    { grep "assets from" "$log"; fail "the installed game did not take its assets from /usr/share/stridemark"; }
sleep 2 # the title banner slides in
import -window "$window" "$work/title.png"
[ -n "$shots" ] && cp "$work/title.png" "$shots/package-title.png"
colours=$(convert "$work/title.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "the installed game's title is nearly blank ($colours colours)"
close_game "$work/close_window"
game=

# ---- Removed by apt ----
apt purge stridemark >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt could not remove stridemark"; }
installed=
if dpkg-query -W -f='${Status}' stridemark 2>/dev/null | grep -q "installed"; then
    fail "stridemark is still known to dpkg after the purge"
fi
while read -r f; do
    if [ -e "$f" ]; then fail "$f is left after the purge"; fi
done <"$work/files.txt"
for d in /usr/share/stridemark /usr/share/doc/stridemark /usr/games/stridemark; do
    if [ -e "$d" ]; then fail "$d is left after the purge"; fi
done
echo "package_check: passed ($(basename "$deb"), $(wc -l <"$work/files.txt") files)"
