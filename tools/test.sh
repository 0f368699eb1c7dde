#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine, checks the sources, builds everything with warnings as
# errors and runs every test: the fast suite, then the slow stages. Each stage says when it
# starts and how long it took; a failure names its stage and the command that reruns just what
# failed. Fails if the run changed any tracked file.
#
# Usage: tools/test.sh [--fast]   (--fast: the checks, the build and the fast suite only)
#   STRIDEMARK_JOBS=N      parallel jobs (all the cores this process may use otherwise)
#   STRIDEMARK_DISPLAY=:N  the X display of the real-window checks
#   STRIDEMARK_PACKAGE=require  the package stage may not be skipped (CI)
set -eu
cd "$(dirname "$0")/.."

only_fast=0
[ "${1:-}" = "--fast" ] && only_fast=1
jobs=${STRIDEMARK_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)

# ---- Stages ----
stage_name=""
stage_rerun=""
stage_started=0
run_started=$(date +%s)
timings=""

# stage NAME RERUN: announces a stage; RERUN is what to type to run it again by itself.
stage() {
    stage_done
    stage_name=$1
    stage_rerun=$2
    stage_started=$(date +%s)
    echo "==== test.sh: $stage_name"
}
stage_done() {
    [ -n "$stage_name" ] || return 0
    seconds=$(($(date +%s) - stage_started))
    echo "==== test.sh: $stage_name passed in ${seconds} s"
    timings="$timings$(printf '  %-22s %5d s' "$stage_name" "$seconds")
"
    stage_name=""
}
finish() {
    code=$?
    if [ "$code" -ne 0 ] && [ -n "$stage_name" ]; then
        echo "==== test.sh: FAILED in stage '$stage_name' (exit $code)"
        echo "     rerun it with: $stage_rerun"
    fi
    rm -rf "$work"
    exit "$code"
}
trap finish EXIT

# ctest's lines without the padding it adds for the longest test name.
unpadded() { sed -E 's/ \.{3,} */ ... /; s/^ +//; s/ {2,}/ /g'; }

# run_ctest BUILD_DIR ARGS...: the tests, and on a failure the command for each failed test.
run_ctest() {
    build=$1
    shift
    status=0
    { ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@" || echo $? >"$work/ctest-failed"; } |
        unpadded
    [ -f "$work/ctest-failed" ] || return 0
    rm -f "$work/ctest-failed"
    failed=$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
    names=$(echo "$failed" | sed 's/[][().*+?^$|\\]/\\&/g' | paste -sd'|')
    stage_rerun="ctest --test-dir $build --output-on-failure -R '^($names)\$'"
    return 1
}

# ---- Checks of the sources, before anything is built ----
stage "dependencies" "tools/install-deps.sh"
tools/install-deps.sh

stage "format" "git ls-files '*.cpp' '*.h' | xargs clang-format -i"
unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -c 'warning:' || true)
if [ "$unformatted" != "0" ]; then
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep 'warning:' | head -20
    echo "clang-format: $unformatted places need formatting (run clang-format -i on them)"
    exit 1
fi

# ---- The build and the fast suite ----
stage "build" "cmake --build build-test -j$jobs"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRIDEMARK_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"

stage "fast suite" "ctest --test-dir build-test -L fast --output-on-failure -j$jobs"
run_ctest build-test -L fast

if [ "$only_fast" -eq 1 ]; then
    stage_done
    echo "==== test.sh: the fast suite passed in $(($(date +%s) - run_started)) s"
    printf '%s' "$timings"
    exit 0
fi

# ---- The slow stages ----
stage "slow suite" "ctest --test-dir build-test -L slow --output-on-failure -j$jobs"
run_ctest build-test -L slow

# The fast suite once more, shuffled, in one process a core (GoogleTest's shards): a test that
# leans on what another left behind fails here, and passes when run alone.
shuffle() {
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$1 \
        build-test/tests/stridemark_tests --gtest_shuffle --gtest_random_seed=1 --gtest_brief=1
}
stage "shuffled" "GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=N build-test/tests/stridemark_tests --gtest_shuffle --gtest_random_seed=1 (N the failed shard)"
shard=0
while [ "$shard" -lt "$jobs" ]; do
    { shuffle "$shard" >"$work/shard-$shard.txt" 2>&1 || echo "$shard" >>"$work/shards-failed"; } &
    shard=$((shard + 1))
done
wait
cat "$work"/shard-*.txt
if [ -f "$work/shards-failed" ]; then
    failed_shards=$(paste -sd' ' "$work/shards-failed")
    stage_rerun="GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=N build-test/tests/stridemark_tests --gtest_shuffle --gtest_random_seed=1 (N: $failed_shards)"
    exit 1
fi

# The real window under Xvfb: the game itself, then its modal windows used as a player would.
stage "window" "tests/e2e/run.sh build-test"
tests/e2e/run.sh build-test
stage "modal windows" "sh tests/e2e/modal_check.sh build-test"
# xdotool's timing on a busy machine can still lose an event now and then: one more try, said
# out loud, before calling it a failure.
sh tests/e2e/modal_check.sh build-test ||
    { echo "modal_check: failed once; trying again"; sh tests/e2e/modal_check.sh build-test; }

# A race day in the real window: a bet typed into the dialog, the whole race (a minute and a
# half of it), and the money of the settled race against the payout rules.
stage "race day window" "sh tests/e2e/race_check.sh build-test"
sh tests/e2e/race_check.sh build-test

# Without the mouse: a whole race day by the keys alone, to the End of Day; and the window, the
# volume and the scaling kept over a restart, with a race paused when the window loses focus.
sh tests/e2e/keyboard_day.sh build-test
sh tests/e2e/settings_check.sh build-test

# Installed like a Linux game: from this clean build into a temporary prefix, moved, started.
stage "install" "sh tests/e2e/install_check.sh build-test"
sh tests/e2e/install_check.sh build-test

# As a Debian package: built by CPack, its menu entry and metainfo validated, installed with apt,
# started to its title under Xvfb and purged without a file left. Installing needs root or
# sudo without a password; without them the stage says so and is skipped, except in CI.
stage "package" "sh tests/e2e/package_check.sh build-test"
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    sh tests/e2e/package_check.sh build-test
elif [ "${STRIDEMARK_PACKAGE:-}" = "require" ]; then
    echo "package: cannot install packages here (not root, and sudo asks for a password)"
    exit 1
else
    echo "package: SKIPPED: installing the package with apt needs root or sudo without a" \
        "password, and this user has neither (CI runs this stage as root)"
fi

# The fast suite, the real window and a short soak once more under the address,
# undefined-behaviour and leak sanitizers. The whole games stay out of it: the soak plays them
# there, every screen of an owner game through the real screens.
stage "sanitizers: build" "cmake --build build-sanitize -j$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRIDEMARK_WERROR=ON \
    -DSTRIDEMARK_SANITIZE=ON -DSTRIDEMARK_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs" --target stridemark stridemark_tests modal_demo soak
stage "sanitizers: fast suite" "ctest --test-dir build-sanitize -L fast --output-on-failure -j$jobs"
run_ctest build-sanitize -L fast
stage "sanitizers: window" "tests/e2e/run.sh build-sanitize"
tests/e2e/run.sh build-sanitize
# Two race days of the soak there: an owner game of three played through the real screens,
# closed and continued once, every race checked (tools/soak.sh DAYS for more).
stage "sanitizers: soak" "build-sanitize/tools/soak 2 --restart-every 1"
build-sanitize/tools/soak 2 --restart-every 1

# The online message decoder under libFuzzer for a minute, from no corpus: it reaches every
# message kind within seconds. Only the rules library is built for it (about a minute).
stage "fuzz: online messages" "build-fuzz/tests/fuzz_net_message -max_total_time=60 -seed=1"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTRIDEMARK_FUZZ=ON -DSTRIDEMARK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_net_message
build-fuzz/tests/fuzz_net_message -max_total_time=60 -seed=1 -artifact_prefix=build-fuzz/

stage "tracked files" "git status --short --untracked-files=no"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    git status --short --untracked-files=no
    echo "The test run changed tracked files."
    exit 1
fi
stage_done
echo "==== test.sh: everything passed in $(($(date +%s) - run_started)) s"
printf '%s' "$timings"
