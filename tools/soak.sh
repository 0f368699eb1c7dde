#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The long soak: DAYS race days of an owner game played headless through the real game, every
# race checked (tools/soak.cpp). Builds the soak first; with STRIDEMARK_SANITIZE=1 in the
# address, undefined-behaviour and leak sanitizer build (build-sanitize).
# Usage: tools/soak.sh DAYS [--seed N] [--players 1..4] [--restart-every DAYS] [--keep]
# STRIDEMARK_JOBS caps the build's parallel jobs (all cores otherwise).
set -eu
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
    echo "usage: tools/soak.sh DAYS [--seed N] [--players 1..4] [--restart-every DAYS] [--keep]" >&2
    exit 2
fi
jobs=${STRIDEMARK_JOBS:-$(nproc)}
if [ "${STRIDEMARK_SANITIZE:-0}" = 1 ]; then
    build=build-sanitize
    flags="-DSTRIDEMARK_SANITIZE=ON -DSTRIDEMARK_BENCH=OFF"
else
    build=build
    flags=
fi
# shellcheck disable=SC2086 # the flags are separate words
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
cmake --build "$build" -j"$jobs" --target soak >/dev/null
exec "$build/tools/soak" "$@"
