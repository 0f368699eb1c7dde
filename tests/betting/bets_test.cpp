// Bets as a player places them through the Place Bet dialog: the stake rules, a bet replaced,
// a bet refused, a bet without a type, and the type a player chose last.
#include "betting/betting_fixture.h"

#include "betting/results_screen.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "shell/handlers.h"
#include "support/drawn_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {
// Places bets through the real Place Bet dialog and checks the player's money, the bet held and
// the texts on the betting screen. The fixture's bet() sets the current player and horse, queues a
// scripted answer and opens the dialog; the responder hands out the answers in order and logs each
// window's text, so messages.back() is the latest one. DrawnText holds what was drawn at a
// position, so drawBettingScreen has to run before a lookup, and clear() separates one drawing
// from the next.
class Bets : public BettingFixture {};

// One typed amount with the day and money it is typed under, and the stake that must come out. The
// days matter because the cap of 1000 applies at 10 days before the stakes and not at 0.
struct StakeCase {
    std::string typed;
    int32_t daysUntilStakes;
    int32_t money;
    int32_t stake; // -1: refused for lack of money
};

class StakeRules : public BettingFixture, public ::testing::WithParamInterface<StakeCase> {};

TEST_P(StakeRules, TypedAmountsBecomeTheStakesOfTheRules) {
    const StakeCase& c = GetParam();
    settings.daysUntilStakes = c.daysUntilStakes;
    player(1).money = c.money;
    bet(1, 4, IDC_BET_WIN, c.typed);
    if (c.stake < 0) {
        EXPECT_EQ(player(1).money, c.money);
        EXPECT_FALSE(betOnCurrentRace(player(1)));
        // The fixture logs a window as its name, a colon and its text, so "Amount Error" is the
        // box's title.
        EXPECT_EQ(messages.back(), "Amount Error: You don't have that much money.");
        return;
    }
    // Stops here when no bet was taken, since the fields below would mean nothing, and prints the
    // last message to show why.
    ASSERT_TRUE(betOnCurrentRace(player(1))) << messages.back();
    EXPECT_EQ(player(1).betAmount, c.stake);
    EXPECT_EQ(player(1).money, c.money - c.stake);
    EXPECT_EQ(player(1).betHorse, 4);
    EXPECT_EQ(player(1).betType, BET_WIN);
}

// Text that is not a plain whole number, such as "$50", "12.50" or "7 5", and amounts below 2
// become the minimum of 2; spaces around a number are ignored. The cap comes before the money
// check: 1001 with 999 in hand is cut to 1000 and still refused. Twenty digits count as a very
// large amount and do not wrap round: capped to 1000 at 10 days, refused at 0. The largest int32
// value can still be staked whole.
INSTANTIATE_TEST_SUITE_P(
    PlaceBet, StakeRules,
    ::testing::Values(StakeCase{"1", 10, 1000, 2}, StakeCase{"0", 10, 1000, 2},
                      StakeCase{"-50", 10, 1000, 2}, StakeCase{"fifty", 10, 1000, 2},
                      StakeCase{"", 10, 1000, 2}, StakeCase{"$50", 10, 1000, 2},
                      StakeCase{"12.50", 10, 1000, 2}, StakeCase{"7 5", 10, 1000, 2},
                      StakeCase{"  75 ", 10, 1000, 75}, StakeCase{"1000", 10, 1000, 1000},
                      StakeCase{"5000", 10, 6000, 1000}, StakeCase{"5000", 0, 6000, 5000},
                      StakeCase{"99999999999999999999", 10, 6000, 1000},
                      StakeCase{"99999999999999999999", 0, 6000, -1},
                      StakeCase{"2147483647", 0, 2147483647, 2147483647},
                      StakeCase{"1001", 10, 999, -1}));

TEST_F(Bets, ASecondBetReplacesTheFirstAndARefusedOneCancelsIt) {
    DrawnText drawn;
    bet(1, 4, IDC_BET_WIN, "1000");
    EXPECT_EQ(player(1).money, 0);
    drawBettingScreen();
    // The bets column has one row per horse, 28 pixels apart from y 250, so horse 4 is at 250 + 28
    // * 3 = 334.
    EXPECT_EQ(drawn.at(450, 250 + 28 * 3), "$1000 - Win");
    EXPECT_EQ(drawn.at(525, 105), "$1000 on #4 to WIN");

    // The $1000 comes back before the $500 goes.
    bet(1, 7, IDC_BET_PLACE, "500");
    EXPECT_EQ(player(1).money, 500);
    EXPECT_EQ(player(1).betHorse, 7);
    EXPECT_EQ(player(1).betType, BET_PLACE);
    EXPECT_EQ(player(1).betAmount, 500);

    // $300 left after a $100 bet: $500 is refused, the $100 is back and the bet is gone; the
    // dialog stays open, and a smaller stake typed into it is taken.
    player(1).money = 400;
    // Voids the $500 bet still held. Otherwise its stake would be paid back with the next bet,
    // leaving 400 + 500 - 100 = 800 and not 300.
    player(1).betDay = NO_BET_DAY;
    bet(1, 2, IDC_BET_SHOW, "100");
    ASSERT_EQ(player(1).money, 300);
    // No type is pressed: the Show chosen for the $100 bet is still pending and serves both tries.
    ModalAnswer again = betAnswer(0, "500");
    again.actions.push_back({ModalAction::SetText, IDC_BET_AMOUNT, "50"});
    again.actions.push_back({ModalAction::Press, IDC_PLACE_BET, ""});
    bet(1, 2, again);
    EXPECT_EQ(messages.back(), "Amount Error: You don't have that much money.");
    // 300 left + 100 paid back - 50 staked = 350. The refused try must not pay the $100 back a
    // second time.
    EXPECT_EQ(player(1).money, 350);
    EXPECT_EQ(player(1).betAmount, 50);
    EXPECT_EQ(player(1).betType, BET_SHOW);

    player(1).money = 400;
    bet(1, 2, 0, "500");
    // The $50 bet is still held when the money is set to 400, so its stake comes back and the
    // refused $500 takes nothing: 400 + 50 = 450.
    EXPECT_EQ(player(1).money, 450);
    EXPECT_EQ(player(1).betYear, CANCELLED_BET_YEAR);
    drawn.clear();
    drawBettingScreen();
    EXPECT_EQ(drawn.at(525, 105), "No Bets");
    EXPECT_EQ(drawn.at(450, 250), "None");
}

TEST_F(Bets, ABetWithoutATypeIsRefusedAndMovesNothing) {
    // A bet held from earlier on this race, as if the type had been forgotten since.
    bet(1, 3, IDC_BET_WIN, "100");
    pendingBetType[1] = 0;
    // A copy, so the checks below compare with the player as they were before the refused bet.
    const Player before = player(1);

    ModalAnswer answer = betAnswer(0, "300");
    bet(1, 8, answer);
    EXPECT_EQ(messages.back(), "Bet Type: Choose Win, Place or Show.");
    // Unlike a refused amount, a missing type leaves the old bet standing: it is found before the
    // old stake is paid back.
    EXPECT_EQ(player(1).money, before.money);
    EXPECT_EQ(player(1).betHorse, 3);
    EXPECT_EQ(player(1).betAmount, 100);
    EXPECT_TRUE(betOnCurrentRace(player(1)));

    // The dialog stayed open: choosing a type there and pressing again places the bet.
    answer.actions.push_back({ModalAction::Press, IDC_BET_SHOW, ""});
    answer.actions.push_back({ModalAction::Press, IDC_PLACE_BET, ""});
    // The script still begins with its first "Place Bet" press. With no type pending that press is
    // refused again, and the added presses then choose Show and place the bet.
    pendingBetType[1] = 0;
    bet(1, 8, answer);
    EXPECT_EQ(player(1).betHorse, 8);
    EXPECT_EQ(player(1).betType, BET_SHOW);
    // The $100 on horse 3 comes back before the $300 goes: 900 + 100 - 300 = 700.
    EXPECT_EQ(player(1).money, before.money + 100 - 300);
}

// A radio button, the type it must store, and the wording of that bet in the horse's row and on
// the player's panel.
struct TypeCase {
    int control;
    int32_t type;
    const char* column;
    const char* panel;
};

class BetTypes : public BettingFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(BetTypes, EachRadioButtonBetsItsOwnType) {
    const TypeCase& c = GetParam();
    DrawnText drawn;
    bet(1, 6, c.control, "40");
    EXPECT_EQ(pendingBetType[1], c.type);
    EXPECT_EQ(player(1).betType, c.type);
    drawBettingScreen();
    EXPECT_EQ(drawn.at(450, 250 + 28 * 5), c.column);
    EXPECT_EQ(drawn.at(525, 105), c.panel);
}

INSTANTIATE_TEST_SUITE_P(
    PlaceBetDialog, BetTypes,
    ::testing::Values(TypeCase{IDC_BET_WIN, BET_WIN, "$40 - Win", "$40 on #6 to WIN"},
                      TypeCase{IDC_BET_PLACE, BET_PLACE, "$40 - Place", "$40 on #6 to PLACE"},
                      TypeCase{IDC_BET_SHOW, BET_SHOW, "$40 - Show", "$40 on #6 to SHOW"}));

TEST_F(Bets, CancelChangesNothingButTheChosenTypeStaysForLaterRaces) {
    ModalAnswer cancelled;
    cancelled.actions.push_back({ModalAction::Press, IDC_BET_PLACE, ""});
    cancelled.actions.push_back({ModalAction::SetText, IDC_BET_AMOUNT, "90"});
    cancelled.actions.push_back({ModalAction::Press, IDC_CANCEL, ""});
    // Set by hand because the dialog is run directly here, not through bet(), so that its return
    // value can be checked.
    chosenHorse = 5;
    dialogAnswers.push_back(cancelled);
    EXPECT_EQ(runGameDialog("PLACE_BET_DIALOG"), 1); // closed by Cancel itself
    EXPECT_EQ(player(1).money, 1000);
    EXPECT_FALSE(betOnCurrentRace(player(1)));

    // The answer presses no type, so Place can come only from the cancelled dialog. The typed 90
    // was not staked there: 1000 - 90 = 910 after this one bet.
    bet(1, 5, 0, "90");
    EXPECT_EQ(player(1).betType, BET_PLACE);
    EXPECT_EQ(player(1).money, 910);

    // The next race: the bet is void, the type is not.
    finishRaceWon(1);
    leaveResults();
    ASSERT_EQ(settings.raceNumber, 2);
    bet(1, 9, 0, "10");
    EXPECT_EQ(player(1).betType, BET_PLACE);
    EXPECT_EQ(player(1).betHorse, 9);
}

// The type "Place Bet" will use stands ticked when the dialog opens, in both of its forms;
// none before the player has chosen one.
TEST_F(Bets, TheDialogOpensWithThePendingTypeTicked) {
    // Static so that the lambda can reach it without a capture, which a plain function pointer
    // needs.
    static std::vector<int> ticked;
    const DialogProc recordTicks = [](Dialog* dialog, uint32_t message, uint32_t w, uint32_t l) {
        // The game's own procedure has to run first: it sets the ticks during DLG_INIT, and
        // reading them earlier would find none.
        const int32_t result = gameDialogProc(dialog, message, w, l);
        if (message == DLG_INIT) {
            for (int id = IDC_BET_WIN; id <= IDC_BET_SHOW; ++id) {
                if (isRadioChecked(dialog, id)) {
                    ticked.push_back(id);
                }
            }
            // Closes the dialog while it is still opening, so no button has to be pressed.
            endDialog(dialog, 2);
        }
        return result;
    };
    // A static list outlives the test, so ticks from an earlier run in the same process must go.
    ticked.clear();
    runDialog("PLACE_BET_DIALOG", recordTicks);
    EXPECT_TRUE(ticked.empty());
    pendingBetType[1] = BET_SHOW;
    runDialog("PLACE_BET_DIALOG", recordTicks);
    pendingBetType[1] = BET_PLACE;
    runDialog("PLACE_BET_BOOK_DIALOG", recordTicks);
    // One entry per opening with a type pending also proves that no second button was ticked.
    EXPECT_EQ(ticked, (std::vector<int>{IDC_BET_SHOW, IDC_BET_PLACE}));
}

TEST_F(Bets, EachPlayerBetsWithTheirOwnMoneyAndType) {
    startGame(2);
    bet(1, 1, IDC_BET_WIN, "100");
    bet(2, 2, IDC_BET_SHOW, "200");
    // Replaces Bob's $200 bet and keeps his Show: 1000 - 200 + 200 - 300 = 700.
    bet(2, 3, 0, "300");
    EXPECT_EQ(player(1).money, 900);
    EXPECT_EQ(player(1).betHorse, 1);
    EXPECT_EQ(player(2).money, 700);
    EXPECT_EQ(player(2).betHorse, 3);
    EXPECT_EQ(player(2).betType, BET_SHOW);
    EXPECT_EQ(pendingBetType[1], BET_WIN);

    DrawnText drawn;
    drawBettingScreen();
    // Two players: both on the panel, the bets column of the current player only.
    EXPECT_EQ(drawn.at(525, 94), "Ann - $900");
    EXPECT_EQ(drawn.at(525, 105), "$100 on #1 to WIN");
    EXPECT_EQ(drawn.at(525, 120), "Bob - $700");
    EXPECT_EQ(drawn.at(525, 131), "$300 on #3 to SHOW");
    // bet() left player 2 as the current player, so the column shows Bob's horse 3, and the row of
    // Ann's horse 1 stays empty.
    EXPECT_EQ(drawn.at(450, 250 + 28 * 2), "$300 - Show");
    EXPECT_EQ(drawn.at(450, 250), "");
}

// The pointer over a screen object, pressed in this frame after being up in the last.
void clickOn(const Sprite& sprite) {
    // Aims at the middle of the sprite, so the sprite must already have its size and its place on
    // the screen.
    mouseX = static_cast<int>(sprite.x) + sprite.width / 2;
    mouseY = static_cast<int>(sprite.y) + sprite.height / 2;
    mouseButtons[0] = 0x80;
    leftReleased = 1;
}

TEST_F(Bets, TheScreensButtonsBetChooseThePlayerAndGoToTheTrack) {
    startGame(3);
    createPlayerIcons(3);
    drawBettingScreen(); // places the icons and buttons

    clickOn(horseButton[7]);
    // Queued before the drawing, because drawBettingScreen itself handles the click and opens the
    // dialog within that call.
    dialogAnswers.push_back(betAnswer(IDC_BET_WIN, "25"));
    drawBettingScreen();
    EXPECT_EQ(player(1).betHorse, 7);
    EXPECT_EQ(player(1).money, 975);

    DrawnText drawn;
    clickOn(playerIcon[3]);
    drawBettingScreen();
    EXPECT_EQ(currentPlayer, 3);
    // Button up and pointer away, so the next drawing shows the chosen player without handling the
    // click again.
    mouseButtons[0] = 0;
    mouseX = mouseY = 0;
    drawn.clear();
    drawBettingScreen();
    EXPECT_EQ(drawn.at(155, 550), "Cy");
    EXPECT_EQ(drawn.at(260 + 8, 105 + 50), "^");

    clickOn(trackButton);
    drawBettingScreen();
    EXPECT_EQ(gameState, STATE_RACE);
    EXPECT_EQ(betPanel.x, 343.0f);
    EXPECT_EQ(betPanel.y, 45.0f);
}

TEST_F(Bets, OnePlayerHasNoIconsAndNoMarker) {
    DrawnText drawn;
    drawBettingScreen();
    EXPECT_EQ(drawn.at(155, 550), "Ann");
    // Looks for the marker anywhere on the screen, not just at the place it has with three
    // players.
    EXPECT_FALSE(drawn.has("^"));
}

TEST_F(Bets, TheHeadingKeepsItsDateThroughTheMonthWithoutAName) {
    DrawnText drawn;
    settings.month = 10;
    settings.day = 31;
    drawBettingScreen();
    EXPECT_EQ(drawn.at(650, 90), "October 31, 2002");
    settings.month = 11;
    settings.day = 1;
    drawn.clear();
    drawBettingScreen();
    // Month 11 has no name to show, so the date line keeps its last text while the line below it
    // is still drawn from the settings.
    EXPECT_EQ(drawn.at(650, 90), "October 31, 2002");
    EXPECT_EQ(drawn.at(650, 108), "Days until stakes: 10");

    // With a round and a race of the stakes set, the heading gains two lines, each number shown
    // out of 4.
    settings.stakesRound = 2;
    settings.stakesRace = 3;
    drawn.clear();
    drawBettingScreen();
    EXPECT_EQ(drawn.at(650, 170), "*STAKES RACE*");
    EXPECT_EQ(drawn.at(675, 190), "Round 2/4   Race 3/4");
}
} // namespace
