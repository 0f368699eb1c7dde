// SPDX-License-Identifier: GPL-3.0-or-later
// Race benchmark: a whole headless race, a race-screen frame drawn headless mid-race, and over
// 10,000 races of cards drawn from the shipped pool, who wins by odds rank and saddle number.
#include "bench_cards.h"

#include "data/game_state.h"
#include "data/settings_block.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/window.h"
#include "race/race.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using bench::Clock;
using bench::drawCard;
using bench::millisSince;
using bench::nextSeed;

// Takes its values by copy, so the caller's list keeps its order, and needs at least one value. An
// even count gives the upper of the two middle values: 2,000 times give values[1000], the 1,001st
// smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The card is drawn once, before the loop, and each seed is taken before the clock starts, so the
// figure holds runWholeRace alone.
void wholeRaces() {
    drawCard();
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        const uint32_t seed = nextSeed();
        const auto start = Clock::now();
        const FinishingOrder order = runWholeRace(runners, seed);
        times.push_back(millisSince(start));
        // Reading the result keeps it in use, so the optimiser has no ground to treat the timed
        // call as dead work.
        if (order.place[0] < 0) {
            std::printf("impossible\n");
        }
    }
    // Stays -1.0 when /proc/loadavg can't be opened or its first number, the one-minute average,
    // can't be read; a printed -1.0 thus means the load is unknown.
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) {
            load = -1.0;
        }
        std::fclose(f);
    }
    std::printf("whole headless race (gate to end), median of %zu: %.3f ms (target < 0.65 ms; "
                "load average %.1f, shared machine)\n",
                times.size(), median(times), load);
}

void screenFrames() {
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        std::printf("race-screen frame: no display\n");
        return;
    }
    useFixedStepClock(true);
    Game_Init();
    useFixedStepClock(true);
    resetFrameLoop();
    settings.treesOn = 1;
    settings.announcerOn = 1;
    drawCard();
    setGameState(STATE_RACE);
    settings.postMinutes = 0;
    settings.postSeconds = 0.0f;
    startRace();
    // These frames are run but not timed: they bring the race from the start to its middle, where
    // the measurement begins.
    while (distanceLeft > 2700.0f) {
        gameFrame();
    }
    std::vector<double> times;
    // Stops early once a frame leaves STATE_RACE, so frames of a later screen don't mix in. The
    // frame that makes the change is still counted, and the printed frame count tells how many
    // were timed.
    for (int i = 0; i < 600 && gameState == STATE_RACE; ++i) {
        const auto start = Clock::now();
        gameFrame();
        times.push_back(millisSince(start));
    }
    std::printf("race-screen frame mid-race, trees on, %zu frames: median %.3f ms, max %.3f ms "
                "(target < 2 ms)\n",
                times.size(), median(times), *std::max_element(times.begin(), times.end()));
    shutdownGame();
    destroyMainWindow();
}

// Adds up each race's win twice, by odds rank and by saddle number. Every race with a winner adds
// 1.0 in total to each table, so dividing by the number of races gives shares of the wins.
void winnersByRank(int races) {
    double byRank[RUNNER_COUNT] = {};
    double bySaddle[RUNNER_COUNT] = {};
    int shortField = 0;
    int photos = 0;
    long steps = 0;
    const auto start = Clock::now();
    for (int n = 0; n < races; ++n) {
        drawCard();
        // Maps rank to runner index, both from 0: odds of 5, 2, 2 in the first three slots sort to
        // 1, 2, 0.
        int order[RUNNER_COUNT];
        std::iota(order, order + RUNNER_COUNT, 0);
        // Rank 1 is the shortest odds; equal odds rank by saddle number.
        std::stable_sort(order, order + RUNNER_COUNT,
                         [](int a, int b) { return runnerOdds[a] < runnerOdds[b]; });
        const FinishingOrder result = runWholeRace(runners, nextSeed());
        photos += result.photoFinish ? 1 : 0;
        steps += result.steps;
        int winners = 0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            winners += result.place[i] == 1 ? 1 : 0;
            // Counts empty slots over all races, not races with a short field: two empty slots in
            // one race add 2.
            shortField += runners[i].filled ? 0 : 1;
        }
        // A dead heat for first shares the win.
        for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
            // The winners must be counted in full before this loop, as each share depends on them:
            // two runners placed first get 0.5 each. A race with nobody placed first adds nothing.
            if (winners > 0 && result.place[order[rank]] == 1) {
                byRank[rank] += 1.0 / winners;
                bySaddle[order[rank]] += 1.0 / winners;
            }
        }
    }
    // The seconds cover drawing and ranking the cards as well as running the races.
    std::printf("%d races of cards drawn from the shipped pool (%.1f s, %d empty slots)\n", races,
                millisSince(start) / 1000.0, shortField);
    std::printf("  photo finishes: %.1f %% of races; %.0f steps a race on average\n",
                100.0 * photos / races, static_cast<double>(steps) / races);
    std::printf("  share of wins by odds rank (1 = shortest odds):\n");
    for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
        std::printf("    rank %2d  %5.1f %%\n", rank + 1, 100.0 * byRank[rank] / races);
    }
    std::printf("  share of wins by saddle number:\n");
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        std::printf("    #%-2d      %5.1f %%\n", i + 1, 100.0 * bySaddle[i] / races);
    }
}
} // namespace

int main() {
    // The race-screen frame is drawn headless: the game opens no invisible window unasked.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument, 0, keeps a driver already set in the environment, for video as for audio;
    // the dummy is only the default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bench::PoolFolder pool;
    wholeRaces();
    winnersByRank(10000);
    screenFrames();
    return 0;
}
