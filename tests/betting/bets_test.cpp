// SPDX-License-Identifier: GPL-3.0-or-later
// Tickets as a player places them through the Place Bet dialog: the stake rules, several
// tickets on a race and their limit, a ticket cancelled, a bet without a type, and the type a
// player chose last.
#include "betting/betting_fixture.h"

#include "betting/bet_slip_screen.h"
#include "betting/exotic_tickets.h"
#include "race/book.h"

#include "betting/results_screen.h"
#include "data/odds_table.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "shell/handlers.h"
#include "support/drawn_text.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {
class Bets : public BettingFixture {
  protected:
    static int held(int number) { return ticketsOnCurrentRace(player(number)); }
    static const Ticket& ticket(int number, int index) {
        return player(number).tickets.tickets[index];
    }
};

// Every stake box, the card's dialog and the slip's box (typed on the top row or on the
// keypad), in both game modes: one rule, one set of refusals, and never a stake cut down.
enum class StakeBox { Dialog, SlipTopRow, SlipKeypad };

struct StakeCase {
    std::string typed;
    int32_t daysUntilStakes;
    int32_t money;
    int32_t stake;       // 0: refused
    const char* refusal; // the message of a refusal
};

const char* const Smallest = "The smallest bet is $2.";
const char* const Whole = "Type the stake in whole dollars.";
const char* const Most = "The most is $1000 a ticket.";
const char* const MostStakesDay = "You don't have that much money.";
const StakeCase StakeCases[] = {
    {"1", 10, 1000, 0, Smallest},
    {"0", 10, 1000, 0, Smallest},
    {"-3", 10, 1000, 0, Smallest},
    {"-50", 10, 1000, 0, Smallest},
    {"1.5", 10, 1000, 0, Whole},
    {"12.50", 10, 1000, 0, Whole},
    {"5-0", 10, 1000, 0, Whole},
    {"", 10, 1000, 0, Whole},
    {"abc", 10, 1000, 0, Whole},
    {"   ", 10, 1000, 0, Whole},
    {"$50", 10, 1000, 0, Whole},
    {"7 5", 10, 1000, 0, Whole},
    {"1001", 10, 6000, 0, Most},
    {"5000", 10, 6000, 0, Most},
    {"99999999999", 10, 6000, 0, Most},
    {"99999999999999999999", 10, 6000, 0, Most},
    {"99999999999", 0, 6000, 0, MostStakesDay},
    {"2", 10, 1000, 2, nullptr},
    {"  75 ", 10, 1000, 75, nullptr},
    {"1000", 10, 6000, 1000, nullptr},
    {"5000", 0, 6000, 5000, nullptr},
    {"2147483647", 0, 2147483647, 2147483647, nullptr},
};

struct StakeSurface {
    StakeBox box;
    GameMode mode;
};

std::string surfaceName(const ::testing::TestParamInfo<StakeSurface>& info) {
    static const char* const boxes[] = {"Dialog", "SlipTopRow", "SlipKeypad"};
    return std::string(boxes[static_cast<int>(info.param.box)]) +
           (info.param.mode == MODE_OWNER ? "Owner" : "RaceDay");
}

class StakeRules : public BettingFixture, public ::testing::WithParamInterface<StakeSurface> {
  protected:
    // One frame of the slip with `key` down, then one with it up: a key press as the slip
    // reads it.
    static void pressOnSlip(uint8_t key) {
        keyState[key] = 1;
        drawBetSlipScreen();
        keyState[key] = 0;
        drawBetSlipScreen();
    }
    static void clickOnSlip(int x, int y) {
        mouseX = x;
        mouseY = y;
        mouseButtons[0] = 1;
        leftReleased = 1;
        drawBetSlipScreen();
        mouseButtons[0] = 0;
        drawBetSlipScreen();
    }
    // The scan code that types `c` on the top row or on the keypad.
    static uint8_t keyFor(char c, bool keypad) {
        static constexpr uint8_t pad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                          0x4C, 0x4D, 0x47, 0x48, 0x49};
        if (c >= '0' && c <= '9') {
            return keypad ? pad[c - '0'] : static_cast<uint8_t>(c == '0' ? 0x0B : 0x01 + c - '0');
        }
        return c == '-' ? (keypad ? 0x4A : 0x0C) : (keypad ? 0x53 : 0x34);
    }
    // The slip's box has keys for digits, "-" and "." only: other rows cannot be typed there.
    static bool typeable(const std::string& typed) {
        return typed.find_first_not_of("0123456789.-") == std::string::npos && typed.size() <= 12;
    }
    // An exacta on the book's two likeliest winners (so it is offered), the stake typed into
    // the slip's box, placed with the top row's or the keypad's Enter.
    void slipBet(const std::string& typed, bool keypad) {
        const ExoticBook* book = waitForExoticBook();
        ASSERT_NE(book, nullptr);
        int first = 0;
        int second = 1;
        for (int i = 1; i < RUNNER_COUNT; ++i) {
            if (book->wins[i] > book->wins[first]) {
                second = first;
                first = i;
            } else if (book->wins[i] > book->wins[second]) {
                second = i;
            }
        }
        openBetSlip();
        clickOnSlip(700, 390); // Clear picks
        clickOnSlip(176, 208 + 28 * first);
        clickOnSlip(176, 208 + 28 * second);
        clickOnSlip(745, 240); // Clear
        for (char c : typed) {
            pressOnSlip(keyFor(c, keypad));
        }
        pressOnSlip(keypad ? 0x9C : KEY_RETURN);
    }

    void slipRow(const StakeCase& c, bool keypad) {
        slipBet(c.typed, keypad);
        if (c.stake == 0) {
            EXPECT_EQ(betSlipMessage(), std::string(c.refusal));
            EXPECT_FALSE(exoticsOnCurrentRace(player(1)));
            EXPECT_EQ(player(1).money, c.money);
            return;
        }
        ASSERT_TRUE(exoticsOnCurrentRace(player(1))) << betSlipMessage();
        EXPECT_EQ(player(1).exotics.tickets[0].stake, c.stake);
        EXPECT_EQ(player(1).money, c.money - c.stake);
        cancelExoticFor(1, 0);
    }

    // A refused stake leaves the dialog open, so the answer's second try (a $5 stake) is what
    // places the ticket.
    void dialogRow(const StakeCase& c) {
        ModalAnswer answer = betAnswer(IDC_BET_WIN, c.typed);
        answer.actions.push_back({ModalAction::SetText, IDC_BET_AMOUNT, "5"});
        answer.actions.push_back({ModalAction::Press, IDC_PLACE_BET, ""});
        bet(1, 4, answer);
        const Ticket& t = player(1).tickets.tickets[0];
        ASSERT_EQ(ticketsOnCurrentRace(player(1)), 1);
        if (c.stake == 0) {
            EXPECT_EQ(messages.back(), std::string("Amount Error: ") + c.refusal);
            EXPECT_EQ(t.amount, 5);
            EXPECT_EQ(player(1).money, c.money - 5);
        } else {
            EXPECT_EQ(t.amount, c.stake);
            EXPECT_EQ(player(1).money, c.money - c.stake);
            EXPECT_EQ(t.horse, 4);
            EXPECT_EQ(t.type, BET_WIN);
        }
        cancelTicket(1, 0);
    }
};

// The rows share one card, so its book is made once for the slip's rows.
TEST_P(StakeRules, TypedAmountsAreStakesOrRefusedWithTheRule) {
    gameMode = GetParam().mode;
    for (const StakeCase& c : StakeCases) {
        SCOPED_TRACE("typed \"" + c.typed + "\" with " + std::to_string(c.daysUntilStakes) +
                     " days until the stakes");
        settings.daysUntilStakes = c.daysUntilStakes;
        player(1).money = c.money;
        if (GetParam().box == StakeBox::Dialog) {
            dialogRow(c);
        } else if (typeable(c.typed)) {
            slipRow(c, GetParam().box == StakeBox::SlipKeypad);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStakeBox, StakeRules,
                         ::testing::Values(StakeSurface{StakeBox::Dialog, MODE_RACE_DAY},
                                           StakeSurface{StakeBox::Dialog, MODE_OWNER},
                                           StakeSurface{StakeBox::SlipTopRow, MODE_RACE_DAY},
                                           StakeSurface{StakeBox::SlipTopRow, MODE_OWNER},
                                           StakeSurface{StakeBox::SlipKeypad, MODE_RACE_DAY},
                                           StakeSurface{StakeBox::SlipKeypad, MODE_OWNER}),
                         surfaceName);

// The fault seen: a show bet on #1 replaced a $2 win on #10, refunded. Now both stand, each
// stake taken as it is placed, and both are listed on the panel and on the card.
TEST_F(Bets, ASecondTicketStandsBesideTheFirst) {
    DrawnText drawn;
    bet(1, 10, IDC_BET_WIN, "2");
    bet(1, 1, IDC_BET_SHOW, "1000");
    EXPECT_EQ(messages.back(), "Amount Error: You don't have that much money.");
    bet(1, 1, IDC_BET_SHOW, "500");
    ASSERT_EQ(held(1), 2);
    EXPECT_EQ(player(1).money, 1000 - 2 - 500);
    EXPECT_EQ(std::make_tuple(ticket(1, 0).horse, ticket(1, 0).type, ticket(1, 0).amount),
              std::make_tuple(10, int32_t{BET_WIN}, 2));
    EXPECT_EQ(std::make_tuple(ticket(1, 1).horse, ticket(1, 1).type, ticket(1, 1).amount),
              std::make_tuple(1, int32_t{BET_SHOW}, 500));
    drawBettingScreen();
    EXPECT_EQ(drawn.at(525, 105), "$2 #10 W, $500 #1 S");
    EXPECT_EQ(drawn.at(450, 250 + 28 * 9), "$2 - Win");
    EXPECT_EQ(drawn.at(450, 250), "$500 - Show");

    // A second ticket on the same horse joins the first on its row.
    bet(1, 1, IDC_BET_WIN, "5");
    drawn.clear();
    drawBettingScreen();
    EXPECT_TRUE(drawn.has("$500 S  $5 W")) << drawn.at(450, 252);
}

// A card a damaged save left short: the empty saddle takes no ticket, whatever odds it shows.
TEST_F(Bets, AnEmptySaddleTakesNoTicket) {
    runners[3].filled = 0;
    runnerOdds[3] = 405;
    player(1).money = 100;
    EXPECT_EQ(placeTicket(1, 4, BET_WIN, 10), BetOutcome::NoRunner);
    EXPECT_EQ(player(1).money, 100);
    EXPECT_EQ(held(1), 0);
    EXPECT_EQ(placeTicket(1, 5, BET_WIN, 10), BetOutcome::Accepted);
}

TEST_F(Bets, TwelveTicketsAreTheMostOnARace) {
    for (int i = 0; i < TICKETS_PER_RACE; ++i) {
        bet(1, 1 + i % RUNNER_COUNT, IDC_BET_PLACE, "2");
    }
    EXPECT_EQ(held(1), TICKETS_PER_RACE);
    bet(1, 3, IDC_BET_PLACE, "2");
    EXPECT_EQ(messages.back(),
              "Ticket Limit: You hold 12 tickets on this race, the most there may be.");
    EXPECT_EQ(held(1), TICKETS_PER_RACE);
    EXPECT_EQ(player(1).money, 1000 - 2 * TICKETS_PER_RACE);
}

// A ticket is cancelled from the card's bets column, for its stake back; the others stay in
// their order.
TEST_F(Bets, ATicketCancelledFromTheCardGivesItsStakeBack) {
    bet(1, 3, IDC_BET_WIN, "20");
    bet(1, 5, IDC_BET_SHOW, "30");
    bet(1, 7, IDC_BET_PLACE, "40");
    ASSERT_EQ(player(1).money, 910);
    yesNo = MODAL_NO;
    mouseX = 470;
    mouseY = 250 + 28 * 4 + 5; // over #5's tickets
    mouseButtons[0] = 0x80;
    leftReleased = 1;
    drawBettingScreen();
    EXPECT_EQ(messages.back(), "Cancel Ticket: Cancel your $30 on #5 to SHOW? The $30 comes back.");
    EXPECT_EQ(held(1), 3);
    yesNo = MODAL_YES;
    leftReleased = 1;
    drawBettingScreen();
    ASSERT_EQ(held(1), 2);
    EXPECT_EQ(player(1).money, 940);
    EXPECT_EQ(ticket(1, 0).horse, 3);
    EXPECT_EQ(ticket(1, 1).horse, 7);
    EXPECT_FALSE(cancelTicket(1, 2));
}

TEST_F(Bets, ABetWithoutATypeIsRefusedAndMovesNothing) {
    pendingBetType[1] = 0;
    ModalAnswer answer = betAnswer(0, "300");
    bet(1, 8, answer);
    EXPECT_EQ(messages.back(), "Bet Type: Choose Win, Place or Show.");
    EXPECT_EQ(player(1).money, 1000);
    EXPECT_EQ(held(1), 0);

    // The dialog stayed open: choosing a type there and pressing again places the bet.
    answer.actions.push_back({ModalAction::Press, IDC_BET_SHOW, ""});
    answer.actions.push_back({ModalAction::Press, IDC_PLACE_BET, ""});
    bet(1, 8, answer);
    ASSERT_EQ(held(1), 1);
    EXPECT_EQ(ticket(1, 0).type, BET_SHOW);
    EXPECT_EQ(player(1).money, 700);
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
    EXPECT_EQ(player(1).tickets.tickets[0].type, c.type);
    drawBettingScreen();
    EXPECT_EQ(drawn.at(450, 250 + 28 * 5), c.column);
    EXPECT_EQ(drawn.at(525, 105), c.panel);
}

INSTANTIATE_TEST_SUITE_P(
    PlaceBetDialog, BetTypes,
    ::testing::Values(TypeCase{IDC_BET_WIN, BET_WIN, "$40 - Win", "$40 on #6 to WIN"},
                      TypeCase{IDC_BET_PLACE, BET_PLACE, "$40 - Place", "$40 on #6 to PLACE"},
                      TypeCase{IDC_BET_SHOW, BET_SHOW, "$40 - Show", "$40 on #6 to SHOW"}));

// The dialog never named the horse, and nothing said that a Classic ticket is paid at the odds
// at the off: the dialog names the horse, its number and its odds now, and the ticket keeps
// the odds it was taken at while the card's odds move on.
TEST_F(Bets, TheDialogNamesTheHorseAndTheTicketItsOddsAndHowItIsPaid) {
    oddsCode[2] = 5 + 397;
    bet(1, 3, IDC_BET_WIN, "10");
    EXPECT_EQ(std::string(betHorseText), "#3 " + std::string(runners[2].name) + ", 5 - 1 now");
    EXPECT_STREQ(betNoteText, "Pays at the odds at the off.");
    oddsCode[2] = 9 + 397;
    ASSERT_EQ(held(1), 1);
    EXPECT_EQ(ticketText(ticket(1, 0)),
              "$10 on #3 to WIN, taken at 5 - 1; pays at the odds at the off");
    DrawnText drawn;
    mouseX = 470;
    mouseY = 250 + 28 * 2 + 5;
    drawBettingScreen();
    EXPECT_EQ(drawn.at(150, 575), "$10 on #3 to WIN, taken at 5 - 1; pays at the odds at the off");
}

// "$1000 - Show" ran into the races column: the row's tickets stay left of it.
TEST_F(Bets, ABigStakeStaysInsideTheBetsColumn) {
    createGameFonts(); // the widths are the faces' own
    DrawnText drawn;
    bet(1, 2, IDC_BET_SHOW, "1000");
    drawBettingScreen();
    bool found = false;
    for (const DrawnText::Line& line : drawn.lines) {
        if (line.x == 450 && line.y >= 250 + 28 && line.y < 250 + 56 &&
            line.text.find("$1000") == 0) {
            found = true;
            const GameFont font = line.y == 250 + 28 ? fontComic17 : fontComic14;
            ASSERT_GT(textWidth(line.text.c_str(), font), 0);
            EXPECT_LE(450 + textWidth(line.text.c_str(), font), BetsColumnRight) << line.text;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(Bets, CancelChangesNothingButTheChosenTypeStaysForLaterRaces) {
    ModalAnswer cancelled;
    cancelled.actions.push_back({ModalAction::Press, IDC_BET_PLACE, ""});
    cancelled.actions.push_back({ModalAction::SetText, IDC_BET_AMOUNT, "90"});
    cancelled.actions.push_back({ModalAction::Press, IDC_CANCEL, ""});
    chosenHorse = 5;
    dialogAnswers.push_back(cancelled);
    EXPECT_EQ(runGameDialog("PLACE_BET_DIALOG"), 1); // closed by Cancel itself
    EXPECT_EQ(player(1).money, 1000);
    EXPECT_EQ(held(1), 0);

    bet(1, 5, 0, "90");
    EXPECT_EQ(ticket(1, 0).type, BET_PLACE);
    EXPECT_EQ(player(1).money, 910);

    // The next race: the tickets are void, the type is not.
    finishRaceWon(1);
    leaveResults();
    ASSERT_EQ(settings.raceNumber, 2);
    EXPECT_EQ(held(1), 0);
    bet(1, 9, 0, "10");
    EXPECT_EQ(held(1), 1);
    EXPECT_EQ(ticket(1, 0).type, BET_PLACE);
    EXPECT_EQ(ticket(1, 0).horse, 9);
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
    bet(2, 3, 0, "300");
    EXPECT_EQ(player(1).money, 900);
    EXPECT_EQ(ticket(1, 0).horse, 1);
    EXPECT_EQ(player(2).money, 500);
    EXPECT_EQ(held(2), 2);
    EXPECT_EQ(ticket(2, 1).horse, 3);
    EXPECT_EQ(ticket(2, 1).type, BET_SHOW);
    EXPECT_EQ(pendingBetType[1], BET_WIN);

    DrawnText drawn;
    drawBettingScreen();
    // Two players: both on the panel, the bets column of the current player only.
    EXPECT_EQ(drawn.at(525, 94), "Ann - $900");
    EXPECT_EQ(drawn.at(525, 105), "$100 on #1 to WIN");
    EXPECT_EQ(drawn.at(525, 120), "Bob - $500");
    // Bob's two tickets, as far as the panel's width allows (the card's column lists them all).
    EXPECT_EQ(drawn.at(525, 131).rfind("$200 #2 S, $300 #3", 0), 0u) << drawn.at(525, 131);
    EXPECT_EQ(drawn.at(450, 250 + 28 * 2), "$300 - Show");
    EXPECT_EQ(drawn.at(450, 250 + 28), "$200 - Show");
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
    dialogAnswers.push_back(betAnswer(IDC_BET_WIN, "25"));
    drawBettingScreen();
    EXPECT_EQ(ticket(1, 0).horse, 7);
    EXPECT_EQ(player(1).money, 975);

    DrawnText drawn;
    clickOn(playerIcon[3]);
    drawBettingScreen();
    EXPECT_EQ(currentPlayer, 3);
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

namespace {
// The fault seen: the panel showed two tickets at most ("$2 #1 W, $3 #4 S, $…"), and on the
// race and results screens it is the only list of them. Four players holding twelve tickets
// each, with big figures: over the frames of a race every ticket is written whole.
TEST_F(Bets, TheRaceAndResultsPanelWritesEveryTicketOfEveryPlayer) {
    startGame(4);
    for (int n = 1; n <= 4; ++n) {
        player(n).money = 20000;
        for (int k = 0; k < TICKETS_PER_RACE; ++k) {
            ASSERT_EQ(
                placeTicket(n, 10 - k % 10, BET_WIN + (k % 3) * (BET_PLACE - BET_WIN), 1000 - k),
                BetOutcome::Accepted);
        }
    }
    DrawnText drawn;
    for (int frame = 0; frame < 90 * TICKETS_PER_RACE; ++frame) {
        drawBetPanel(true);
    }
    std::string written;
    for (const DrawnText::Line& line : drawn.lines) {
        EXPECT_EQ(line.text.find("\u2026"), std::string::npos) << line.text;
        written += line.text + ", ";
    }
    for (int n = 1; n <= 4; ++n) {
        for (int k = 0; k < TICKETS_PER_RACE; ++k) {
            const Ticket& t = player(n).tickets.tickets[k];
            const std::string word = "$" + std::to_string(t.amount) + " #" +
                                     std::to_string(t.horse) + " " + betTypeName(t.type)[0] + ",";
            EXPECT_NE(written.find(word), std::string::npos) << "player " << n << ": " << word;
        }
    }
}
} // namespace
