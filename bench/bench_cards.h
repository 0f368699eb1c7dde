// SPDX-License-Identifier: GPL-3.0-or-later
// What the race and book benchmarks share: a game folder holding the shipped pool, cards drawn
// from it as the players see them at the gate, seeds from the game's generator, and a timer.
#pragma once

#include "data/calendar.h"
#include "data/game_folder.h"
#include "data/odds_table.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/paths.h"
#include "platform/problem.h"
#include "platform/random.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {
using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline uint32_t nextSeed() {
    return static_cast<uint32_t>(gameRand()) << 15 | static_cast<uint32_t>(gameRand());
}

// An ordinary card from the pool, with the odds of a refresh: every runner ranked against
// this card alone.
inline void drawCard() {
    resetCardForNextRace();
    settings.daysUntilStakes = 10; // never a stakes field
    settings.stakesRound = 0;
    buildRaceCard();
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        computeOdds(i);
    }
}

// A temporary game folder with the shipped pool copied in as on a first start, the log open,
// the generator seeded and a calendar begun; removed when it goes.
class PoolFolder {
  public:
    PoolFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        setGameFolder(folder_.string());
        setAssetRoot(STRIDEMARK_ASSET_DIR);
        setUpGameFolder();
        setProblemReporter(nullptr);
        // Another seed draws other cards: a check that a figure is not the fixed cards' own.
        const char* seed = std::getenv("STRIDEMARK_BENCH_SEED");
        gameSrand(seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20240601u);
        newCalendar();
    }
    ~PoolFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    PoolFolder(const PoolFolder&) = delete;
    PoolFolder& operator=(const PoolFolder&) = delete;

  private:
    std::filesystem::path folder_;
};
} // namespace bench
