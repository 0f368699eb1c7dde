// SPDX-License-Identifier: GPL-3.0-or-later
// Honest book mode: the book made the same on any number of threads, a card one runner always
// wins, rounding to the card's forms at both ends, and the book's odds on the card, in the bet
// dialog, in the payouts and in the $2 table.
#include "betting/betting_fixture.h"

#include "betting/book_odds.h"
#include "betting/payouts.h"
#include "betting/results_screen.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "owner/stable.h"
#include "race/book.h"
#include "shell/handlers.h"
#include "support/drawn_text.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Ten runners of mixed attributes, all in the race.
void mixedField(RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = field[i];
        r.filled = 1;
        r.fileNumber = i + 1;
        r.earlyPace = 5.0f + static_cast<float>((i * 7) % 20);
        r.midPace = 5.0f + static_cast<float>((i * 11) % 20);
        r.latePace = 5.0f + static_cast<float>((i * 3) % 20);
        r.stamina = 25.0f - static_cast<float>((i * 13) % 20);
    }
}

TEST(Book, IsTheSameOnOneTwoAndEightThreads) {
    RaceField field{};
    mixedField(field);
    const Book one = makeBook(field, 1234u, 240, 1);
    ASSERT_EQ(one.races, 240);
    for (int32_t threads : {2, 8}) {
        const Book many = makeBook(field, 1234u, 240, threads);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            EXPECT_EQ(one.wins[i], many.wins[i]) << threads << " threads, slot " << i;
            EXPECT_EQ(one.topTwo[i], many.topTwo[i]) << threads << " threads, slot " << i;
            EXPECT_EQ(one.topThree[i], many.topThree[i]) << threads << " threads, slot " << i;
        }
    }
    double total = 0.0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        total += one.wins[i];
    }
    EXPECT_DOUBLE_EQ(total, 240.0); // one win a race, dead heats shared
    // The card's seed decides the races: another seed, another book.
    const Book other = makeBook(field, 4321u, 240, 8);
    int differing = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        differing += other.wins[i] != one.wins[i] ? 1 : 0;
    }
    EXPECT_GT(differing, 0);
}

// Run on one core and on two of those the test may use, the book counts one and two workers,
// whatever the machine has; the test's own affinity is put back after.
TEST(Book, CountsTheCoresTheProcessMayUseNotTheMachines) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            usable.push_back(cpu);
        }
    }
    for (size_t count = 1; count <= std::min<size_t>(2, usable.size()); ++count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < count; ++k) {
            CPU_SET(usable[k], &some);
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        const int32_t threads = bookThreads();
        ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
        EXPECT_EQ(threads, static_cast<int32_t>(count));
    }
    EXPECT_EQ(bookThreads(), std::clamp(static_cast<int32_t>(usable.size()), 1, 16));
}

TEST(Book, TheCardSeedFollowsTheCardAndItsRace) {
    RaceField field{};
    mixedField(field);
    const uint32_t seed = cardSeed(field, 2002, 3, 5, 1);
    EXPECT_EQ(seed, cardSeed(field, 2002, 3, 5, 1));
    EXPECT_NE(seed, cardSeed(field, 2002, 3, 5, 2));
    field[4].stamina += 1.0f;
    EXPECT_NE(seed, cardSeed(field, 2002, 3, 5, 1));
    EXPECT_NE(bookRaceSeed(seed, 0), bookRaceSeed(seed, 1));
}

struct FormCase {
    double odds;
    OddsForm form;
};
class Rounding : public ::testing::TestWithParam<FormCase> {};

TEST_P(Rounding, GoesToTheNearestFormOfTheCard) {
    const FormCase& c = GetParam();
    const OddsForm form = nearestForm(c.odds);
    EXPECT_EQ(form.to, c.form.to) << c.odds;
    EXPECT_EQ(form.against, c.form.against) << c.odds;
}

INSTANTIATE_TEST_SUITE_P(Forms, Rounding,
                         ::testing::Values(FormCase{-0.5, {1, 10}}, FormCase{std::nan(""), {1, 10}},
                                           FormCase{0.05, {1, 10}}, FormCase{0.1, {1, 10}},
                                           FormCase{0.105, {1, 10}}, FormCase{0.106, {1, 9}},
                                           FormCase{0.24, {1, 4}}, FormCase{0.3, {1, 3}},
                                           FormCase{0.42, {1, 2}}, FormCase{0.75, {1, 2}},
                                           FormCase{0.76, {1, 1}}, FormCase{1.5, {1, 1}},
                                           FormCase{1.51, {2, 1}}, FormCase{7.4, {7, 1}},
                                           FormCase{98.4, {98, 1}}, FormCase{98.6, {99, 1}},
                                           FormCase{5000.0, {99, 1}}, FormCase{INFINITY, {99, 1}}));

// A floor of $1 paid a $2 ticket on a 1 - 10 shot $3: +50 % on a runner that wins nine races
// in ten. The gain is the stake times the odds cut down, which may be nothing.
TEST(BookPayout, IsTheStakeTimesTheOddsCutDown) {
    EXPECT_EQ(bookGain({1, 4}, 100), 25); // $100 at 1 - 4 returns $125
    EXPECT_EQ(bookGain({1, 3}, 100), 33);
    EXPECT_EQ(bookGain({1, 10}, 2), 0);
    EXPECT_EQ(bookGain({1, 10}, 9), 0);
    EXPECT_EQ(bookGain({1, 10}, 10), 1);
    EXPECT_EQ(bookGain({5, 2}, 3), 7);
    EXPECT_EQ(bookGain({99, 1}, 1000), 99000);
    EXPECT_EQ(bookGain({99, 1}, 2000000000), MoneyLimit);
}

class HonestBook : public BettingFixture {
  protected:
    void SetUp() override {
        BettingFixture::SetUp();
        oddsMode = OddsMode::HonestBook;
    }
    // The card on the runners becomes a new card, as the card builder leaves one.
    static const Book& bookOfNewCard() {
        ++cardsDrawn;
        const Book* book = waitForBook();
        EXPECT_NE(book, nullptr);
        return *book;
    }
    // Horse #1 far the best in everything; the rest run at the slowest pace there is.
    static void oneRunnerAlwaysWins() {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            Runner& r = runners[i];
            const float v = i == 0 ? 25.0f : 1.0f;
            r.earlyPace = r.midPace = r.latePace = v;
            r.stamina = i == 0 ? 25.0f : 5.0f;
        }
    }
};

// The return line said "$2 ... returns $10" after 300 was typed, and "if it wins" for a place
// bet: it now follows every keystroke and type, names the finish the ticket is paid for, and
// names the rule for a stake that is no stake.
std::vector<std::string> returnLines;
int32_t recordReturnLine(Dialog* dialog, uint32_t message, uint32_t w, uint32_t l) {
    const int32_t result = gameDialogProc(dialog, message, w, l);
    if (message == DLG_EDIT_CHANGE || (message == DLG_COMMAND && w != IDC_CANCEL)) {
        returnLines.push_back(dialogItemText(dialog, IDC_BET_RETURN));
    }
    return result;
}

TEST_F(HonestBook, TheReturnLineFollowsEveryKeystrokeAndNamesTheFinish) {
    const Book& book = bookOfNewCard();
    char place[16], show[16];
    formCardText(bookOdds(book, 3, 2), place, sizeof place);
    formCardText(bookOdds(book, 3, 3), show, sizeof show);
    const auto back = [&](int kind, int32_t amount) {
        return std::to_string(amount + bookGain(bookOdds(book, 3, kind), amount));
    };
    chosenHorse = 4;
    ModalAnswer typing;
    typing.actions = {
        {ModalAction::Press, IDC_BET_PLACE, ""},      {ModalAction::SetText, IDC_BET_AMOUNT, "3"},
        {ModalAction::SetText, IDC_BET_AMOUNT, "30"}, {ModalAction::SetText, IDC_BET_AMOUNT, "300"},
        {ModalAction::Press, IDC_BET_SHOW, ""},       {ModalAction::SetText, IDC_BET_AMOUNT, "abc"},
        {ModalAction::SetText, IDC_BET_AMOUNT, "1"},  {ModalAction::Press, IDC_CANCEL, ""}};
    dialogAnswers.push_back(typing);
    returnLines.clear();
    runDialog("PLACE_BET_BOOK_DIALOG", recordReturnLine);
    const std::string placeAt = std::string(" to place at ") + place + "\nreturns $";
    EXPECT_EQ(returnLines, (std::vector<std::string>{
                               "$10" + placeAt + back(2, 10) + " if it finishes first or second",
                               "$3" + placeAt + back(2, 3) + " if it finishes first or second",
                               "$30" + placeAt + back(2, 30) + " if it finishes first or second",
                               "$300" + placeAt + back(2, 300) + " if it finishes first or second",
                               std::string("$300 to show at ") + show + "\nreturns $" +
                                   back(3, 300) + " if it finishes in the first three",
                               "Type the stake in whole dollars.", "The smallest bet is $2."}));
}

// The dialog names the horse and its odds; a ticket tells the price it was taken at and that
// the book fixed it when the card was drawn.
TEST_F(HonestBook, TheDialogAndTheTicketSayThePriceIsFixed) {
    const Book& book = bookOfNewCard();
    char win[16], place[16];
    cardOddsText(6, win, sizeof win); // as the card shows it ("100+" for a long shot)
    formCardText(bookOdds(book, 6, 2), place, sizeof place);
    bet(1, 7, IDC_BET_PLACE, "20");
    EXPECT_EQ(std::string(betHorseText),
              "#7 " + std::string(runners[6].name) + ", " + win + " to win");
    EXPECT_STREQ(betNoteText, "Prices fixed when the card was drawn.");
    ASSERT_EQ(player(1).tickets.count, 1);
    EXPECT_EQ(ticketText(player(1).tickets.tickets[0]),
              "$20 on #7 to PLACE, taken at " + std::string(place) +
                  ", the price fixed when the card was drawn");
}

TEST_F(HonestBook, ARunnerThatAlwaysWinsIsAtTheShortestOddsAndPaysTheLeast) {
    oneRunnerAlwaysWins();
    const Book& book = bookOfNewCard();
    ASSERT_EQ(book.wins[0], book.races);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(bookOdds(book, 0, kind), (OddsForm{1, 10})) << "kind " << kind;
    }

    DrawnText card;
    drawBettingScreen();
    EXPECT_EQ(card.at(385, 250), "1 - 10");

    // The dialog tells what the bet returns before it is placed.
    bet(1, 1, IDC_BET_WIN, "2");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().name, "PLACE_BET_BOOK_DIALOG");
    EXPECT_STREQ(betReturnText,
                 "Win 1 - 10, place 1 - 10, show 1 - 10\nA $10 bet returns $11, $11 or $11");
    const int32_t afterStake = player(1).money;

    finishRaceWon(1);
    DrawnText results;
    drawResultsScreen();
    // The $2 table to the cent: 2 + 2 x 1/10 in each column; the ticket is paid its stake.
    int figures = 0;
    for (const DrawnText::Line& line : results.lines) {
        figures += line.y == 220 && line.text == "2.20";
    }
    EXPECT_EQ(figures, 3);
    EXPECT_EQ(results.at(615, 210), "$0");
    leaveResults();
    EXPECT_EQ(player(1).money, afterStake + 2); // the stake back, and no gain
    // The log gives the book's odds the bet was taken at, not the design's codes.
    const std::vector<std::string> lines = logLines();
    const auto settled = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.find(" settled: ") != std::string::npos;
    });
    ASSERT_NE(settled, lines.rend());
    EXPECT_NE(settled->find("; book odds win/place/show 1-10/1-10/1-10 "), std::string::npos)
        << *settled;
    EXPECT_NE(settled->find(" 99-1/"), std::string::npos) << *settled;
}

// A runner the book never saw win is too long a shot for the longest odds: "100+" on the card
// and the race screen, no win bet ("Not offered", nothing taken), place and show open.
TEST_F(HonestBook, ARunnerThatNeverWinsIsNotOfferedToWinButTakesPlaceAndShowBets) {
    oneRunnerAlwaysWins();
    const Book& book = bookOfNewCard();
    ASSERT_EQ(book.wins[5], 0.0);
    ASSERT_GT(book.topTwo[5], 0.0);
    DrawnText card;
    drawBettingScreen();
    EXPECT_EQ(card.at(385, 250 + 28 * 5), "100+");
    char list[16];
    listOddsText(5, list, sizeof list);
    EXPECT_STREQ(list, "100+");

    const int32_t money = player(1).money;
    bet(1, 6, IDC_BET_WIN, "10");
    EXPECT_EQ(std::string(betReturnText).rfind("Win not offered (100+), place ", 0), 0u)
        << betReturnText;
    EXPECT_EQ(messages.back(), std::string("Not offered: ") + NotOfferedText);
    EXPECT_EQ(player(1).money, money);
    EXPECT_EQ(ticketsOnCurrentRace(player(1)), 0);

    bet(1, 6, IDC_BET_PLACE, "10");
    EXPECT_EQ(player(1).money, money - 10);
    EXPECT_EQ(player(1).tickets.tickets[0].type, BET_PLACE);
    finishRace(placesWith(6, 2));
    settleBet(1);
    EXPECT_EQ(settlement(1).winnings, bookGain(bookOdds(book, 5, 2), 10));
    // The runner that always wins is offered to win; a placement refusal is for win bets only.
    EXPECT_TRUE(betOffered(0, BET_WIN));
    EXPECT_FALSE(betOffered(5, BET_WIN));
    EXPECT_TRUE(betOffered(5, BET_SHOW));
}

// The line is the longest odds less the take: 0.84 % of the book's races.
TEST(Book, OffersAWinBetDownToTheChanceTheLongestOddsPayHonestly) {
    struct Case {
        double wins; // of 10,000 races
        bool offered;
    };
    for (const Case c : {Case{0.0, false}, Case{83.0, false}, Case{85.0, true}, Case{99.0, true},
                         Case{5000.0, true}}) {
        Book book{};
        book.races = 10000;
        book.wins[2] = c.wins;
        EXPECT_EQ(winOffered(book, 2), c.offered) << c.wins;
    }
    EXPECT_FALSE(winOffered(Book{}, 2)); // no book yet
}

// Each type pays at its own odds from the book; a beaten bet pays nothing.
TEST_F(HonestBook, EachBetTypePaysAtItsOwnOdds) {
    const Book& book = bookOfNewCard();
    struct Case {
        int typeControl;
        int kind;
        int place;
    };
    for (const Case c : {Case{IDC_BET_WIN, 1, 1}, Case{IDC_BET_PLACE, 2, 2},
                         Case{IDC_BET_SHOW, 3, 3}, Case{IDC_BET_PLACE, 2, 3}}) {
        resetSettlements();
        player(1).money = 1000;
        player(1).tickets = RaceTickets{};
        bet(1, 4, c.typeControl, "100");
        finishRace(placesWith(4, c.place));
        settleBet(1);
        const int32_t expected = c.place <= c.kind ? bookGain(bookOdds(book, 3, c.kind), 100) : 0;
        EXPECT_EQ(settlement(1).winnings, expected) << "kind " << c.kind << " place " << c.place;
    }
}

// The odds refresh goes on drawing the design's codes, and the card keeps the book's odds.
TEST_F(HonestBook, TheOddsRefreshDoesNotRedrawTheBook) {
    const Book& book = bookOfNewCard();
    char before[RUNNER_COUNT][16];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (winOffered(book, i)) {
            formCardText(bookOdds(book, i, 1), before[i], sizeof before[i]);
        } else {
            std::strcpy(before[i], LongShotText);
        }
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        computeOdds(i);
        char now[16];
        cardOddsText(i, now, sizeof now);
        EXPECT_STREQ(now, before[i]) << "slot " << i;
    }
}
// The book is of the card as it will run: an owner's horse that joined the card after the draw
// and a stakes field are in it, and the background book is the book of that field.
TEST_F(HonestBook, IsMadeOfTheCardAsItWillRunWithStableHorsesAndStakesFields) {
    struct Setup {
        const char* what;
        void (*prepare)();
    };
    const Setup setups[] = {
        {"stable horse",
         [] {
             gameMode = MODE_OWNER;
             player(1).money = 400000;
             buyStableHorse(player(1), "Red Lantern", 25000);
             StableHorse& h = player(1).stable[player(1).stableCount - 1];
             h.schedDay = settings.day;
             h.schedMonth = settings.month;
             h.schedYear = settings.year;
             h.schedRace = settings.raceNumber;
         }},
        {"stakes field", [] { settings.daysUntilStakes = 0; }},
    };
    for (const Setup& setup : setups) {
        setup.prepare();
        settings.cardRace = 0;
        ensureRaceCard();
        if (gameMode == MODE_OWNER && settings.stakesRound == 0) {
            ASSERT_STREQ(runners[9].name, "Red Lantern"); // joined after the draw
        }
        const Book* book = waitForBook();
        ASSERT_NE(book, nullptr) << setup.what;
        const Book made = makeBook(
            runners,
            cardSeed(runners, settings.year, settings.month, settings.day, settings.raceNumber),
            BookRaces, 4);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            EXPECT_EQ(book->wins[i], made.wins[i]) << setup.what << " slot " << i;
            EXPECT_EQ(book->topThree[i], made.topThree[i]) << setup.what << " slot " << i;
        }
    }
    EXPECT_GE(settings.stakesRound, 1); // the second card was a stakes race
}
} // namespace
