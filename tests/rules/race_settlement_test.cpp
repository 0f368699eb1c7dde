// SPDX-License-Identifier: GPL-3.0-or-later
// A race settled and closed by the rules alone: this binary links no display, sound or window,
// so a host can settle races for players who are not at this machine.
#include "betting/bets.h"
#include "betting/exotic_tickets.h"
#include "betting/payouts.h"
#include "betting/race_settlement.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "engine/race_engine.h"
#include "owner/scheduling.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
class RaceSettlementRules : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stridemark-rules-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        setGameFolder(folder.string());
        bugLogOpen();
        fixRandomSeed(4242);
        resetSettingsBlock();
        resetGameState();
        resetRunners();
        resetPlayers();
        resetOptions();
        resetLedgers();
        resetRaceHistories();
        resetBets();
        resetSettlements();
        resetDailyDoubleLegs();
        resetScheduling();
        oddsMode = OddsMode::Classic;
        settings.playerCount = 2;
        settings.raceNumber = 3;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            Runner& r = runners[i];
            std::snprintf(r.name, sizeof r.name, "Runner %i", i + 1);
            r.fileNumber = i + 1;
            r.filled = 1;
            r.saddleNumber = i + 1;
            oddsCode[i] = 397 + 2 + i; // #1 at 2-1 .. #10 at 11-1
        }
        for (int n = 1; n <= 2; ++n) {
            player(n).money = 1000;
        }
        startLedgerDay();
    }
    void TearDown() override {
        unfixRandomSeed();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static void finish(const std::array<int32_t, RUNNER_COUNT>& places) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            runners[i].place = places[i];
        }
        setGameState(STATE_RESULTS);
    }
    static bool placesAreOneToTen(const RaceSettlement& record) {
        std::array<int32_t, RUNNER_COUNT> sorted{};
        std::copy(std::begin(record.place), std::end(record.place), sorted.begin());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (sorted[i] != i + 1) {
                return false;
            }
        }
        return true;
    }
    std::filesystem::path folder;
};

TEST_F(RaceSettlementRules, PaysEveryTicketByTheFinishAndCreditsItOnceWhenClosed) {
    // Ann: #1 (2-1) to win and #3 (4-1) to show; Bob: #2 (3-1) to place, #5 to win.
    ASSERT_EQ(placeTicket(1, 1, BET_WIN, 100), BetOutcome::Accepted);
    ASSERT_EQ(placeTicket(1, 3, BET_SHOW, 10), BetOutcome::Accepted);
    ASSERT_EQ(placeTicket(2, 2, BET_PLACE, 50), BetOutcome::Accepted);
    ASSERT_EQ(placeTicket(2, 5, BET_WIN, 20), BetOutcome::Accepted);
    const int32_t annStaked = player(1).money, bobStaked = player(2).money;
    finish({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

    const RaceSettlement& record = settleRace();
    EXPECT_EQ(record.bets[0], 2);
    EXPECT_EQ(record.bets[1], 2);
    const Settlement ann = record.players[0], bob = record.players[1];
    EXPECT_EQ(ann.stakesBack, 110);
    EXPECT_EQ(bob.stakesBack, 50);
    EXPECT_GT(ann.winnings, 200); // 2-1 on $100, and a show at 4-1
    EXPECT_GT(bob.winnings, 0);
    // Drawn once more (a results frame, a replay's return): the same record, nothing paid twice.
    settleRace();
    EXPECT_EQ(record.players[0].winnings, ann.winnings);

    closeRace();
    EXPECT_EQ(player(1).money, annStaked + ann.winnings + ann.stakesBack);
    EXPECT_EQ(player(2).money, bobStaked + bob.winnings + bob.stakesBack);
    // The day's statement settled the four tickets with what they were credited.
    int64_t effect = 0;
    for (int n = 1; n <= 2; ++n) {
        for (int k = 0; k < ledgers[n - 1].count; ++k) {
            effect += lineEffect(ledgers[n - 1].lines[k]);
        }
    }
    EXPECT_EQ(effect, player(1).money + player(2).money - 2000);
}

struct LevelCase {
    const char* what;
    std::array<int32_t, RUNNER_COUNT> places;
};
class LevelRunners : public RaceSettlementRules, public ::testing::WithParamInterface<LevelCase> {};

// Runners that crossed level share the worse place and leave the better ones empty. The lots
// put them in an order at once, where the screen once took a frame a pass; the exotic pools
// still see the dead heat as it was run.
TEST_P(LevelRunners, DrawLotsUntilEveryPlaceIsHeldOnce) {
    const LevelCase& c = GetParam();
    finish(c.places);
    const RaceSettlement& record = settleRace();
    EXPECT_TRUE(placesAreOneToTen(record)) << c.what;
    const FinishingOrder* exotic = exoticFinish();
    ASSERT_NE(exotic, nullptr);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_EQ(exotic->place[i], c.places[i]) << c.what << " runner " << i + 1;
        EXPECT_EQ(runners[i].place, record.place[i]);
    }
    // A settled race draws no more lots, so what comes after it draws the same numbers.
    const int32_t next = gameRand();
    fixRandomSeed(4242);
    resetSettlements();
    finish(c.places);
    settleRace();
    settleRace();
    EXPECT_EQ(gameRand(), next) << c.what;
}

// Whole races run by the engine, dead heats and all, settled and closed one after another: every
// place held once, the win ticket paid exactly when its horse won, and the day's journal
// summing to both bankrolls' change after every race.
TEST_F(RaceSettlementRules, SettlesWholeRacesOfTheEngineOneAfterAnother) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        runners[i].earlyPace = runners[i].midPace = runners[i].latePace = 10.0f + 0.05f * i;
        runners[i].stamina = 10.0f;
    }
    player(1).money = player(2).money = 100000; // enough for every race's tickets
    startLedgerDay();
    int deadHeats = 0, wins = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        ASSERT_EQ(placeTicket(1, 1, BET_WIN, 10), BetOutcome::Accepted);
        ASSERT_EQ(placeTicket(2, 6, BET_SHOW, 4), BetOutcome::Accepted);
        const FinishingOrder order = runWholeRace(runners, seed);
        std::array<int32_t, RUNNER_COUNT> places{};
        std::copy(std::begin(order.place), std::end(order.place), places.begin());
        std::sort(places.begin(), places.end());
        deadHeats += std::adjacent_find(places.begin(), places.end()) != places.end() ? 1 : 0;
        finish(std::to_array(order.place));
        const int32_t before = player(1).money;
        const RaceSettlement& record = settleRace();
        ASSERT_TRUE(placesAreOneToTen(record)) << "seed " << seed;
        const bool won = record.place[0] == 1;
        wins += won ? 1 : 0;
        EXPECT_EQ(record.players[0].stakesBack, won ? 10 : 0) << "seed " << seed;
        closeRace();
        EXPECT_EQ(player(1).money > before, won) << "seed " << seed;
        ASSERT_TRUE(ledgersBalance()) << "seed " << seed;
        resetRaceRecords();
        settings.raceNumber = 3;
    }
    EXPECT_GT(deadHeats, 0); // the lots were drawn on real dead heats
    EXPECT_GT(wins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settlement, LevelRunners,
    ::testing::Values(LevelCase{"none level", {3, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
                      LevelCase{"dead heat for the lead", {2, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      LevelCase{"three level for second", {1, 4, 4, 4, 5, 6, 7, 8, 9, 10}},
                      LevelCase{"four level for the lead", {4, 4, 4, 4, 5, 6, 7, 8, 9, 10}}));
} // namespace
