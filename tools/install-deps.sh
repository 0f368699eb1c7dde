#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, playing and testing Stridemark need on Debian 12, asking for root
# through sudo when it is not already root. Installs nothing that is already there.
set -eu
packages="build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig1-dev libimgui-dev \
libenet-dev libgtest-dev libbenchmark-dev zlib1g-dev fonts-liberation2 fonts-comic-neue \
clang-format clang libclang-rt-14-dev xvfb xdotool imagemagick dpkg-dev file appstream \
desktop-file-utils lintian"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing
