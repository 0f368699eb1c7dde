// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded races against a table recorded from the engine: any change to the engine's internals
// must leave every race finishing exactly as before, in the same places, the same number of
// steps and the same positions to the last bit. STRIDEMARK_UPDATE_ENGINE_TABLE=1 writes the
// table again (only ever on purpose: a new table means the races changed).
#include "race/race_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int Races = 2000;
const char* const TablePath = STRIDEMARK_FIXTURE_DIR "/race_engine_baseline.txt";

uint32_t nextDraw(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Field k: whole attributes 5..25 as the shipped pool has them; every seventh field has
// fractional ones, every eleventh an empty slot or two, every thirteenth two twins.
void makeField(int k, RaceField& field) {
    uint32_t state = 0x5eed0000u + static_cast<uint32_t>(k);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = field[i];
        r = Runner{};
        r.filled = 1;
        r.fileNumber = i + 1;
        float* attributes[] = {&r.earlyPace, &r.midPace, &r.latePace, &r.stamina};
        for (float* a : attributes) {
            *a = static_cast<float>(5 + nextDraw(state) % 21);
            if (k % 7 == 3) {
                *a += static_cast<float>(nextDraw(state) % 100) / 100.0f;
            }
        }
    }
    if (k % 11 == 5) {
        field[nextDraw(state) % RUNNER_COUNT] = Runner{};
        field[nextDraw(state) % RUNNER_COUNT] = Runner{};
    }
    if (k % 13 == 8) {
        field[4] = field[2];
    }
}

uint32_t mix(uint32_t hash, uint32_t value) {
    return (hash ^ value) * 16777619u;
}

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// One line: the places (a digit for 1..9, 'A' for 10, '-' for an empty slot), the steps, 1
// for a photo finish, and a hash of the end positions and working paces.
std::string raceLine(int k) {
    RaceField field;
    makeField(k, field);
    const uint32_t seed = 0x9e3779b9u * static_cast<uint32_t>(k + 1);
    const FinishingOrder order = runWholeRace(field, seed);

    // The same race by steps, for what the order does not show.
    RaceField runners;
    std::memcpy(runners, field, sizeof runners);
    for (Runner& r : runners) {
        r.earlyPaceNow = r.earlyPace;
        r.midPaceNow = r.midPace;
        r.latePaceNow = r.latePace;
    }
    RaceState race = freshRaceState();
    openGate(race, runners, seed);
    runRestOfRace(race, runners);
    uint32_t hash = 2166136261u;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        hash = mix(hash, bitsOf(race.x[i]));
        hash = mix(hash, bitsOf(race.y[i]));
        hash = mix(hash, bitsOf(runners[i].earlyPaceNow));
        hash = mix(hash, bitsOf(runners[i].midPaceNow));
        hash = mix(hash, bitsOf(runners[i].latePaceNow));
        hash = mix(hash, static_cast<uint32_t>(runners[i].place));
    }
    hash = mix(hash, bitsOf(race.finishX));
    hash = mix(hash, race.random.state);

    std::string places;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int p = order.place[i];
        places += p == 0 ? '-' : p == 10 ? 'A' : static_cast<char>('0' + p);
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s %d %d %08x", places.c_str(), order.steps,
                  order.photoFinish ? 1 : 0, hash);
    return line;
}

TEST(RaceEngineTable, SeededRacesFinishAsRecorded) {
    std::vector<std::string> now;
    now.reserve(Races);
    for (int k = 0; k < Races; ++k) {
        now.push_back(raceLine(k));
    }
    if (const char* update = std::getenv("STRIDEMARK_UPDATE_ENGINE_TABLE");
        update && std::strcmp(update, "1") == 0) {
        std::ofstream out(TablePath, std::ios::binary);
        for (const std::string& line : now) {
            out << line << '\n';
        }
        GTEST_SKIP() << "table written to " << TablePath;
    }
    std::ifstream in(TablePath, std::ios::binary);
    ASSERT_TRUE(in) << TablePath;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        recorded.push_back(line);
    }
    ASSERT_EQ(recorded.size(), now.size());
    int differing = 0;
    for (int k = 0; k < Races; ++k) {
        if (recorded[k] != now[k] && ++differing <= 5) {
            ADD_FAILURE() << "race " << k << ": recorded " << recorded[k] << ", now " << now[k];
        }
    }
    EXPECT_EQ(differing, 0);
}
} // namespace
