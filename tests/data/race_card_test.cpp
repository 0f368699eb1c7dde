// SPDX-License-Identifier: GPL-3.0-or-later
// The race card: ten different horses, the balance on records and its tolerance, the
// messages of missing files, the cards that must still finish, and the stakes cards.
#include "data/data_fixture.h"

#include "data/game_state.h"
#include "data/odds_table.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stakes_field.h"
#include "platform/random.h"

#include <algorithm>
#include <set>

namespace {
// Sets up an ordinary racing day, five days before the stakes, so buildRaceCard draws from the
// pool. StakesCard below changes this to a stakes day.
class RaceCard : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        settings.racesPerDay = 10;
        settings.daysUntilStakes = 5;
        settings.raceNumber = 1;
    }
    // An empty slot adds 0 to the set and a repeated horse adds nothing, so a short card or a
    // duplicate shows in the result.
    std::set<int> cardHorses() const {
        std::set<int> horses;
        for (const Runner& r : runners) {
            horses.insert(r.fileNumber);
        }
        return horses;
    }
    // Ten filled slots of ten different pool horses, each with odds.
    void expectFullCard() const {
        std::set<int> horses;
        for (int s = 0; s < RUNNER_COUNT; ++s) {
            EXPECT_EQ(runners[s].filled, 1) << "slot " << s;
            EXPECT_GE(runners[s].fileNumber, 1) << "slot " << s;
            EXPECT_LE(runners[s].fileNumber, HorsePoolSize) << "slot " << s;
            EXPECT_TRUE(oddsCodeValid(oddsCode[s])) << "slot " << s;
            horses.insert(runners[s].fileNumber);
        }
        // The set drops repeats, so ten members from ten slots mean ten different horses.
        EXPECT_EQ(horses.size(), 10u);
    }
    // The pool number the card's first (plain) draw will pick under `seed`.
    static int firstDrawn(uint32_t seed) {
        // This holds only while the pool draw is the first gameRand call of buildRaceCard. The
        // call here uses up that number, so a test must seed again before it builds the card.
        gameSrand(seed);
        return gameRand() % HorsePoolSize + 1;
    }
};

TEST_F(RaceCard, ANewPoolGivesTenDifferentHorsesWithOdds) {
    // With equal scores the balance rejects no horse, so any gap in the card would come from the
    // draw itself.
    writePool(HorsePoolSize, [](int) { return 0; });
    settings.raceNumber = 4;
    // The card on hand belongs to race 3 while race 4 is due; building must move cardRace up to 4.
    settings.cardRace = 3;
    buildRaceCard();
    expectFullCard();
    EXPECT_EQ(settings.cardRace, 4);
    EXPECT_EQ(firstRunnerDrawn, 1);
    EXPECT_TRUE(messages.empty());
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        EXPECT_EQ(usedHorseNumbers[runners[s].fileNumber], 1);
    }
}

TEST_F(RaceCard, NoHorseStandsTwiceOnAnyCard) {
    // Scores run from 0 to 8, a wider spread than the starting tolerance of 7, so the balance has
    // a part in these draws.
    writePool(HorsePoolSize, [](int n) { return n % 9; });
    for (int card = 0; card < 200; ++card) {
        SCOPED_TRACE("card " + std::to_string(card));
        resetCardForNextRace();
        buildRaceCard();
        expectFullCard();
    }
}

struct Edge {
    int score;
    bool accepted;
};
void PrintTo(const Edge& e, std::ostream* os) {
    *os << "score " << e.score;
}

class BalanceEdges : public RaceCard, public ::testing::WithParamInterface<Edge> {};

// Every pool horse scores 20 but horse 77; with the first runner at 20 and the tolerance at 7,
// horse 77 may join the card only when its score lies strictly inside 13..27.
TEST_P(BalanceEdges, TheToleranceIsStrictOnBothSides) {
    const Edge e = GetParam();
    writePool(HorsePoolSize, [&](int n) { return n == 77 ? e.score : 20; });
    int considered = 0, joined = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // The first runner is drawn without a balance check and sets the score the others are
        // measured against, so seeds that start with horse 77 say nothing about the edge.
        if (firstDrawn(seed) == 77) {
            continue;
        }
        gameSrand(seed);
        resetRaceCard();
        buildRaceCard();
        // The edges 13 and 27 hold only for a tolerance of 7, and repeated reads can raise it.
        ASSERT_EQ(balanceTolerance, 7) << "seed " << seed;
        // The used flag is set when horse 77 is read, whether or not it then joins, so this counts
        // the cards on which it was judged.
        considered += usedHorseNumbers[77];
        joined += cardHorses().count(77) > 0;
    }
    // Without this check the test would pass even if horse 77 had never been read.
    EXPECT_GT(considered, 0);
    if (e.accepted) {
        EXPECT_EQ(joined, considered);
    } else {
        EXPECT_EQ(joined, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, BalanceEdges,
                         ::testing::Values(Edge{13, false}, Edge{14, true}, Edge{26, true},
                                           Edge{27, false}),
                         [](const auto& info) {
                             return "score" + std::to_string(info.param.score);
                         });

TEST_F(RaceCard, TheToleranceRisesWithTheEleventhBalancedRead) {
    writePool(HorsePoolSize, [](int) { return 0; });
    buildRaceCard(); // nine balanced reads, all accepted
    EXPECT_EQ(cardReadCounter, 9);
    EXPECT_EQ(balanceTolerance, 7);

    resetCardForNextRace();
    // The second card adds nine reads to the nine before, 18 in all. The eleventh raises the
    // tolerance to 8 and starts the counter again, which leaves 18 - 11 = 7.
    buildRaceCard(); // the counter carries on: reads 10 and 11 come at slots 1 and 2
    EXPECT_EQ(balanceTolerance, 8);
    EXPECT_EQ(cardReadCounter, 7);

    resetCardForNextRace();
    EXPECT_EQ(balanceTolerance, 7);
    EXPECT_EQ(firstRunnerDrawn, 0);
}

TEST_F(RaceCard, WhenNoHorseFitsTheClosestOnesFinishTheCard) {
    const uint32_t seed = 31;
    const int first = firstDrawn(seed);
    std::set<int> near;
    for (int n = 1; near.size() < 9; ++n) {
        if (n != first) {
            near.insert(n * 13 % HorsePoolSize + 1);
        }
    }
    near.erase(first);
    // A seed whose first horse is also among the nine would leave only eight here, and the
    // expected card would be wrong.
    ASSERT_EQ(near.size(), 9u);
    // The first horse scores 60, nine others 30 and the rest 0. Nobody is within 7 of 60, so the
    // card has to be filled with the nearest scores, the nine at 30.
    writePool(HorsePoolSize, [&](int n) { return n == first ? 60 : near.count(n) ? 30 : 0; });
    gameSrand(seed);
    buildRaceCard();
    expectFullCard();
    EXPECT_EQ(runners[0].fileNumber, first);
    std::set<int> rest = cardHorses();
    rest.erase(first);
    EXPECT_EQ(rest, near);
}

TEST_F(RaceCard, AMissingPoolFileIsReportedAndTheDrawGoesOn) {
    writePool(HorsePoolSize, [](int) { return 0; });
    const uint32_t seed = 5;
    const int first = firstDrawn(seed);
    // Removing the horse that the seed picks first makes the very first read fail, so the first
    // message is known in advance.
    std::filesystem::remove(horsePath(first));
    gameSrand(seed);
    buildRaceCard();
    expectFullCard();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File error: Unable to open horse #" + std::to_string(first));
    EXPECT_EQ(cardHorses().count(first), 0u);
}

TEST_F(RaceCard, APoolOfFewerThanTenHorsesStillEnds) {
    for (int n : {3, 50, 99}) {
        writeHorse(n, 0);
    }
    buildRaceCard();
    // The 0 stands for the seven slots that stayed empty.
    EXPECT_EQ(cardHorses(), (std::set<int>{0, 3, 50, 99}));
    // One message for each missing file shows that the draw reports no number twice before it
    // gives up.
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(HorsePoolSize - 3));
    EXPECT_TRUE(logHas("Race card short"));
}

// Over a day of ten cards no pool horse runs twice; the next day they may run again.
TEST_F(RaceCard, AHorseThatRanTodaySitsOutTheDaysLaterCards) {
    writePool(HorsePoolSize, [](int n) { return n % 9; });
    std::set<int> ranToday;
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        settings.raceNumber = race;
        resetCardForNextRace();
        buildRaceCard();
        expectFullCard();
        for (int n : cardHorses()) {
            EXPECT_TRUE(ranToday.insert(n).second) << "horse " << n << " ran twice today";
        }
        noteTodaysRunners();
    }
    settings.day = 2;
    settings.raceNumber = 1;
    resetCardForNextRace();
    buildRaceCard();
    expectFullCard();
    int again = 0;
    for (int n : cardHorses()) {
        again += static_cast<int>(ranToday.count(n));
    }
    EXPECT_GT(again, 0) << "yesterday's runners are drawn again";
}

// A pool too small for the day takes every horse that has not run before any that has, and
// the card is still full.
TEST_F(RaceCard, TheDaysRunnersRunAgainOnlyWhenThePoolCannotFillTheCardWithoutThem) {
    writePool(15, [](int) { return 0; });
    buildRaceCard();
    expectFullCard();
    const std::set<int> first = cardHorses();
    noteTodaysRunners();
    messages.clear();
    settings.raceNumber = 2;
    resetCardForNextRace();
    buildRaceCard();
    expectFullCard();
    const std::set<int> second = cardHorses();
    for (int n = 1; n <= 15; ++n) {
        if (!first.count(n)) {
            EXPECT_EQ(second.count(n), 1u) << "horse " << n << " had not run and was left out";
        }
    }
    EXPECT_TRUE(logHas("the pool is short without today's runners"));
}

// With no days left until the stakes, buildRaceCard takes its horses from the stakes tables. The
// pool scores 0 to 3, which lets a ranking be checked.
class StakesCard : public RaceCard {
  protected:
    void SetUp() override {
        RaceCard::SetUp();
        writePool(HorsePoolSize, [](int n) { return n % 4; });
        settings.daysUntilStakes = 0;
    }
};

TEST_F(StakesCard, RoundTwoRaceThreeRunsEveryFourthEntryFromTheThird) {
    for (int e = 0; e < 40; ++e) {
        settings.stakesRound2[e].horse = 100 + e;
    }
    settings.stakesRound = 2;
    settings.stakesRace = 3;
    // Race 7 is deliberately out of step; on a stakes day the race number has to follow
    // stakesRace, here 3.
    settings.raceNumber = 7;
    buildRaceCard();
    expectFullCard();
    std::set<int> expected;
    // Round two spreads 40 entries over four races. Race 3 takes the indexes 2, 6, ..., 38, which
    // are horses 102, 106, ..., 138.
    for (int e = 2; e <= 38; e += 4) {
        expected.insert(100 + e);
    }
    EXPECT_EQ(cardHorses(), expected);
    EXPECT_EQ(settings.raceNumber, 3);
    EXPECT_EQ(settings.cardRace, 3);
    EXPECT_EQ(stakesPurse, 500000);
    // The horse drawn first leaves no trace but the purse.
    int flagged = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        flagged += usedHorseNumbers[n];
    }
    // The single flag is that of the horse drawn first; the ten runners taken from the table are
    // not marked as used.
    EXPECT_EQ(flagged, 1);
}

TEST_F(StakesCard, TheFinalRunsTheWholeRoundFourTable) {
    std::set<int> finalists;
    for (int e = 0; e < 10; ++e) {
        settings.stakesRound4[e].horse = 170 - 7 * e;
        finalists.insert(170 - 7 * e);
        // Every finalist ran earlier today: a stakes card keeps its entries all the same.
        runners[e].fileNumber = 170 - 7 * e;
        runners[e].filled = 1;
    }
    noteTodaysRunners();
    settings.stakesRound = 4;
    settings.stakesRace = 1;
    // The slots are drawn at random: over a few cards the first finalist moves about.
    std::set<int> slotsOfFirst;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        gameSrand(seed);
        buildRaceCard();
        expectFullCard();
        EXPECT_EQ(cardHorses(), finalists);
        for (int s = 0; s < RUNNER_COUNT; ++s) {
            if (runners[s].fileNumber == 170) {
                slotsOfFirst.insert(s);
            }
        }
    }
    EXPECT_GT(slotsOfFirst.size(), 3u);
    EXPECT_EQ(stakesPurse, 1000000);
}

TEST_F(StakesCard, TheFirstCardOfASeriesStartsItAndRanksThePool) {
    // Round 0 means the series has not begun. The odd values for race number, races per day and an
    // old elimination must all be replaced when it starts.
    settings.stakesRound = 0;
    settings.stakesRace = 1;
    settings.raceNumber = 4;
    settings.racesPerDay = 7;
    settings.stakesRound3[5].eliminated = 1;
    buildRaceCard();
    expectFullCard();
    EXPECT_EQ(settings.stakesRound, 1);
    EXPECT_EQ(settings.stakesRace, 1);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.racesPerDay, 10);
    EXPECT_EQ(settings.stakesRound3[5].eliminated, 0);
    EXPECT_EQ(announceStakesStart, 1);
    EXPECT_EQ(stakesPurse, 250000);
    // Race 1 of round 1 runs ranks 1, 11, ..., 91 of the ranking.
    std::set<int> expected;
    for (int j = 0; j < 10; ++j) {
        // Index 10 * j holds rank 10 * j + 1, because the table is sorted with the best horse
        // first.
        expected.insert(settings.stakesRound1[10 * j].horse);
    }
    EXPECT_EQ(cardHorses(), expected);
    EXPECT_EQ(settings.stakesRound1[0].rating, 3.0f); // the best score in this pool
}

TEST_F(StakesCard, AMissingOrRepeatedEntryIsReplacedByAPoolHorseNotOnTheCard) {
    for (int e = 0; e < 10; ++e) {
        settings.stakesRound4[e].horse = 11 + e;
    }
    settings.stakesRound4[3].horse = 12; // in the table twice
    std::filesystem::remove(horsePath(15));
    settings.stakesRound = 4;
    settings.stakesRace = 1;
    buildRaceCard();
    expectFullCard();
    std::set<int> horses = cardHorses();
    // The table holds 11 to 20, with 12 also in place of 14. Without the missing 15 eight entries
    // can run, and the two open slots go to other pool horses.
    for (int n : {11, 12, 13, 16, 17, 18, 19, 20}) {
        EXPECT_EQ(horses.count(n), 1u) << n;
    }
    EXPECT_EQ(horses.count(15), 0u);
    // On an ordinary card a missing file brings up a message box; a stakes entry is replaced with
    // only a log line.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(logHas("Stakes entry missing"));
}
} // namespace
