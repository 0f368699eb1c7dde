// SPDX-License-Identifier: GPL-3.0-or-later
// An owner game of two played headless from the stable to the track: each player buys a horse
// and schedules it for a race of the next day, pays its entry fee when that card is drawn,
// finds it on the card under its own name, watches it run in the game's frames, and is paid its
// share of the purse, with the horse's record and training to show for it.
#include "betting/bets.h"
#include "data/game_state.h"
#include "data/horse_value.h"
#include "data/odds_table.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <string>

namespace {
constexpr int StableButtonX = 625, StableButtonY = 552;
constexpr int OwnerOkX = 560, OwnerOkY = 538;
constexpr int RowX = 220, RowOneY = 246;

class OwnerDay : public PlayedGame {
  protected:
    // On the betting screen: the player's icon, the stable, a horse bought at `price`,
    // scheduled from its row's menu, and back to the betting by the stable's OK.
    void buyAndSchedule(int number, const char* name, int32_t price, uint32_t specialty, int day,
                        int race) {
        click(number == 1 ? 190 : 232, 131);
        ASSERT_EQ(currentPlayer, number);
        click(StableButtonX, StableButtonY);
        ASSERT_EQ(gameState, STATE_OWNER);
        answerDialog("BUYPRICE_DIALOG", {{ModalAction::SetText, IDC_PRICE, std::to_string(price)},
                                         {ModalAction::Press, IDC_SET_PRICE, ""}});
        click(217, 529); // "Set Price"
        answerDialog("HORSE_CREATE_DIALOG", {{ModalAction::SetText, IDC_HORSE_NAME, name},
                                             {ModalAction::Press, IDC_BUY, ""}});
        click(230, 558); // "Buy"
        ASSERT_EQ(player(number).stableCount, 1);
        for (uint32_t command : {IDM_RACE[race], IDM_DAY[day], IDM_MONTH[1], specialty}) {
            answerChoice("SET_DATE_MENU", command);
            rightClick(RowX, RowOneY);
        }
        click(OwnerOkX, OwnerOkY); // back to the betting
        ASSERT_EQ(gameState, STATE_BETTING);
    }
};

TEST_F(OwnerDay, TwoOwnersRaceTheirHorsesTheNextDayAndArePaidByTheRules) {
    startGame(IDM_OWNER_MODE, 2);
    ASSERT_EQ(settings.day, 1);
    buyAndSchedule(1, "Red Lantern", 25000, IDM_SPEED, 2, 1);
    buyAndSchedule(2, "Blue Yonder", 15000, IDM_ENDURANCE, 2, 1);
    const StableHorse& red = player(1).stable[0];
    const StableHorse& blue = player(2).stable[0];
    EXPECT_EQ(player(1).money, 35000 - 25000);
    EXPECT_EQ(player(2).money, 35000 - 15000);
    EXPECT_EQ(red.schedDay, 2);
    EXPECT_EQ(red.schedMonth, 1);
    EXPECT_EQ(red.schedRace, 1);
    EXPECT_EQ(red.specialty, 2);
    EXPECT_EQ(blue.specialty, 4);

    // The rest of the first day, the End of Day saved, and the card of the next day's first race.
    const int32_t redKeep = keepCostPerDay(red);
    const int32_t blueKeep = keepCostPerDay(blue);
    EXPECT_EQ(redKeep, 150 + 24); // $24,000 of values at a tenth of a percent
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("day 1 race " + std::to_string(race));
        ASSERT_EQ(settings.raceNumber, race);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            EXPECT_NE(runners[i].fileNumber, 0) << "no owner's horse runs on day 1";
        }
        ASSERT_TRUE(skipTheRace());
        if (race < 10) {
            click(411, 539);
        } else {
            answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
            frames(15);
        }
        ASSERT_EQ(gameState, STATE_BETTING);
    }
    ASSERT_EQ(settings.day, 2);
    ASSERT_EQ(settings.raceNumber, 1);

    // Both are on the card, in the two highest slots, and each owner paid the first day's keep
    // and $500 a skill level.
    EXPECT_STREQ(runners[9].name, "Red Lantern");
    EXPECT_STREQ(runners[8].name, "Blue Yonder");
    shot("owner_horses_on_card");
    EXPECT_EQ(runners[9].fileNumber, 0);
    EXPECT_EQ(red.entry, 10);
    EXPECT_EQ(blue.entry, 9);
    const int32_t redFee = entryFee(red);
    const int32_t blueFee = entryFee(blue);
    EXPECT_EQ(redFee, 500);
    EXPECT_EQ(player(1).money, 10000 - redKeep - redFee);
    EXPECT_EQ(player(2).money, 20000 - blueKeep - blueFee);
    // The saved game already holds the fees the new day's first card took: a game closed
    // here continues with the money the players see.
    SavedGame saved;
    ASSERT_EQ(readSavedGame(saved), SavedGameLoad::Loaded);
    EXPECT_EQ(saved.players[0].money, player(1).money);
    EXPECT_EQ(saved.players[1].money, player(2).money);
    EXPECT_EQ(saved.players[0].stable[0].entry, 10);
    {
        DrawnText drawn;
        frames(1);
        EXPECT_EQ(drawn.at(215, 250 + 28 * 9), "Red Lantern");
        EXPECT_EQ(drawn.at(215, 250 + 28 * 8), "Blue Yonder");
    }

    // Ann backs her own horse to show; then the race, watched to its end.
    click(190, 131);
    answerDialog("PLACE_BET_DIALOG", {{ModalAction::Press, IDC_BET_SHOW, ""},
                                      {ModalAction::SetText, IDC_BET_AMOUNT, "200"},
                                      {ModalAction::Press, IDC_PLACE_BET, ""}});
    click(154, 258 + 28 * 9);
    ASSERT_EQ(player(1).tickets.tickets[0].horse, 10);
    const int32_t annBefore = player(1).money + 200;
    const int32_t bobBefore = player(2).money;
    const StableHorse redBefore = red;
    const StableHorse blueBefore = blue;
    ASSERT_TRUE(watchTheRace());
    frames(3);
    const int redPlace = runners[9].place;
    const int bluePlace = runners[8].place;
    const int32_t redOdds = oddsToOne(9);
    click(411, 539);
    ASSERT_EQ(gameState, STATE_BETTING);

    // Money: the stake and the show payout (first three), the purse shares of the class of the
    // better horse (Red Lantern, one $500 level: a $3,000 purse), and each horse's training.
    const int32_t share[] = {0, 1800, 900, 300};
    const int32_t redTraining = trainingFee(redBefore);
    const int32_t blueTraining = trainingFee(blueBefore);
    EXPECT_EQ(redTraining, 2500); // a specialty: 1.5 points in it, half a point in each other
    const int32_t showWon = static_cast<int32_t>((redOdds * 200 + 200) * 0.66);
    const int32_t bet = redPlace <= 3 ? showWon + 200 : 0;
    EXPECT_EQ(player(1).money,
              annBefore - 200 + bet + (redPlace <= 3 ? share[redPlace] : 0) - redTraining)
        << "Red Lantern finished " << redPlace;
    EXPECT_EQ(player(2).money, bobBefore + (bluePlace <= 3 ? share[bluePlace] : 0) - blueTraining)
        << "Blue Yonder finished " << bluePlace;

    // Records and training: one race each, the place counted, the specialty trained by 0..3 and
    // the other two values by the same 0 or 1.
    struct Check {
        const StableHorse& now;
        const StableHorse& before;
        int place;
    };
    for (const Check& c : {Check{red, redBefore, redPlace}, Check{blue, blueBefore, bluePlace}}) {
        SCOPED_TRACE(c.now.name);
        EXPECT_EQ(c.now.races, c.before.races + 1);
        EXPECT_EQ(c.now.wins, c.before.wins + (c.place == 1));
        EXPECT_EQ(c.now.places, c.before.places + (c.place == 2));
        EXPECT_EQ(c.now.shows, c.before.shows + (c.place == 3));
    }
    const int redGeneral = red.acceleration - redBefore.acceleration;
    EXPECT_TRUE(redGeneral == 0 || redGeneral == 1);
    EXPECT_EQ(red.endurance - redBefore.endurance, static_cast<float>(redGeneral));
    EXPECT_GE(red.speed - redBefore.speed, 0);
    EXPECT_LE(red.speed - redBefore.speed, 3);
    const int blueGeneral = blue.speed - blueBefore.speed;
    EXPECT_TRUE(blueGeneral == 0 || blueGeneral == 1);
    EXPECT_EQ(blue.acceleration - blueBefore.acceleration, blueGeneral);
    EXPECT_GE(blue.endurance - blueBefore.endurance, 0.0f);
    EXPECT_LE(blue.endurance - blueBefore.endurance, 3.0f);
    // The race is over: neither horse is on the next card, and no fee was taken for it.
    EXPECT_STRNE(runners[9].name, "Red Lantern");
    EXPECT_STRNE(runners[8].name, "Blue Yonder");
}
} // namespace
