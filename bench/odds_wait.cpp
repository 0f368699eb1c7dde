// SPDX-License-Identifier: GPL-3.0-or-later
// The wait for the odds: over a race day of Honest-book cards, how long each card shows
// "making the book…" after it appears, with the next card's book made while the race before
// it runs (as the game does) and, beside it, made only once its card appears; and what the
// race's frames cost meanwhile. The race is stepped at its own pace, 60 frames a second on the
// real clock, for as long as the next book takes (and at least a few seconds). Then the first
// card, drawn as the mode is chosen, waited for after the names take a few seconds. Run it under
// `taskset -c 0,1` for a player's two cores. Prints figures; asserts nothing.
#include "bench_cards.h"

#include "data/options_file.h"
#include "race/book.h"
#include "race/race_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
using bench::Clock;
using bench::millisSince;

constexpr double FrameMs = 1000.0 / 60.0;
constexpr double LeastRaceMs = 3000.0;

// Milliseconds from now until the current card's book is ready, polled as the betting screen
// polls it: once a frame (here each millisecond, so the figure is not rounded to frames).
double waitForOdds() {
    const auto start = Clock::now();
    while (!readyBook()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return millisSince(start);
}

struct RaceFigures {
    double aheadReadyMs; // from the gate to the next card's book being made; -1: not made
    double longestFrameMs;
    double medianFrameMs;
};

// The race of the current card at 60 frames a second: each frame one engine step (the work of
// the race on screen that depends on nothing drawn) and, when `ahead`, the game's call that
// makes the next card's book.
RaceFigures runRace(bool ahead) {
    RaceField field;
    std::memcpy(field, runners, sizeof field);
    for (Runner& r : field) {
        freshRunnerForRace(r);
    }
    RaceState race = freshRaceState();
    setRaceAtGate(race);
    openGate(race, field, bench::nextSeed());
    RaceFigures f{-1.0, 0.0, 0.0};
    std::vector<double> frames;
    const auto gate = Clock::now();
    auto due = gate;
    for (;;) {
        const auto start = Clock::now();
        if (ahead) {
            makeNextCardsBook();
        }
        if (race.raceRunning) {
            raceStep(race, field);
        }
        frames.push_back(millisSince(start));
        if (ahead && f.aheadReadyMs < 0.0 && readyAheadExoticBook()) {
            f.aheadReadyMs = millisSince(gate);
        }
        const double elapsed = millisSince(gate);
        if (elapsed >= LeastRaceMs && (!ahead || f.aheadReadyMs >= 0.0 || elapsed > 60000.0)) {
            break;
        }
        due += std::chrono::microseconds(static_cast<int64_t>(FrameMs * 1000.0));
        std::this_thread::sleep_until(due);
    }
    std::sort(frames.begin(), frames.end());
    f.longestFrameMs = frames.back();
    f.medianFrameMs = frames[frames.size() / 2];
    return f;
}

struct DayFigures {
    std::vector<double> waits;
    std::vector<RaceFigures> races;
};

DayFigures raceDay(bool ahead, int races) {
    bench::PoolFolder pool;
    oddsMode = OddsMode::HonestBook; // the folder's start-up read the options: Classic
    resetBook();
    resetRaceCard();
    settings.raceNumber = 1;
    settings.racesPerDay = 10;
    settings.daysUntilStakes = 10;
    settings.stakesRound = 0;
    DayFigures day;
    for (int r = 1; r <= races; ++r) {
        ensureRaceCard();
        day.waits.push_back(waitForOdds());
        day.races.push_back(runRace(ahead));
        settings.raceNumber = r + 1;
    }
    resetBook();
    return day;
}

void print(const char* title, const DayFigures& day) {
    std::printf("%s\n", title);
    std::printf("  race  odds wait ms  next book ready s  frame median ms  longest ms\n");
    double worstLater = 0.0;
    double longest = 0.0;
    for (size_t k = 0; k < day.waits.size(); ++k) {
        const RaceFigures& f = day.races[k];
        if (k > 0) {
            worstLater = std::max(worstLater, day.waits[k]);
        }
        longest = std::max(longest, f.longestFrameMs);
        char ready[24] = "-";
        if (f.aheadReadyMs >= 0.0) {
            std::snprintf(ready, sizeof ready, "%.2f", f.aheadReadyMs / 1000.0);
        }
        std::printf("  %4zu  %12.1f  %17s  %15.3f  %10.3f\n", k + 1, day.waits[k], ready,
                    f.medianFrameMs, f.longestFrameMs);
    }
    std::printf("  first card %.1f ms; worst later card %.1f ms; longest race frame %.3f ms\n",
                day.waits.front(), worstLater, longest);
}
} // namespace

// The first card, drawn as the mode is chosen: its wait once the names are in, for a player who
// takes `namesMs` to type them.
double firstCardWait(double namesMs) {
    bench::PoolFolder pool;
    oddsMode = OddsMode::HonestBook;
    resetBook();
    resetRaceCard();
    settings.raceNumber = 1;
    settings.racesPerDay = 10;
    settings.daysUntilStakes = 10;
    ensureRaceCard();
    startBookForCard();
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(namesMs * 1000)));
    const double wait = waitForOdds();
    resetBook();
    return wait;
}

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 10) : 10;
    oddsMode = OddsMode::HonestBook;
    std::printf("odds wait over %d races, %d book threads (the cores this process may use)\n",
                races, bookThreads());
    print("The next card's book made only once its card appears:", raceDay(false, races));
    print("The next card's book made while the race before it runs:", raceDay(true, races));
    std::printf("The first card drawn as the mode is chosen, its wait once the names are in:\n");
    for (double names : {1000.0, 2000.0, 3000.0, 5000.0}) {
        std::printf("  names typed in %.0f s: %.1f ms\n", names / 1000.0, firstCardWait(names));
    }
    return 0;
}
