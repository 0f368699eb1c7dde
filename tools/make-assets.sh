#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every committed asset: the art, the sounds and the pristine horse pool. Installs
# what the generators need on Debian 12 first. The same seeds give the same files, so a run on
# an unchanged tree leaves git with nothing to commit.
set -eu
cd "$(dirname "$0")/.."
packages="python3 python3-cairo python3-numpy python3-scipy fonts-liberation2 fonts-comic-neue \
sox festival festvox-us-slt-hts htsengine flite"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    as_root=""
    [ "$(id -u)" -eq 0 ] || as_root="sudo"
    $as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing
fi
# Debian's own interpreter: one from elsewhere on PATH may not see Debian's modules.
/usr/bin/python3 tools/art/make_art.py
/usr/bin/python3 tools/sound/make_sounds.py
/usr/bin/python3 tools/horsepool/make_pool.py
git status --short assets src/resources
