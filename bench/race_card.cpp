// SPDX-License-Identifier: GPL-3.0-or-later
// How long drawing a race card and ranking the pool for a stakes series take on the shipped
// pool; both run inside a frame, so both should stay far below 16 ms.
#include "data/race_card.h"
#include "data/horse_file.h"
#include "data/settings_block.h"
#include "data/stakes_field.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Sorts its own copy, so the caller can still search the unsorted list for the worst run. It needs
// at least one value; 200 runs give v[100], the upper middle one.
double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Only work() runs between the two clock readings; storing the result falls outside them. The
// times come back in the order of the runs.
template <typename F> std::vector<double> timeRuns(int runs, F work) {
    std::vector<double> ms;
    ms.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return ms;
}
} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "stridemark-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, hence the writable buffer, and creates the
    // folder under that name.
    const fs::path folder = mkdtemp(pattern.data());
    setGameFolder(folder.string());
    fs::copy(fs::path(assetRoot()) / "horses", folder / "horses", fs::copy_options::recursive);
    bugLogOpen();
    int messages = 0;
    // Each request gets a default answer, so no box waits for a user, and is counted; the count
    // decides the exit status.
    setModalResponder([&](const ModalRequest&) {
        ++messages;
        return ModalAnswer{};
    });
    gameSrand(2026);
    settings.racesPerDay = 10;
    settings.daysUntilStakes = 10;
    settings.raceNumber = 1;

    const int cards = 1000;
    // The reset is part of the timed work, so the figure is for reset and build together.
    const std::vector<double> card = timeRuns(cards, [] {
        resetCardForNextRace();
        buildRaceCard();
    });
    // Must come before regenerateHorsePool, so that the ranking is timed on the pool as shipped.
    const std::vector<double> rank = timeRuns(200, [] { rankStakesField(); });
    // After a stakes final the records differ, so the balanced draw turns candidates away.
    regenerateHorsePool();
    const std::vector<double> seasoned = timeRuns(cards, [] {
        resetCardForNextRace();
        buildRaceCard();
    });

    std::printf("pool: %d horses (%s)\n", HorsePoolSize, (folder / "horses").c_str());
    std::printf("buildRaceCard:   median %.3f ms, worst %.3f ms over %d cards\n", medianMs(card),
                *std::max_element(card.begin(), card.end()), cards);
    std::printf("buildRaceCard:   median %.3f ms, worst %.3f ms over %d cards of a regenerated "
                "pool\n",
                medianMs(seasoned), *std::max_element(seasoned.begin(), seasoned.end()), cards);
    std::printf("rankStakesField: median %.3f ms, worst %.3f ms over %zu rankings\n",
                medianMs(rank), *std::max_element(rank.begin(), rank.end()), rank.size());
    std::printf("frame budget: 16.7 ms; message boxes shown: %d\n", messages);

    // The responder holds a reference to the local messages, so it is taken out before main
    // returns.
    setModalResponder(nullptr);
    fs::remove_all(folder);
    // One message box is enough for a failing exit status, even though the timings have been
    // printed.
    return messages == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
