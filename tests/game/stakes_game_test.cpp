// SPDX-License-Identifier: GPL-3.0-or-later
// A whole stakes series played headless through the game, from the last race of the day before
// it: the notices, the stakes cards and the round line on the betting screen, every race run
// and left through the results screen with its eliminations, the End of Day after each round,
// the final's post time, the champion screen, the pool renewed, and the first race day of the
// ten to the next series. The rules of each race and round are checked as stakes_series_test
// checks them; it also runs the hundred races to the next series.
#include "data/calendar.h"
#include "data/game_state.h"
#include "data/hall_of_fame.h"
#include "data/horse_file.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "owner/stakes_checks.h"
#include "platform/events.h"
#include "platform/input.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
class StakesGame : public PlayedGame {
  protected:
    void SetUp() override {
        PlayedGame::SetUp();
        // The notices wait for S, the pool's reset notice for C, inside a frame: a player reads
        // each one and presses the key. Which notice was up is noted as it is answered.
        setPumpHook([this](uint64_t) {
            const char* notice = announceStakesStart        ? "series"
                                 : announceStakesRound2     ? "round 2"
                                 : announceStakesRound3     ? "round 3"
                                 : announceStakesRound4     ? "round 4"
                                 : settings.raceNumber == 0 ? "pool renewed"
                                                            : nullptr;
            const uint8_t key = settings.raceNumber == 0 ? KEY_C : KEY_S;
            if (keyDown) {
                injectKey(keyDown, false);
                keyDown = 0;
            } else if (notice && inFrame) {
                injectKey(key, true);
                keyDown = key;
                if (notices.empty() || notices.back() != notice) {
                    notices.push_back(notice);
                    // A stakes notice stands over a screen its frame drew whole, not over the
                    // results it was left from.
                    if (settings.raceNumber != 0) {
                        EXPECT_EQ(gameState, frameBeganOn) << notice;
                    }
                }
            }
        });
    }
    void TearDown() override {
        setPumpHook(nullptr);
        PlayedGame::TearDown();
    }
    // Leaves the results: OK, or Save/Continue of the End of Day dialog that ends a day or a
    // round, and the final's "OK".
    void leaveResults() {
        const bool dayOrRoundEnds = settings.raceNumber == settings.racesPerDay ||
                                    settings.stakesRace == stakesRacesInRound(settings.stakesRound);
        if (settings.stakesRound == 0 ? settings.raceNumber < 10 : !dayOrRoundEnds) {
            click(411, 539);
            return;
        }
        answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
        if (settings.stakesRound == 4) {
            answerDialog("GAME_END_OK", {{ModalAction::Press, IDC_GAME_END_OK, ""}});
        }
        frames(15);
    }
    bool raceOfTheSeries() { return watchSeries ? watchTheRace() : skipTheRace(); }

    uint8_t keyDown = 0;
    std::vector<std::string> notices;
    // The series' eighteen races are run at once by the race engine from the opening of the
    // gate; with STRIDEMARK_WATCH_RACES set they run in the game's frames instead (about two
    // minutes). The ordinary races after it are always run at once.
    bool watchSeries = std::getenv("STRIDEMARK_WATCH_RACES") != nullptr;
};

TEST_F(StakesGame, AWholeSeriesRunsThroughTheGameAndTheNextIsTenRaceDaysAway) {
    startGame(IDM_RACE_DAY_MODE, 1);
    // The last race of the last ordinary day before the series.
    settings.daysUntilStakes = 1;
    settings.raceNumber = 10;
    frames(2);
    ASSERT_EQ(settings.cardRace, 10);
    ASSERT_TRUE(skipTheRace());
    leaveResults();
    ASSERT_EQ(gameState, STATE_BETTING);

    // Round 1 has begun with this card: announced, the hundred best ranked, race 1 first.
    ASSERT_EQ(settings.stakesRound, 1);
    const int startDay = settings.day;
    const int racesOfRound[5] = {0, 10, 4, 2, 1};
    const int dayOfRound[5] = {0, startDay, startDay + 2, startDay + 3, startDay + 4};
    std::string champion;
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int qualified = 0;
        for (int race = 1; race <= racesOfRound[round]; ++race) {
            SCOPED_TRACE("race " + std::to_string(race));
            ASSERT_EQ(gameState, STATE_BETTING);
            ASSERT_EQ(settings.stakesRound, round);
            ASSERT_EQ(settings.stakesRace, race);
            EXPECT_EQ(settings.raceNumber, race);
            EXPECT_EQ(settings.day, dayOfRound[round]);
            if (round == 4) {
                EXPECT_EQ(settings.postMinutes, 4); // the final is called to the post at 4:00
            }
            {
                DrawnText drawn;
                frames(1);
                char line[48];
                std::snprintf(line, sizeof line, "Round %i/4   Race %i/%i", round, race,
                              racesOfRound[round]);
                EXPECT_EQ(drawn.at(650, 170), "*STAKES RACE*");
                EXPECT_EQ(drawn.at(675, 190), line);
            }
            const std::vector<int> entries = expectEntriesOnCard();
            ASSERT_TRUE(raceOfTheSeries());
            frames(3);
            const std::vector<int> through = qualifiersOf(entries, round);
            if (round == 4) {
                for (const Runner& r : runners) {
                    champion = r.place == 1 ? r.name : champion;
                }
            }
            DrawnText drawn;
            leaveResults();
            ASSERT_EQ(gameState, STATE_BETTING);
            if (round < 4) {
                expectEliminations(round, race, through);
                qualified += static_cast<int>(through.size());
            } else {
                // The champion screen named the winner of the final.
                EXPECT_EQ(drawn.at(150, 265), champion);
            }
        }
        if (round < 4) {
            expectPromoted(round, qualified, true);
        }
    }
    EXPECT_EQ(notices, (std::vector<std::string>{"series", "round 2", "round 3", "round 4",
                                                 "pool renewed"}));
    EXPECT_TRUE(wasShown("GAME_END_OK"));

    // After the final: no series, ten race days to the next, the pool renewed and every file
    // of it readable, and a fresh card of pool horses for race 1.
    EXPECT_EQ(settings.stakesRound, 0);
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.raceNumber, 1);
    for (int n = 1; n <= HorsePoolSize; ++n) {
        HorseFile h;
        EXPECT_TRUE(readHorseFile(n, h)) << "horse " << n;
        EXPECT_GE(h.races, 4);
        EXPECT_LE(h.races, 18);
    }
    cardHorses();

    const int finalDay = settings.day;
    // The champion is in the hall of fame, on disk too, with the price it paid.
    ASSERT_EQ(hallOfFame.championCount, 1);
    EXPECT_EQ(hallOfFame.champions[0].horse, champion);
    EXPECT_GE(hallOfFame.champions[0].winPriceCents, 200);
    EXPECT_EQ(loadHallFile(), "");
    EXPECT_EQ(hallOfFame.championCount, 1);
    // The renewed pool's horses are new: their past runs are a season of their own before the
    // renewal, none of the old horses' runs, on disk too.
    const int64_t renewed = calendarDayNumber(settings.day, settings.month, settings.year);
    for (bool onDisk : {false, true}) {
        if (onDisk) {
            EXPECT_EQ(loadHistoryFile(), "");
        }
        for (int n = 1; n <= HorsePoolSize; ++n) {
            const HorseHistory& h = poolHistories[n];
            ASSERT_EQ(h.count, HistoryRuns) << "horse " << n << (onDisk ? " on disk" : "");
            ASSERT_LT(calendarDayNumber(h.runs[0].day, h.runs[0].month, h.runs[0].year), renewed)
                << "horse " << n;
        }
    }
    // The first of the ten race days to the next series, through the game: a day of ordinary
    // races, and one day fewer to go.
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("race " + std::to_string(race) + " after the final");
        ASSERT_EQ(gameState, STATE_BETTING);
        ASSERT_TRUE(skipTheRace());
        leaveResults();
    }
    EXPECT_EQ(settings.stakesRound, 0);
    EXPECT_EQ(settings.day, finalDay + 1);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.daysUntilStakes, 9);
    EXPECT_EQ(notices.back(), "pool renewed");
}
} // namespace
