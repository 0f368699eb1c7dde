#!/bin/sh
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

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRIDEMARK_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300
# Once more in one process and a shuffled order: a test that leans on what another left behind
# fails here.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    build-test/tests/stridemark_tests --gtest_shuffle --gtest_random_seed=1 --gtest_brief=1

# The real window under Xvfb: the game itself, then its modal windows used as a player would.
tests/e2e/run.sh build-test
# xdotool's timing on a busy machine can still lose an event now and then: one more try, said
# out loud, before calling it a failure.
sh tests/e2e/modal_check.sh build-test ||
    { echo "modal_check: failed once; trying again"; sh tests/e2e/modal_check.sh build-test; }

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    git status --short --untracked-files=no
    echo "The test run changed tracked files."
    exit 1
fi
