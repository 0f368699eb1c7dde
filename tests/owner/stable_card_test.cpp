// SPDX-License-Identifier: GPL-3.0-or-later
// Owners' horses on the race card: which horse joins, which slot it takes, the running values
// it gets from its stable values, the entry fee and its refusal.
#include "data/data_fixture.h"

#include "data/odds_table.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "owner/stable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

namespace {
class StableCard : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        writePool(HorsePoolSize, [](int n) { return n % 5; });
        gameMode = MODE_OWNER;
        settings.playerCount = 3;
        settings.racesPerDay = 10;
        settings.daysUntilStakes = 5;
        settings.day = 9;
        settings.month = 12;
        settings.year = 2002;
        settings.raceNumber = 6;
        for (int p = 1; p <= 3; ++p) {
            resetPlayersForNewGame(p);
            player(p).money = 400000;
        }
    }
    // Gives player p a horse bought for `price`, scheduled for day/race of this month.
    StableHorse& owned(int p, const char* name, int32_t price, int day = 9, int race = 6) {
        Player& owner = player(p);
        buyStableHorse(owner, name, price);
        StableHorse& h = owner.stable[owner.stableCount - 1];
        h.schedDay = day;
        h.schedMonth = 12;
        h.schedYear = 2002;
        h.schedRace = race;
        return h;
    }
    void expectPoolRunner(int slot) const {
        EXPECT_GE(runners[slot].fileNumber, 1) << "slot " << slot;
        EXPECT_EQ(runners[slot].filled, 1) << "slot " << slot;
    }
};

TEST_F(StableCard, EachOwnersFirstScheduledHorseTakesTheHighestFreeSlot) {
    owned(1, "Later Race", 25000, 9, 7);
    StableHorse& first = owned(1, "Red Lantern", 25000);
    StableHorse& second = owned(1, "Second Choice", 25000);
    StableHorse& other = owned(3, "Blue Yonder", 300000);
    buildRaceCard();

    const Runner& r10 = runners[9];
    EXPECT_STREQ(r10.name, "Red Lantern");
    EXPECT_EQ(r10.fileNumber, 0);
    EXPECT_EQ(r10.filled, 1);
    EXPECT_EQ(first.entry, 10);
    EXPECT_STREQ(runners[8].name, "Blue Yonder"); // player 2 has no horse in it
    EXPECT_EQ(other.entry, 9);
    EXPECT_EQ(second.entry, -1);
    EXPECT_EQ(player(1).stable[0].entry, -1);
    for (int s = 0; s < 8; ++s) {
        expectPoolRunner(s);
    }
    std::set<int> pool;
    for (int s = 0; s < 8; ++s) {
        pool.insert(runners[s].fileNumber);
        EXPECT_TRUE(oddsCodeValid(oddsCode[s]));
    }
    EXPECT_EQ(pool.size(), 8u);
    EXPECT_TRUE(oddsCodeValid(oddsCode[9]));
    // Fees by skill level, once: $500 for the level-1 horse, $5,000 for the level-10 one.
    EXPECT_EQ(player(1).money, 400000 - 3 * 25000 - 500);
    EXPECT_EQ(player(3).money, 400000 - 300000 - 5000);
    EXPECT_EQ(player(2).money, 400000);
    EXPECT_TRUE(messages.empty());
}

// The next race's card is drawn ahead with this one: an owner's horse scheduled for it joins
// it then and pays its fee once, keeps no entry while this race runs, and has its entry back
// when its card comes. Dropped by a continued game, the card gives the fee back.
TEST_F(StableCard, AHorseOnTheCardDrawnAheadPaysOnceAndIsEnteredWhenItsCardComes) {
    StableHorse& now = owned(1, "Runs Now", 25000, 9, 6);
    StableHorse& next = owned(2, "Runs Next", 25000, 9, 7);
    settings.cardRace = 0;
    ensureRaceCard();
    ASSERT_TRUE(dailyDoubleOnCard());
    EXPECT_EQ(now.entry, 10);
    EXPECT_EQ(next.entry, -1); // not on the race being run
    EXPECT_STREQ(cardAhead.runners[9].name, "Runs Next");
    EXPECT_EQ(cardAhead.entry[1], 10);
    EXPECT_EQ(player(2).money, 400000 - 25000 - 500);
    const Runner pool0 = cardAhead.runners[0];
    const CardAhead aheadOfSix = cardAhead;
    for (const Runner& r : runners) {
        EXPECT_NE(r.fileNumber != 0 ? r.fileNumber : -1, pool0.fileNumber); // another field
    }

    // The race is run and its results left: the per-race reset, then race 7's card.
    clearBetsForNextRace();
    resetCardForNextRace();
    settings.raceNumber = 7;
    ensureRaceCard();
    EXPECT_STREQ(runners[9].name, "Runs Next");
    EXPECT_EQ(runners[0].fileNumber, pool0.fileNumber);
    EXPECT_EQ(next.entry, 10);
    EXPECT_EQ(player(2).money, 400000 - 25000 - 500); // not taken again
    ASSERT_TRUE(cardAhead.present);
    EXPECT_EQ(cardAhead.race.race, 8);

    // A game continued at race 6 whose saved card did not stand drops race 7's card ahead.
    refundFeesOfCardAhead(aheadOfSix);
    EXPECT_EQ(player(2).money, 400000 - 25000);
    EXPECT_TRUE(messages.empty());
}

// Every runner's odds rank against the field that runs, not the pool horse an owner's horse
// replaced: a $300,000 horse among pool horses rated 10 is the only one quoted as favourite.
TEST_F(StableCard, OddsRankAgainstTheOwnersHorsesThatRun) {
    owned(1, "Favourite", 300000);
    player(1).money = 1000000;
    const OddsBand favourite = oddsBand(0);
    for (int card = 0; card < 20; ++card) {
        SCOPED_TRACE("card " + std::to_string(card));
        settings.cardRace = 0;
        resetCardForNextRace();
        buildRaceCard();
        ASSERT_STREQ(runners[9].name, "Favourite");
        EXPECT_LT(oddsCode[9], favourite.first + favourite.width);
        for (int s = 0; s < 9; ++s) {
            EXPECT_GE(oddsCode[s], oddsBand(1).first) << "slot " << s;
        }
    }
}

TEST_F(StableCard, AHorseRunsWithItsStableValuesOnThePoolsScale) {
    StableHorse& h = owned(1, "Trained", 25000);
    h.speed = 40;
    h.acceleration = 20;
    h.endurance = 8.0f;
    h.wins = 2;
    h.places = 1;
    h.races = 6;
    buildRaceCard();
    const Runner& r = runners[9];
    EXPECT_FLOAT_EQ(r.earlyPace, stableRunningValue(20) + StablePaceStagger[0]);
    EXPECT_FLOAT_EQ(r.midPace, stableRunningValue(40) + StablePaceStagger[1]);
    EXPECT_FLOAT_EQ(r.latePace, stableRunningValue(30) + StablePaceStagger[2]);
    EXPECT_FLOAT_EQ(r.stamina, stableRunningValue(8));
    EXPECT_EQ(r.races, 6);
    EXPECT_EQ(r.wins, 2);
    EXPECT_EQ(r.places, 1);
    EXPECT_EQ(r.shows, 0);
}

// The scale rises with every stable value, without a jump, from the cheapest horse to one
// trained far past the dearest, and keeps a pace the race can draw; the $300,000 horse stays
// within the pool's range of attributes. (How often each price wins, and where that puts it in
// the pool, is bench_stable_horse's table.)
TEST(StableScale, RisesSmoothlyWithTheValueAndStaysOnThePoolsScale) {
    float top = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        std::ifstream in(std::filesystem::path(STRIDEMARK_ASSET_DIR) / "horses" /
                         (std::to_string(n) + ".txt"));
        std::stringstream bytes;
        bytes << in.rdbuf();
        const HorseFile h = parseHorseFile(bytes.str());
        for (float a : {h.earlyPace, h.midPace, h.latePace, h.stamina}) {
            top = std::max(top, a);
        }
    }
    ASSERT_GT(top, 0.0f);
    float last = stableRunningValue(0.0f);
    EXPECT_GE(last, 1.0f);
    for (float v = 0.25f; v <= 200.0f; v += 0.25f) {
        const float now = stableRunningValue(v);
        EXPECT_GT(now, last) << v;
        EXPECT_LT(now - last, 0.1f) << v; // no step
        last = now;
    }
    EXPECT_LT(stableRunningValue(300000 / 3000) + StablePaceStagger[1], top);
    EXPECT_GE(stableRunningValue(-1e9f), 1.0f);
    EXPECT_GE(stableRunningValue(std::nanf("")), 1.0f);
}

TEST_F(StableCard, AnOwnerWhoCannotPayIsToldAndTheHorseStaysOut) {
    StableHorse& h = owned(2, "Broke", 25000);
    player(2).money = 499; // the level-1 fee is $500
    buildRaceCard();
    EXPECT_EQ(h.entry, -1);
    EXPECT_EQ(player(2).money, 499);
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        expectPoolRunner(s);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Entry Fee: You are unable to pay the entry fee for this race. You can race your "
              "lower skill leveled horses in lower entry fee races, or you can sell any of your "
              "horses in order to get some money.");

    messages.clear();
    player(2).money = 500; // exactly the fee pays it
    settings.cardRace = 0;
    buildRaceCard();
    EXPECT_EQ(h.entry, 10);
    EXPECT_EQ(player(2).money, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StableCard, NoOwnersHorseRunsInARaceDayGameOrAStakesRace) {
    StableHorse& h = owned(1, "Spectator", 25000);
    gameMode = MODE_RACE_DAY;
    buildRaceCard();
    EXPECT_EQ(h.entry, -1);

    gameMode = MODE_OWNER;
    settings.daysUntilStakes = 0; // the series starts with this card and takes race 1
    h.schedRace = 1;
    settings.cardRace = 0;
    buildRaceCard();
    EXPECT_EQ(settings.stakesRound, 1);
    EXPECT_EQ(h.entry, -1);
    EXPECT_EQ(player(1).money, 400000 - 25000);
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        expectPoolRunner(s);
    }
}

TEST_F(StableCard, PlayersOutsideTheGameAndSoldPlacesDoNotRun) {
    settings.playerCount = 1;
    owned(2, "Last Game", 25000); // a stable left from a game with more players
    Player& p = player(1);
    owned(1, "Sold", 25000);
    sellStableHorse(p, 1);
    p.stable[0].schedDay = 9; // an emptied place with a stale date
    p.stable[0].schedMonth = 12;
    p.stable[0].schedYear = 2002;
    p.stable[0].schedRace = 6;
    buildRaceCard();
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        expectPoolRunner(s);
    }
}
} // namespace
