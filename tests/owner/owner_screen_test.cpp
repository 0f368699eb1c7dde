// SPDX-License-Identifier: GPL-3.0-or-later
// The owner game played through the real frame loop with injected mouse input: choosing the
// mode, the way into the stable and back, buying and selling from the buttons, and scheduling
// from a row and from the "next race" heading.
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "owner/owner_screen.h"
#include "platform/assets.h"
#include "platform/modal.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <string>
#include <vector>

namespace {
// Plays the owner game from the betting screen to the stable by clicking at screen points and then
// reading the game's globals: gameState, selectedHorse and the player records. Answers for menus,
// dialogs and questions wait in `script` under the request's name and are used up when that
// request opens, so a test has to queue them before the click. What was opened collects in
// `shown`, which later checks search or count. A test reaches the stable through the button on the
// betting screen, and a purchase or sale there acts on the current player.
class OwnerGame : public PlayedGame {
  protected:
    // An owner game of `count` players, on its betting screen.
    void startOwnerGame(int count) { startGame(IDM_OWNER_MODE, count); }
    // The name is queued before the click because the dialog takes its answers when it opens. If
    // the player has too little money the dialog never opens, and the unused name stays in
    // `script` for the next purchase unless the test clears it.
    void buy(const std::string& name) {
        answerDialog("HORSE_CREATE_DIALOG", {{ModalAction::SetText, IDC_HORSE_NAME, name},
                                             {ModalAction::Press, IDC_BUY, ""}});
        click(230, 558);
    }
};

constexpr int StableButtonX = 625, StableButtonY = 552;
constexpr int OwnerOkX = 560, OwnerOkY = 538;
constexpr int RowX = 220;
// Gives a y inside a table row, counting from 1: rows are 25 apart from 240, and 6 more moves off
// the row's top edge. Row 1 gives 246 and row 3 gives 296.
int rowY(int row) {
    return 240 + 25 * (row - 1) + 6;
}

TEST_F(OwnerGame, TheNewGameButtonOffersBothModesAndOwnerModeGivesEachPlayer35000) {
    frames(120);
    answerChoice("GAME_MODE_MENU", IDM_OWNER_MODE);
    click(47, 210);
    EXPECT_TRUE(wasShown("GAME_MODE_MENU"));
    EXPECT_EQ(gameMode, MODE_OWNER);
    ASSERT_EQ(gameState, STATE_NEW_GAME);
    // The name fields have consecutive ids, so the second player's is IDC_PLAYER_NAME + 1.
    answerDialog("GET_2_NAMES_DIALOG", {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                                        {ModalAction::SetText, IDC_PLAYER_NAME + 1, "Bo"},
                                        {ModalAction::Press, IDC_START_GAME, ""}});
    click(417, 288); // two players
    ASSERT_EQ(gameState, STATE_BETTING);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(player(p).money, 35000);
        EXPECT_EQ(player(p).stableCount, 0);
    }
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.stakesRound, 0); // the first card is an ordinary one
    // Pool horses have file numbers from 1, so a number other than 0 shows that a card was built
    // for the first race.
    EXPECT_NE(runners[0].fileNumber, 0);
}

TEST_F(OwnerGame, OnTheBettingScreenTheNewGameIsConfirmedFirst) {
    startOwnerGame(1);
    // With No the test must end before the mode menu: its absence from `shown` shows that the
    // question comes first.
    answerChoice("Are you sure?", MODAL_NO);
    click(47, 210);
    EXPECT_TRUE(wasShown("Are you sure?"));
    EXPECT_FALSE(wasShown("GAME_MODE_MENU"));
    EXPECT_EQ(gameState, STATE_BETTING);

    answerChoice("Are you sure?", MODAL_YES);
    // A choice of 0 stands for a menu closed without a command. Even after Yes, the running game
    // and its mode must then stay as they were.
    answerChoice("GAME_MODE_MENU", 0); // dismissed: the game goes on
    click(47, 210);
    EXPECT_TRUE(wasShown("GAME_MODE_MENU"));
    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(gameMode, MODE_OWNER);
}

// The fault seen: OK led to an empty page whose one button led back to the betting.
TEST_F(OwnerGame, TheStableButtonLeadsToTheStableAndItsOkBackToTheBetting) {
    startOwnerGame(1);
    moveTo(StableButtonX, StableButtonY);
    shot("betting_stable_button");
    click(StableButtonX, StableButtonY);
    ASSERT_EQ(gameState, STATE_OWNER);
    frames(60);
    click(OwnerOkX, OwnerOkY);
    EXPECT_EQ(gameState, STATE_BETTING);
}

TEST_F(OwnerGame, ARaceDayGameHasNoStableButton) {
    startOwnerGame(1);
    // The mode is changed under a running game, so the screen and the click are the same as in the
    // test above and gameMode alone makes the difference.
    gameMode = MODE_RACE_DAY;
    click(StableButtonX, StableButtonY);
    EXPECT_EQ(gameState, STATE_BETTING);
}

TEST_F(OwnerGame, TheBuyButtonNeedsMoreMoneyThanThePrice) {
    startOwnerGame(1);
    click(StableButtonX, StableButtonY);
    Player& p = player(1);
    // Exactly the price is refused, because money must be greater than it: 25000 fails, while
    // 25001 buys the horse and leaves 1. The refusal comes before the name is asked.
    p.money = 25000;
    buy("Too Dear");
    EXPECT_TRUE(said("Not Enough Flow: You don't have enough money to buy this thoroughbred!"));
    EXPECT_FALSE(wasShown("HORSE_CREATE_DIALOG"));
    EXPECT_EQ(p.stableCount, 0);
    script.clear(); // the name that was never asked for

    p.money = 25001;
    buy("Just Enough");
    ASSERT_EQ(p.stableCount, 1);
    EXPECT_EQ(p.money, 1);
    EXPECT_STREQ(p.stable[0].name, "Just Enough");
}

TEST_F(OwnerGame, ThePriceButtonSetsTheNextPurchasesPrice) {
    startOwnerGame(1);
    click(StableButtonX, StableButtonY);
    answerDialog("BUYPRICE_DIALOG", {{ModalAction::SetText, IDC_PRICE, "15000"},
                                     {ModalAction::Press, IDC_SET_PRICE, ""}});
    click(230, 528);
    EXPECT_EQ(buyPrice, 15000);
    buy("Cheap");
    EXPECT_EQ(player(1).money, 20000);
    // Attributes start at the price divided by 3000, so 15000 gives 5.
    EXPECT_EQ(player(1).stable[0].speed, 5);
}

TEST_F(OwnerGame, SellingAsksFirstAndNeedsASelectedHorse) {
    startOwnerGame(1);
    click(StableButtonX, StableButtonY);
    Player& p = player(1);
    p.money = 200000;
    for (const char* name : {"One", "Two", "Three"}) {
        buy(name);
    }
    ASSERT_EQ(p.stableCount, 3);
    click(340, 558);
    EXPECT_TRUE(said("Select horse: You must select the horse you want to sell."));

    click(RowX, rowY(2));
    EXPECT_EQ(selectedHorse, 2);
    answerChoice("Sell", MODAL_NO);
    click(340, 558);
    // Worth $24,000 on the purchase curve (values of 8), less the buyer's tenth.
    EXPECT_TRUE(said("Sell: Are you sure you want to sell 'Two' for $21600?"));
    EXPECT_EQ(p.stableCount, 3);
    EXPECT_EQ(selectedHorse, 0);

    click(RowX, rowY(2));
    answerChoice("Sell", MODAL_YES);
    const int32_t money = p.money;
    click(340, 558);
    EXPECT_EQ(p.stableCount, 2);
    EXPECT_EQ(p.money, money + 21600);
    EXPECT_STREQ(p.stable[1].name, "Three");
    EXPECT_EQ(selectedHorse, 0);
}

TEST_F(OwnerGame, ARightClickOnARowOpensTheScheduleWithItsCheckMarks) {
    startOwnerGame(2);
    click(StableButtonX, StableButtonY);
    player(1).money = 200000;
    for (const char* name : {"Early Riser", "Night Owl", "Copper Kettle"}) {
        buy(name);
    }
    click(RowX, rowY(3));
    ASSERT_EQ(selectedHorse, 3);
    frames(40);
    shot("owner_three_horses");
    // Specialty 2 is the speed code, so Speed is the one training item that may carry a check
    // mark. Both fields are written before the right click because the marks are looked at as the
    // menu opens.
    player(1).stable[2].specialty = 2;
    player(1).ridesOwnHorses = 1;
    answerChoice("SET_DATE_MENU", IDM_DAY[20]);
    rightClick(RowX, rowY(3));
    ASSERT_TRUE(wasShown("SET_DATE_MENU"));
    EXPECT_TRUE(menuItemChecked("SET_DATE_MENU", IDM_SPEED));
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", IDM_ACCELERATION));
    EXPECT_FALSE(menuItemChecked("SET_DATE_MENU", IDM_ENDURANCE));
    EXPECT_TRUE(menuItemChecked("SET_DATE_MENU", IDM_RIDDEN_BY_OWNER));
    EXPECT_EQ(player(1).stable[2].schedDay, 20); // the command came back through the window
    EXPECT_EQ(selectedHorse, 3);
    // A right click on another row schedules that row's horse, with the marker beside it
    // while the menu is open.
    answerChoice("SET_DATE_MENU", IDM_DAY[9]);
    float markerWhileOpen = 0;
    // The marker can be read only while the menu is open, so this responder replaces the
    // fixture's. It must therefore do the same bookkeeping: record the request in `shown` and take
    // the next queued answer, or choose 0 when there is none.
    setModalResponder([&](const ModalRequest& request) {
        shown.push_back(request);
        markerWhileOpen = selectionMarker.y;
        ModalAnswer a;
        a.choice = 0;
        if (!script[request.name].empty()) {
            a = script[request.name].front();
            script[request.name].pop_front();
        }
        return a;
    });
    rightClick(RowX, rowY(1));
    EXPECT_EQ(markerWhileOpen, 240.0f);
    EXPECT_EQ(selectedHorse, 1);
    EXPECT_EQ(player(1).stable[0].schedDay, 9);
    EXPECT_EQ(player(1).stable[2].schedDay, 20);

    // Player 2 has no horses: the same row is no row of theirs.
    click(232, 130); // player 2's icon
    ASSERT_EQ(currentPlayer, 2);
    // An equal count afterwards shows that neither a menu nor a message was opened.
    const size_t menus = shown.size();
    rightClick(RowX, rowY(1));
    EXPECT_EQ(shown.size(), menus);
}

TEST_F(OwnerGame, TheNextRaceHeadingNeedsASelectionAndMoney) {
    startOwnerGame(1);
    click(StableButtonX, StableButtonY);
    Player& p = player(1);
    buy("Alpha");
    click(400, 210);
    EXPECT_TRUE(said("Select Horse: You must have a horse selected to schedule a race."));
    EXPECT_FALSE(wasShown("SET_DATE_MENU"));

    click(RowX, rowY(1));
    answerChoice("SET_DATE_MENU", IDM_MONTH[4]);
    click(400, 210);
    EXPECT_EQ(p.stable[0].schedMonth, 4);

    // A day is set by hand so that the check for 0 below means something: the refusal must also
    // unschedule the horse. The lowest entry fee is $500, so a player with no money can pay none.
    p.stable[0].schedDay = 9;
    p.money = 0;
    const size_t menus = shown.size();
    click(400, 210);
    EXPECT_TRUE(said("Entry Fee: You are unable to pay the entry fee for this race. You can race "
                     "your lower skill leveled horses in lower entry fee races, or you can sell "
                     "any of your horses in order to get some money."));
    EXPECT_EQ(shown.size(), menus + 1); // the message, no menu
    EXPECT_EQ(p.stable[0].schedDay, 0);
    frames(2);
    shot("owner_entry_fee");
}
} // namespace
