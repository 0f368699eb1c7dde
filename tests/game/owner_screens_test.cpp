// SPDX-License-Identifier: GPL-3.0-or-later
// The owner's race day as it shows on screen: the post-time and race plates after a visit to
// the stable, the entry fee line on the betting screen, and the stable's "next race" column
// once the horse's race is over.
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "platform/assets.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <string>

namespace {
constexpr int StableButtonX = 625, StableButtonY = 552;
constexpr int OwnerOkX = 560, OwnerOkY = 538;
constexpr int RowX = 220, RowOneY = 246;

bool overlap(const Sprite& a, const Sprite& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class OwnerScreens : public PlayedGame {
  protected:
    void toStable() {
        click(StableButtonX, StableButtonY);
        ASSERT_EQ(gameState, STATE_OWNER);
    }
    // The stable's OK: back to the betting it was opened from.
    void backToBetting() {
        click(OwnerOkX, OwnerOkY);
        ASSERT_EQ(gameState, STATE_BETTING);
    }
};

TEST_F(OwnerScreens, ThePlatesComeHomeApartAfterAVisitToTheStable) {
    startGame(IDM_OWNER_MODE, 1);
    toStable();
    frames(60); // the stable slides them right
    EXPECT_EQ(sPostTimeText.x, 355.0f);
    EXPECT_EQ(raceNumberPlate.x, 580.0f);
    backToBetting();
    frames(60);
    shot("plates_after_stable");
    EXPECT_EQ(sPostTimeText.x, 170.0f);
    EXPECT_EQ(sPostTimeText.y, 180.0f);
    EXPECT_EQ(raceNumberPlate.x, 400.0f);
    EXPECT_EQ(raceNumberPlate.y, 180.0f);
    EXPECT_FALSE(overlap(sPostTimeText, raceNumberPlate));
    // The clock is written beside its own plate, clear of the race number's.
    DrawnText drawn;
    frames(1);
    bool clockSeen = false;
    for (const DrawnText::Line& line : drawn.lines) {
        if (line.x == 290 && line.y == 180) {
            clockSeen = true;
            EXPECT_LT(line.x + textWidth(line.text.c_str(), fontArial20), raceNumberPlate.x)
                << line.text;
        }
    }
    EXPECT_TRUE(clockSeen);

    // The options screen takes them from there without laying one over the other either.
    toStable();
    frames(60);
    backToBetting();
    click(58, 263); // Settings
    ASSERT_EQ(gameState, STATE_OPTIONS);
    frames(60);
    EXPECT_FALSE(overlap(sPostTimeText, raceNumberPlate));
    EXPECT_EQ(sPostTimeText.x, 170.0f);
}

// Ann's horse, scheduled for the next day's first race, joins that card: the betting screen
// says what its fee was, the statement's record holds it, and once the race is run the stable
// shows the horse unscheduled.
TEST_F(OwnerScreens, TheEntryFeeIsToldAndTheRunHorseIsUnscheduledAfterItsRace) {
    startGame(IDM_OWNER_MODE, 1);
    toStable();
    answerDialog("HORSE_CREATE_DIALOG", {{ModalAction::SetText, IDC_HORSE_NAME, "Blue Yonder"},
                                         {ModalAction::Press, IDC_BUY, ""}});
    click(230, 558); // Buy, at the $25,000 price
    ASSERT_EQ(player(1).stableCount, 1);
    for (uint32_t command : {IDM_RACE[1], IDM_DAY[2], IDM_MONTH[1]}) {
        answerChoice("SET_DATE_MENU", command);
        rightClick(RowX, RowOneY);
    }
    backToBetting();
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("day 1 race " + std::to_string(race));
        {
            DrawnText drawn;
            frames(1);
            EXPECT_EQ(drawn.at(215, 233), "") << "no fee was paid for a card of day 1";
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
    const StableHorse& blue = player(1).stable[0];
    ASSERT_EQ(blue.entry, 10);
    const int32_t fee = entryFee(blue);
    {
        DrawnText drawn;
        frames(20);
        shot("entry_fee_line");
        EXPECT_EQ(drawn.at(215, 233),
                  "Entry fee $" + std::to_string(fee) + " paid for Blue Yonder, race 1");
    }
    const EntryFeePaid* paid = entryFeeForCurrentRace(1);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->fee, fee);
    EXPECT_EQ(paid->runner, 10);
    EXPECT_EQ(paid->day, 2);
    EXPECT_STREQ(paid->horse, "Blue Yonder");
    EXPECT_EQ(entryFeesTodayCount, 1);

    ASSERT_TRUE(skipTheRace());
    click(411, 539);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(blue.races, 1);
    {
        DrawnText drawn;
        frames(1);
        EXPECT_EQ(drawn.at(215, 233), "") << "race 2 took no fee";
    }
    toStable();
    DrawnText drawn;
    frames(30);
    shot("stable_after_race");
    EXPECT_EQ(drawn.at(358, 240), "Unscheduled");
    EXPECT_EQ(blue.schedRace, 1);
}
} // namespace
