#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine, checks the formatting, builds everything with warnings
# as errors and runs every test. Fails if the run changed any tracked file.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh

unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -c 'warning:' || true)
if [ "$unformatted" != "0" ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep 'warning:' | head -20
    echo "clang-format: $unformatted places need formatting (run clang-format -i on them)"
    exit 1
fi

# STRIDEMARK_JOBS caps the parallel jobs on a machine shared with others (all cores otherwise).
jobs=${STRIDEMARK_JOBS:-$(nproc)}
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRIDEMARK_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300
# Once more in one process and a shuffled order: a test that leans on what another left behind
# fails here.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    build-test/tests/stridemark_tests --gtest_shuffle --gtest_random_seed=1 --gtest_brief=1

# The real window under Xvfb: the game itself, then its modal windows used as a player would.
# STRIDEMARK_DISPLAY (":N") picks the X display these checks use.
tests/e2e/run.sh build-test
# xdotool's timing on a busy machine can still lose an event now and then: one more try, said
# out loud, before calling it a failure.
sh tests/e2e/modal_check.sh build-test ||
    { echo "modal_check: failed once; trying again"; sh tests/e2e/modal_check.sh build-test; }

# A race day in the real window: a bet typed into the dialog, the whole race (a minute and a
# half of it), and the money of the settled race against the payout rules.
sh tests/e2e/race_check.sh build-test

# Installed like a Linux game: from this clean build into a temporary prefix, moved, started.
sh tests/e2e/install_check.sh build-test

# As a Debian package: built by CPack, its menu entry and metainfo validated, installed with apt,
# started to its title under Xvfb and purged without a file left (needs root or sudo).
sh tests/e2e/package_check.sh build-test

# The same tests, the real window and a short soak once more under the address,
# undefined-behaviour and leak sanitizers (about three minutes of build on eight cores, a minute
# of tests and soak).
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRIDEMARK_WERROR=ON \
    -DSTRIDEMARK_SANITIZE=ON -DSTRIDEMARK_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 600
tests/e2e/run.sh build-sanitize
# Two race days of the soak there: an owner game of three played through the real screens,
# closed and continued once, every race checked (about 40 seconds; tools/soak.sh DAYS for more).
build-sanitize/tools/soak 2 --restart-every 1

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    git status --short --untracked-files=no
    echo "The test run changed tracked files."
    exit 1
fi
