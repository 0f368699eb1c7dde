// SPDX-License-Identifier: GPL-3.0-or-later
// The digest PCs compare after a race: the same for the same card and seed on every build,
// different for any other finish, and the first place at which two finishes part.
#include "net/race_digest.h"

#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ten runners with whole attributes as the pool has them, no two alike.
void makeField(RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = field[i];
        r = Runner{};
        r.filled = 1;
        r.fileNumber = 11 * (i + 1);
        r.earlyPace = static_cast<float>(5 + (i * 7) % 21);
        r.midPace = static_cast<float>(5 + (i * 11 + 3) % 21);
        r.latePace = static_cast<float>(5 + (i * 13 + 5) % 21);
        r.stamina = static_cast<float>(5 + (i * 17 + 9) % 21);
    }
}

} // namespace

// Recorded from the engine. Other PCs compare against this digest: if it changes, races
// changed (see the engine's baseline table) or the digest did, and PCs of the two builds
// cannot race together.
TEST(RaceDigest, AWholeRaceOfACardAndSeedHasTheSameDigestEveryTime) {
    RaceField field;
    makeField(field);
    const FinishingOrder finish = runWholeRace(field, 20021205u);
    EXPECT_EQ(raceDigest(finish), raceDigest(runWholeRace(field, 20021205u)));
    EXPECT_EQ(finish.steps, 5450);
    EXPECT_EQ(raceDigest(finish), 0xfa119ed62090d5c3ull) << std::hex << raceDigest(finish);
}

TEST(RaceDigest, AnyOtherFinishHasAnotherDigest) {
    const int32_t order[RUNNER_COUNT] = {4, 9, 3, 10, 8, 2, 5, 6, 1, 7};
    const uint64_t digest = raceDigest(order, 5400);
    EXPECT_NE(raceDigest(order, 5401), digest);
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        for (int b = a + 1; b < RUNNER_COUNT; ++b) {
            int32_t swapped[RUNNER_COUNT];
            std::memcpy(swapped, order, sizeof order);
            std::swap(swapped[a], swapped[b]);
            EXPECT_NE(raceDigest(swapped, 5400), digest) << a << " " << b;
        }
    }
    int32_t deadHeat[RUNNER_COUNT];
    std::memcpy(deadHeat, order, sizeof order);
    deadHeat[5] = 1; // runner 6 shares the win
    EXPECT_NE(raceDigest(deadHeat, 5400), digest);
}

TEST(RaceDigest, FirstDifferingPlace) {
    const int32_t host[RUNNER_COUNT] = {4, 9, 3, 10, 8, 2, 5, 6, 1, 7};
    const struct {
        int32_t other[RUNNER_COUNT];
        int32_t place;
    } cases[] = {
        {{4, 9, 3, 10, 8, 2, 5, 6, 1, 7}, 0},
        {{4, 9, 3, 10, 8, 2, 5, 7, 1, 6}, 6}, // sixth and seventh swapped
        {{4, 9, 3, 10, 8, 2, 5, 6, 1, 7}, 0},
        {{4, 9, 3, 10, 8, 1, 5, 6, 1, 7}, 1}, // a dead heat for the win
        {{7, 9, 3, 10, 8, 2, 5, 6, 1, 4}, 4}, // fourth and last swapped
        {{4, 9, 3, 10, 8, 2, 5, 6, 1, 0}, 7}, // a runner missing from the other's field
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstDifferingPlace(host, c.other), c.place) << c.place;
    }
}

TEST(RaceDigest, TheCardCheckSeesEveryValueTheRaceReads) {
    RaceField field;
    makeField(field);
    const uint32_t check = cardCheck(field);
    RaceField other;
    std::memcpy(other, field, sizeof other);
    other[3].stamina = std::nextafter(other[3].stamina, 100.0f);
    EXPECT_NE(cardCheck(other), check);
    std::memcpy(other, field, sizeof other);
    other[9].filled = 0;
    EXPECT_NE(cardCheck(other), check);
    std::memcpy(other, field, sizeof other);
    std::swap(other[0], other[1]);
    EXPECT_NE(cardCheck(other), check);
}

TEST(RaceDigest, AJoiningPcKnowsTheGatesCardFromItsOwn) {
    RaceField field;
    makeField(field);
    GateMessage gate;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        gate.fileNumbers[i] = field[i].fileNumber;
    }
    gate.cardCheck = cardCheck(field);
    EXPECT_TRUE(sameCard(gate, field));
    field[2].latePace += 1; // the PC's horse file says otherwise
    EXPECT_FALSE(sameCard(gate, field));
    makeField(field);
    gate.fileNumbers[9] = 3;
    EXPECT_FALSE(sameCard(gate, field));
}

class DigestCheckTest : public GameFixture {};

TEST_F(DigestCheckTest, TheHostLogsADesyncWithTheRaceThePcAndThePlace) {
    const NetRace race{3, 5, 3, 2002};
    FinishingOrder host{{4, 9, 3, 10, 8, 2, 5, 6, 1, 7}, false, 5400};
    DigestMessage pc{race, {4, 9, 3, 10, 8, 2, 5, 6, 1, 7}, 5400};
    DesyncMessage report{};
    EXPECT_EQ(checkRaceDigest(race, host, pc, "Bob (10.0.0.2)", report), DigestCheck::Same);

    pc.place[1] = 3; // runners 2 and 3 level for third on the PC
    EXPECT_EQ(checkRaceDigest(race, host, pc, "Bob (10.0.0.2)", report), DigestCheck::Desync);
    EXPECT_EQ(report.race, race);
    EXPECT_EQ(report.firstDifferingPlace, 3);

    pc.place[1] = 9;
    pc.steps = 5401;
    EXPECT_EQ(checkRaceDigest(race, host, pc, "Cy (10.0.0.3)", report), DigestCheck::Desync);
    EXPECT_EQ(report.firstDifferingPlace, 0);

    pc.race.race = 2; // the race before, sent late
    EXPECT_EQ(checkRaceDigest(race, host, pc, "Cy (10.0.0.3)", report), DigestCheck::OtherRace);

    std::vector<std::string> desyncs;
    for (const std::string& line : logLines()) {
        if (line.rfind("Desync:", 0) == 0) {
            desyncs.push_back(line);
        }
    }
    EXPECT_EQ(desyncs, (std::vector<std::string>{
                           "Desync: race 3 of 3/5/2002 on Bob (10.0.0.2): first differing place 3",
                           "Desync: race 3 of 3/5/2002 on Cy (10.0.0.3): the same places after "
                           "5401 steps, not 5400"}));
}
