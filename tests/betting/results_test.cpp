// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen as the players see it after a race: the payouts shown and credited, the
// $2 table, ties for the lead, the owners' purse shares, the automatic advance and the
// hand-over to the next race.
#include "betting/betting_fixture.h"

#include "betting/high_scores.h"
#include "betting/payouts.h"
#include "betting/results_screen.h"
#include "data/horse_file.h"
#include "data/horse_value.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/drawn_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {
// Carries bets through a finished race to the results screen and checks what is drawn, what is
// paid and how the next race starts. The usual path is bet(), then finishRace() or
// finishRaceWon(), drawResultsScreen() and leaveResults(). The settlement is read after the
// drawing, but the money only after leaving, because that is when it is credited. A DrawnText
// created before the drawing collects the lines, which the tests look up by screen position. The
// parameterised suites run the same path over tables of bets, odds and clock settings.
class Results : public BettingFixture {};

struct PayoutCase {
    int typeControl;
    int32_t oddsN;
    std::string stake;
    int place; // of the horse bet on
    // The winnings alone, without the stake.
    std::string shown;
    // What leaving adds to the money: the winnings and, for a paying bet, the stake as well.
    int32_t credited;
};

class Payouts : public BettingFixture, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(Payouts, AreShownOnTheResultsAndCreditedWithTheStakeWhenLeft) {
    const PayoutCase& c = GetParam();
    // Codes are the n of n to 1 plus 397, so 5/1 is stored as 402.
    oddsCode[2] = c.oddsN + 397;
    bet(1, 3, c.typeControl, c.stake);
    // The stake is taken when the bet is placed, so the credit is measured from here and not from
    // the money before the bet.
    const int32_t afterStake = player(1).money;

    finishRace(placesWith(3, c.place));
    DrawnText drawn;
    drawResultsScreen();
    EXPECT_EQ(drawn.at(615, 210), c.shown);
    leaveResults();
    EXPECT_EQ(player(1).money, afterStake + c.credited);
    EXPECT_EQ(gameState, STATE_BETTING);
}

// At 5/1 a $2 win returns $12, so $100 wins $600 and, with the stake, credits $700. Place pays 75%
// of that ($450) for first or second, and show pays 66% down to third. The last row shows the cut
// to whole dollars: $3 to place at 2/1 is 4.50 * 1.5 = 6.75, shown as $6 and credited as 9.
INSTANTIATE_TEST_SUITE_P(ResultsScreen, Payouts,
                         ::testing::Values(PayoutCase{IDC_BET_WIN, 5, "100", 1, "$600", 700},
                                           PayoutCase{IDC_BET_WIN, 5, "100", 2, "$0", 0},
                                           PayoutCase{IDC_BET_PLACE, 5, "100", 1, "$450", 550},
                                           PayoutCase{IDC_BET_PLACE, 5, "100", 2, "$450", 550},
                                           PayoutCase{IDC_BET_PLACE, 5, "100", 3, "$0", 0},
                                           PayoutCase{IDC_BET_SHOW, 9, "10", 1, "$66", 76},
                                           PayoutCase{IDC_BET_SHOW, 9, "10", 3, "$66", 76},
                                           PayoutCase{IDC_BET_SHOW, 9, "10", 4, "$0", 0},
                                           PayoutCase{IDC_BET_WIN, 46, "1000", 1, "$47000", 48000},
                                           PayoutCase{IDC_BET_PLACE, 2, "3", 2, "$6", 9}));

// The figure drawn on row `y` of the $2 table inside the column [left, right), and whether it
// fits there, in the face it was drawn in.
struct TableFigure {
    std::string text;
    bool fits;
};
TableFigure figureIn(const DrawnText& drawn, int y, int left, int right) {
    for (const DrawnText::Line& line : drawn.lines) {
        // Position alone is not enough: the colour tells the table's figures from other text drawn
        // on the same row.
        if (line.y == y && line.x >= left && line.x < right && line.colour == 0x016401) {
            bool fits = false;
            // The recorded line is measured in each of the three faces, and one that keeps it
            // inside the column is enough. A width of zero measures nothing and does not count as
            // a fit.
            for (GameFont font : {fontArial21, fontArial20, fontComic14}) {
                const int width = textWidth(line.text.c_str(), font);
                fits = fits || (width > 0 && line.x + width <= right);
            }
            return {line.text, fits};
        }
    }
    // Empty text stands for a blank column, which the tests of second and third place rely on.
    return {"", false};
}

struct TableCase {
    int32_t oddsN;
    const char* win;
    const char* place;
    const char* show;
};

class TwoDollarTable : public BettingFixture, public ::testing::WithParamInterface<TableCase> {};

// The table once quoted a show at 3/1 as 3.96 while the bet paid 5.28 a $2 ticket: it now
// shows what a $2 ticket of each kind is paid, by the bets' own rule, each figure inside its
// own column ("102.00" too, and "12.00" clear of "9.00").
TEST_P(TwoDollarTable, ShowsWhatATwoDollarTicketIsPaid) {
    const TableCase& c = GetParam();
    createGameFonts(); // the widths are the faces' own
    oddsCode[0] = c.oddsN + 397;
    bet(1, 1, IDC_BET_WIN, "2");
    bet(1, 1, IDC_BET_PLACE, "2");
    bet(1, 1, IDC_BET_SHOW, "2");
    finishRaceWon(1);
    DrawnText drawn;
    drawResultsScreen();
    EXPECT_EQ(drawn.at(150, 217), std::string(runners[0].name) + " (#1)");
    // The three columns share their edges (361, 413, 470, 530), so a figure that starts in the
    // wrong column is found under the wrong kind of bet.
    const TableFigure win = figureIn(drawn, 220, 361, 413);
    const TableFigure place = figureIn(drawn, 220, 413, 470);
    const TableFigure show = figureIn(drawn, 220, 470, 530);
    EXPECT_EQ(win.text, c.win);
    EXPECT_EQ(place.text, c.place);
    EXPECT_EQ(show.text, c.show);
    EXPECT_TRUE(win.fits && place.fits && show.fits);
    // The three tickets are paid the table's figures cut to whole dollars.
    const int32_t paid = static_cast<int32_t>(std::stod(c.win)) +
                         static_cast<int32_t>(std::stod(c.place)) +
                         static_cast<int32_t>(std::stod(c.show));
    // Each ticket is cut on its own before adding: at 3/1 that is 8 + 6 + 5 = 19, not the whole
    // part of 8.00 + 6.00 + 5.28 added together with other rounding.
    EXPECT_EQ(settlement(1).winnings, paid);
    EXPECT_EQ(drawn.at(615, 210), "$" + std::to_string(paid));
    const int32_t before = player(1).money;
    leaveResults();
    // The 6 is the three $2 stakes coming back with the winnings.
    EXPECT_EQ(player(1).money, before + paid + 6);
}

INSTANTIATE_TEST_SUITE_P(Classic, TwoDollarTable,
                         ::testing::Values(TableCase{3, "8.00", "6.00", "5.28"},
                                           TableCase{5, "12.00", "9.00", "7.92"},
                                           TableCase{50, "102.00", "76.50", "67.32"}));

TEST_F(Results, SecondAndThirdShowOnlyWhatTheyPay) {
    finishRaceWon(1);
    DrawnText drawn;
    drawResultsScreen();
    EXPECT_EQ(drawn.at(150, 247), std::string(runners[1].name) + " (#2)");
    EXPECT_EQ(drawn.at(150, 277), std::string(runners[2].name) + " (#3)");
    // From fourth place down the rows are 39 apart starting at 328, so tenth place is six rows
    // further, at 562.
    EXPECT_EQ(drawn.at(150, 328 + 39 * 6), std::string(runners[9].name) + " (#10)");
    // Second place leaves the win column blank, and third leaves the place column blank too.
    EXPECT_EQ(figureIn(drawn, 245, 361, 413).text, "");
    EXPECT_NE(figureIn(drawn, 245, 413, 470).text, "");
    EXPECT_EQ(figureIn(drawn, 270, 413, 470).text, "");
    EXPECT_NE(figureIn(drawn, 270, 470, 530).text, "");
}

TEST_F(Results, APlayerWithoutABetIsShownNoBetsAndGetsNothingFromAnEarlierRace) {
    startGame(2);
    bet(1, 1, IDC_BET_WIN, "100");
    finishRaceWon(1);
    drawResultsScreen();
    leaveResults();
    // Both amounts are taken after the first race is paid, so a repeat of Ann's old win in the
    // second race would show as a difference.
    const int32_t ann = player(1).money;
    const int32_t bob = player(2).money;

    finishRaceWon(1);
    DrawnText drawn;
    drawResultsScreen();
    EXPECT_EQ(drawn.at(610, 210), "No Bets");
    EXPECT_EQ(drawn.at(610, 240), "No Bets");
    leaveResults();
    EXPECT_EQ(player(1).money, ann);
    EXPECT_EQ(player(2).money, bob);
}

TEST_F(Results, RunnersLevelForTheLeadAreSettledBeforeThePayout) {
    int wins = 0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        gameSrand(seed);
        startGame(1);
        bet(1, 4, IDC_BET_WIN, "10");
        const int32_t afterStake = player(1).money;
        // Runners 4 and 7 crossed level: both second, no winner yet.
        finishRace({3, 4, 5, 2, 6, 7, 2, 8, 9, 10});
        drawResultsScreen();
        ASSERT_TRUE((runners[3].place == 1 && runners[6].place == 2) ||
                    (runners[3].place == 2 && runners[6].place == 1))
            << "seed " << seed;
        const bool won = runners[3].place == 1;
        wins += won;
        const int32_t odds = oddsToOne(3);
        // The bet's result follows the settled place, not the place given by the race. A $10 win
        // pays 10 * n + 10, and leaving adds the $10 stake, hence the + 20 further down.
        EXPECT_EQ(settlement(1).winnings, won ? odds * 10 + 10 : 0);
        drawResultsScreen(); // settled ties stay settled
        EXPECT_EQ(runners[3].place, won ? 1 : 2);
        leaveResults();
        EXPECT_EQ(player(1).money, afterStake + (won ? odds * 10 + 20 : 0));
    }
    // The lots fall both ways.
    EXPECT_GT(wins, 0);
    // One seed of the six must go each way; a tie that was always given to the same runner would
    // fail one of these two checks.
    EXPECT_LT(wins, 6);
}

TEST_F(Results, ARaceWithoutPlacesListsNoRowsAndPaysNothing) {
    bet(1, 2, IDC_BET_WIN, "100");
    finishRace({});
    DrawnText drawn;
    // Several frames are drawn because a later frame must not hand out places either.
    for (int frame = 0; frame < 3; ++frame) {
        drawResultsScreen();
    }
    for (const Runner& r : runners) {
        EXPECT_EQ(r.place, 0);
    }
    for (const DrawnText::Line& line : drawn.lines) {
        // The horses' names are drawn at x 150, so no line there means no rows.
        EXPECT_NE(line.x, 150) << line.text;
    }
    leaveResults();
    // The player starts with 1000; the stake of 100 is lost and nothing comes back.
    EXPECT_EQ(player(1).money, 900);
}

TEST_F(Results, OwnersAreShownAndCreditedTheirShareOfThePurse) {
    startGame(2);
    // Bob's horse runs as #5 in this race; Ann's is scheduled for another race. Bob's is a
    // $300,000 horse, so the race is run for the purse of its class: ten $500 levels, six times.
    auto enter = [](int number, int entry, int race) {
        Player& p = player(number);
        p.stableCount = 1;
        StableHorse& h = p.stable[0];
        h.speed = h.acceleration = 100;
        h.endurance = 100.0f;
        h.entry = entry;
        h.schedDay = settings.day;
        h.schedMonth = settings.month;
        h.schedYear = settings.year;
        h.schedRace = race;
    };
    for (int place : {1, 2, 3, 4}) {
        // Entered anew for each place, because leaving the results moves on to another race and
        // the schedule must follow it.
        enter(1, 6, settings.raceNumber + 1);
        enter(2, 5, settings.raceNumber);
        finishRace(placesWith(5, place));
        const int32_t ann = player(1).money;
        const int32_t bob = player(2).money;
        // The purse is 10 * 500 * 6 = 30,000, shared 60%, 30% and 10%; fourth place earns nothing.
        const int32_t share = place == 1 ? 18000 : place == 2 ? 9000 : place == 3 ? 3000 : 0;
        // Kept from before leaving, so that a change of day can be noticed afterwards and the keep
        // taken into account.
        const int32_t day = settings.day;
        DrawnText drawn;
        drawResultsScreen();
        EXPECT_EQ(drawn.at(665, 244), share ? "$" + std::to_string(share) : "") << place;
        EXPECT_EQ(drawn.at(665, 210), "") << place;
        leaveResults();
        // A race that ends the day ends its keep too.
        const auto keep = [day](int n) {
            return settings.day != day ? keepCostPerDay(player(n).stable[0]) : 0;
        };
        // The keep can take a player's money down to zero but not below it.
        EXPECT_EQ(player(1).money, std::max(0, ann - keep(1)));
        EXPECT_EQ(player(2).money, std::max(0, bob + share - keep(2))) << place;
    }
}

TEST_F(Results, FortunesOnAStakesDayNeitherWrapNorTurnNegative) {
    settings.daysUntilStakes = 0;
    player(1).money = MoneyLimit;
    oddsCode[0] = 46 + 397;
    // At 46/1 this stake would win 94 thousand million, far beyond a 32-bit number, so the sum has
    // to be held at MoneyLimit before it is stored.
    bet(1, 1, IDC_BET_WIN, "2000000000");
    ASSERT_EQ(player(1).money, MoneyLimit - 2000000000);
    finishRaceWon(1);
    drawResultsScreen();
    EXPECT_EQ(settlement(1).winnings, MoneyLimit);
    leaveResults();
    // The stake comes back on top of winnings already at the limit, so the credit is held at the
    // limit as well.
    EXPECT_EQ(player(1).money, MoneyLimit);
}

struct AdvanceCase {
    int postTimeLength;
    int simMode;
    // The clock as it stood just before the frame that left the screen, with the two bounds on the
    // seconds below.
    int32_t leftAtMinutes;
    float leftAtMost; // seconds
    float leftAbove;
};

class AutomaticAdvance : public BettingFixture,
                         public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AutomaticAdvance, LeavesTheResultsWhenThePostTimeHasRunDownFarEnough) {
    const AdvanceCase& c = GetParam();
    settings.postTimeLength = c.postTimeLength;
    simMode = c.simMode;
    finishRaceWon(2);
    if (c.simMode) {
        // Set after the race is finished, so that the simulated row starts from one minute and
        // runs down to its half-minute mark.
        settings.postMinutes = 1;
    }
    int frames = 0;
    int32_t minutes = 0;
    float seconds = 0.0f;
    // The frame limit ends the loop if the screen never leaves by itself; the state check after it
    // then fails.
    while (gameState == STATE_RESULTS && frames < 20000) {
        // Read before the drawing, since the frame that leaves also prepares the next race.
        minutes = settings.postMinutes;
        seconds = settings.postSeconds;
        drawResultsScreen();
        ++frames;
    }
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(minutes, c.leftAtMinutes);
    EXPECT_LE(seconds, c.leftAtMost);
    EXPECT_GT(seconds, c.leftAbove);
    EXPECT_EQ(settings.raceNumber, 2);
}

// The narrow seconds range pins the leaving to about one frame. A length of 1 leaves at 0:30, 2 at
// 1:01, 3 and 4 both at 2:01, and 5 at 3:01.
INSTANTIATE_TEST_SUITE_P(
    ResultsScreen, AutomaticAdvance,
    ::testing::Values(AdvanceCase{1, 0, 0, 30.0f, 29.9f}, AdvanceCase{2, 0, 1, 1.0f, 0.9f},
                      AdvanceCase{3, 0, 2, 1.0f, 0.9f}, AdvanceCase{4, 0, 2, 1.0f, 0.9f},
                      AdvanceCase{5, 0, 3, 1.0f, 0.9f}, AdvanceCase{5, 1, 0, 30.0f, 29.8f}));

TEST_F(Results, LeavingHandsOverToTheNextRaceWithEverythingOfThisOneReset) {
    // Leaving fills the slots with the next race's horses, so the winner's file number must be
    // noted first.
    const int firstHorse = runners[0].fileNumber;
    const int racesBefore = runners[0].races;
    bet(1, 1, IDC_BET_WIN, "100");
    finishRaceWon(1);
    // The backdrop is created here so that its null surface afterwards shows it was released on
    // leaving.
    createSprite(&resultsBackdrop, 800, 600, 1, 1);
    drawResultsScreen();
    leaveResults();

    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(resultsBackdrop.frameSurfaces[0], nullptr);
    EXPECT_EQ(settings.raceNumber, 2);
    EXPECT_EQ(settings.cardRace, 2);
    EXPECT_EQ(player(1).tickets.count, 0);
    EXPECT_EQ(settlement(1).winnings, 0);
    EXPECT_EQ(postStartDelay, 100);
    EXPECT_EQ(endOfDayDelay, 0);
    EXPECT_EQ(betPanel.x, 378.0f);
    EXPECT_EQ(betPanel.y, 45.0f);
    // The race's winner has its win written to its file.
    HorseFile horse;
    ASSERT_TRUE(readHorseFile(firstHorse, horse));
    EXPECT_EQ(horse.races, racesBefore + 1);
    EXPECT_GE(horse.wins, 1);
    for (const Runner& r : runners) {
        // The slots hold a new field already, and none of it has a place yet.
        EXPECT_EQ(r.filled, 1);
        EXPECT_EQ(r.place, 0);
    }
}

TEST_F(Results, TheOkButtonLeavesAndIsHiddenOnTheDaysLastRace) {
    DrawnText drawn;
    finishRaceWon(3);
    mouseX = 400;
    mouseY = 540;
    drawResultsScreen(); // the button takes its place
    EXPECT_EQ(gameState, STATE_RESULTS);
    drawn.clear();
    mouseButtons[0] = 0x80;
    leftReleased = 1;
    drawResultsScreen();
    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(settings.raceNumber, 2);
    EXPECT_TRUE(resultsLeft());
    // Nothing of the race that is over is drawn after it was left.
    EXPECT_FALSE(drawn.has("--Based on a $2 bet."));

    // On race 10 the button is not drawn, but still answers a click.
    mouseButtons[0] = 0;
    settings.raceNumber = 10;
    finishRaceWon(3);
    drawResultsScreen();
    mouseButtons[0] = 0x80;
    drawResultsScreen();
    EXPECT_EQ(gameState, STATE_BETTING);
    // Leaving race 10 ends the day, and the count starts again at 1.
    EXPECT_EQ(settings.raceNumber, 1);
}
} // namespace
