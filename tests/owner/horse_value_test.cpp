// SPDX-License-Identifier: GPL-3.0-or-later
// An owner's costs and returns besides the race: the day's keep, the training fee and its
// ceiling, and the class an entered horse runs in (its field and its purse), on the shipped
// pool.
#include "support/game_fixture.h"

#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/field_strength.h"
#include "data/game_folder.h"
#include "data/horse_file.h"
#include "data/horse_value.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "data/stakes_field.h"
#include "owner/scheduling.h"
#include "owner/stable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
class HorseValue : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setUpGameFolder(); // the shipped pool
        newCalendar();
        gameMode = MODE_OWNER;
        settings.playerCount = 2;
        settings.racesPerDay = 10;
        settings.daysUntilStakes = 5;
        settings.raceNumber = 3;
        for (int p = 1; p <= 2; ++p) {
            resetPlayersForNewGame(p);
            player(p).money = 1000000;
        }
    }
    StableHorse& entered(int p, int32_t price) {
        Player& owner = player(p);
        buyStableHorse(owner, "Owned", price);
        StableHorse& h = owner.stable[owner.stableCount - 1];
        h.schedDay = settings.day;
        h.schedMonth = settings.month;
        h.schedYear = settings.year;
        h.schedRace = settings.raceNumber;
        return h;
    }
};

TEST_F(HorseValue, EveryOwnedHorseCostsItsKeepWhenTheDayEndsAndNeverMoreThanTheBankroll) {
    buyStableHorse(player(1), "One", 25000);
    buyStableHorse(player(1), "Two", 300000);
    buyStableHorse(player(2), "Three", 15000);
    player(1).money = 1000;
    player(2).money = 100;
    startLedgerDay();
    const int32_t keep = keepCostPerDay(player(1).stable[0]) + keepCostPerDay(player(1).stable[1]);
    EXPECT_EQ(keep, (150 + 24) + (150 + 300));
    advanceDay();
    EXPECT_EQ(player(1).money, 1000 - keep);
    EXPECT_EQ(player(2).money, 0); // $165 due, $100 there
    ASSERT_EQ(ledgers[1].count, 1);
    EXPECT_EQ(ledgers[1].lines[0].kind, LedgerKind::KeepCost);
    EXPECT_EQ(ledgers[1].lines[0].amount, -100);
    // A race-day game owns no horses that eat.
    gameMode = MODE_RACE_DAY;
    const int32_t before = player(1).money;
    advanceDay();
    EXPECT_EQ(player(1).money, before);
}

// Training is priced at the points it is expected to add, and stops at the dearest horse's
// values.
TEST(TrainingFee, IsTheExpectedGainAndNothingPastTheCeiling) {
    struct Case {
        const char* what;
        int32_t specialty, speed, acceleration;
        float endurance;
        int32_t fee;
    };
    const Case cases[] = {
        {"no specialty", 0, 20, 20, 20.0f, 1500},
        {"a specialty", 2, 20, 20, 20.0f, 2500},
        {"the specialty at the ceiling", 2, 100, 20, 20.0f, 1000},
        {"everything at the ceiling", 4, 100, 100, 100.0f, 0},
    };
    for (const Case& c : cases) {
        StableHorse h{};
        h.specialty = c.specialty;
        h.speed = c.speed;
        h.acceleration = c.acceleration;
        h.endurance = c.endurance;
        EXPECT_EQ(trainingFee(h), c.fee) << c.what;
    }
}

TEST_F(HorseValue, AHorseAtTheCeilingRacesAndTrainsNoFurtherForNothing) {
    StableHorse& h = entered(1, 300000);
    h.specialty = 2;
    h.entry = 1;
    runners[0].filled = 1;
    runners[0].place = 1;
    const int32_t money = player(1).money;
    armOwnerRaceUpdate();
    ownerRaceUpdate();
    EXPECT_EQ(h.wins, 1);
    EXPECT_EQ(h.speed, 100);
    EXPECT_EQ(h.acceleration, 100);
    EXPECT_EQ(h.endurance, 100.0f);
    EXPECT_EQ(player(1).money, money);
}

// The rank in the pool of each pool horse on the card, 0 the weakest and 1 the strongest.
std::vector<double> rivalRanks() {
    std::vector<double> strengths;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        Runner r{};
        if (readRunnerFromFile(r, n)) {
            strengths.push_back(runnerStrength(r));
        }
    }
    std::sort(strengths.begin(), strengths.end());
    std::vector<double> ranks;
    for (const Runner& r : runners) {
        if (r.filled && r.fileNumber != 0) {
            const auto at = std::lower_bound(strengths.begin(), strengths.end(), runnerStrength(r));
            ranks.push_back(static_cast<double>(at - strengths.begin()) /
                            static_cast<double>(strengths.size() - 1));
        }
    }
    return ranks;
}

// A dear horse meets the pool's best and a cheap one its lower half, for the purse of its class;
// a card of pool horses alone keeps the ordinary purse.
TEST_F(HorseValue, AnEnteredHorseMeetsHorsesOfItsClassForThePurseOfItsClass) {
    struct Case {
        int32_t price;
        int32_t purse;
    };
    for (const Case& c : {Case{15000, 3000}, Case{100000, 9000}, Case{300000, 30000}}) {
        SCOPED_TRACE(c.price);
        player(1).stableCount = 0;
        entered(1, c.price);
        resetCardForNextRace();
        buildRaceCard();
        ASSERT_EQ(runners[9].fileNumber, 0);
        const std::vector<double> ranks = rivalRanks();
        ASSERT_EQ(ranks.size(), 9u);
        const double target = classPercentile(horseWorth(player(1).stable[0]));
        double mean = 0;
        for (double r : ranks) {
            EXPECT_NEAR(r, target, 0.1);
            mean += r / 9.0;
        }
        EXPECT_NEAR(mean, target, 0.06);
        EXPECT_EQ(racePurse(), c.purse);
    }
    player(1).stableCount = 0;
    resetCardForNextRace();
    buildRaceCard();
    EXPECT_EQ(racePurse(), OrdinaryPurse);
}
} // namespace
