// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic bets played headless through the bet slip: every type, boxed and not, placed by
// clicking the slip as a player would, and every bankroll checked against the exotic rules
// after every race of a day, dead heats included.
#include "betting/bet_slip_screen.h"
#include "betting/exotic_tickets.h"
#include "betting/payouts.h"
#include "book/book.h"
#include "data/atomic_file.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "engine/race_engine.h"
#include "platform/input.h"
#include "race/race.h"
#include "race/race_screen.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {
class ExoticDay : public PlayedGame {
  protected:
    // Exotic bets are Honest book's: Classic offers none.
    void SetUp() override {
        PlayedGame::SetUp();
        newGameOddsMode = OddsMode::HonestBook;
        oddsMode = OddsMode::HonestBook;
    }
    // The slip's controls where a player clicks them.
    void openSlip() {
        click(715, 191);
        ASSERT_EQ(gameState, STATE_BET_SLIP);
    }
    void chooseType(ExoticType type) {
        const int k = static_cast<int>(type) - 1;
        click(217 + 126 * k, 138);
    }
    void pickHorse(int number) { click(176, 208 + 28 * (number - 1)); }
    // A daily double's pick in this race (leg 0) or the next (leg 1).
    void pickLeg(int leg, int number) { click(174 + 150 * leg, 229 + 26 * (number - 1)); }
    void toggleBox() { click(620, 276); }
    void quickStake(int k) { click(496 + 60 * k, 241); }
    void placeTicket() { click(545, 390); }
    // A key pressed and let go, a frame each, as a person types.
    void press(uint8_t key) {
        holdKey(key, true);
        holdKey(key, false);
    }
    // The two runners the book thinks likeliest to win, by runner number.
    static std::pair<int, int> favourites() {
        const ExoticBook* book = waitForExoticBook();
        std::array<int, RUNNER_COUNT> slots{};
        std::iota(slots.begin(), slots.end(), 0);
        std::stable_sort(slots.begin(), slots.end(),
                         [&](int x, int y) { return book->wins[x] > book->wins[y]; });
        return {slots[0] + 1, slots[1] + 1};
    }
    void backToCard() {
        click(712, 87);
        ASSERT_EQ(gameState, STATE_BETTING);
    }
};

TEST_F(ExoticDay, AnExactaBoxPlacedThroughTheSlip) {
    startGame(IDM_RACE_DAY_MODE, 1);
    shot("exotic_card_before");
    openSlip();
    frames(5);
    const auto [first, second] = favourites();
    pickHorse(first);
    pickHorse(second);
    toggleBox();
    quickStake(2);
    frames(2);
    shot("exotic_slip_before");
    placeTicket();
    frames(2);
    shot("exotic_slip");
    const Player& ann = player(1);
    ASSERT_TRUE(exoticsOnCurrentRace(ann)) << betSlipMessage();
    EXPECT_EQ(ann.exotics.tickets[0].total, 20);
    EXPECT_EQ(ann.money, 980);
    // game.sav holds what the slip shows, each time it shows it: a kill loses no ticket.
    const auto savedExotics = [] {
        SavedGame saved;
        std::string bytes, problem;
        EXPECT_TRUE(readWholeFile(savedGamePath(), SavedGameBytesMax, bytes));
        EXPECT_TRUE(parseSavedGame(bytes, saved, problem)) << problem;
        return saved.players[0].exotics.count;
    };
    EXPECT_EQ(savedExotics(), 1);
    // Cancelled on the slip and placed again: the money goes back and out once each.
    click(156 + 175, 514 + 9);
    EXPECT_FALSE(exoticsOnCurrentRace(ann));
    EXPECT_EQ(ann.money, 1000);
    EXPECT_EQ(savedExotics(), 0);
    placeTicket();
    EXPECT_EQ(ann.money, 980);
    EXPECT_EQ(savedExotics(), 1);
    // The keys: Backspace and digits type the stake, Enter places the slip.
    for (int k = 0; k < 3; ++k) {
        press(0x0E);
    }
    press(0x02); // 1
    press(0x06); // 5
    press(KEY_RETURN);
    ASSERT_EQ(ann.exotics.count, 2) << betSlipMessage();
    EXPECT_EQ(ann.exotics.tickets[1].stake, 15);
    EXPECT_EQ(ann.money, 980 - 30);
    backToCard();
    placeBet(1, 4, IDC_BET_SHOW, "100");
    frames(5);
    shot("exotic_card");
    ASSERT_TRUE(skipTheRace());
    frames(10);
    shot("exotic_results");
}
// The board names the book's two favourites in order and quotes the exacta's own price for
// them, not the win odds or the pair the other way round.
TEST_F(ExoticDay, TheToteBoardQuotesTheFavouritesExacta) {
    startGame(IDM_RACE_DAY_MODE, 1);
    const auto [first, second] = favourites();
    const ExoticPrice price =
        exoticPrice(*waitForExoticBook(), ExoticType::Exacta, exoticOrder(first - 1, second - 1));
    ASSERT_TRUE(price.offered);
    char expected[64];
    std::snprintf(expected, sizeof expected, "EXACTA %i-%i  %i.%02i-1", first, second,
                  price.hundredths / 100, price.hundredths % 100);
    DrawnText drawn;
    goToTrack();
    frames(30);
    shot("exotic_tote");
    EXPECT_TRUE(drawn.has(expected)) << expected;
}
// Classic's odds carry no information from the book, and its screens show none: no exotic
// slip and no exacta quote on the tote board. Its odds are drawn once more as the gate opens,
// so the refresh a player opens it on is not the one the tickets are paid at.
using ClassicDay = PlayedGame;
TEST_F(ClassicDay, ShowsNothingFromTheBookAndDrawsItsOddsAgainAtTheGate) {
    startGame(IDM_RACE_DAY_MODE, 1);
    ASSERT_FALSE(honestBook());
    {
        DrawnText drawn;
        frames(1);
        EXPECT_FALSE(drawn.has("Exotic bets"));
    }
    click(580, 191); // where the slip's button stands in Honest book mode
    EXPECT_EQ(gameState, STATE_BETTING);
    DrawnText drawn;
    goToTrack();
    frames(30);
    for (const DrawnText::Line& line : drawn.lines) {
        EXPECT_NE(line.text.rfind("EXACTA", 0), 0u) << line.text;
    }
    ASSERT_FALSE(raceRunning);
    int32_t before[RUNNER_COUNT];
    std::copy(std::begin(oddsCode), std::end(oddsCode), before);
    tapKey(KEY_SPACE); // "Start the race"
    frames(1);
    ASSERT_TRUE(raceRunning);
    EXPECT_FALSE(std::equal(std::begin(oddsCode), std::end(oddsCode), before));
}

namespace {
// The orders a ticket covers as a player reads it: the picks in their order, or every order of
// them for a box (sorted first, as the prices were taken), a quinella's pair once.
std::vector<ExoticOrder> coveredOrders(const ExoticTicket& t) {
    const auto type = static_cast<ExoticType>(t.type);
    const int n = exoticPicks(type);
    std::array<int8_t, 4> slots{-1, -1, -1, -1};
    for (int i = 0; i < n; ++i) {
        slots[i] = static_cast<int8_t>(t.picks[i] - 1);
    }
    std::vector<ExoticOrder> out;
    if (!t.box) {
        if (type == ExoticType::Quinella) {
            std::sort(slots.begin(), slots.begin() + n);
        }
        out.push_back(exoticOrder(slots[0], slots[1], slots[2], slots[3]));
        return out;
    }
    std::sort(slots.begin(), slots.begin() + n);
    do {
        out.push_back(exoticOrder(slots[0], slots[1], slots[2], slots[3]));
    } while (std::next_permutation(slots.begin(), slots.begin() + n));
    return out;
}

// What the rules pay a ticket on a finish: each covered order's share of the pool (a dead
// heat's orders share it equally) at the price it was taken at, the stake back with it, cut to
// whole dollars.
int64_t ruleReturn(const ExoticTicket& t, const FinishingOrder& finish) {
    const auto type = static_cast<ExoticType>(t.type);
    WinningOrder won[5040];
    const int32_t n = winningOrders(finish, exoticDepth(type), won, 5040);
    const std::vector<ExoticOrder> orders = coveredOrders(t);
    int64_t back = 0;
    for (size_t k = 0; k < orders.size(); ++k) {
        double share = 0.0;
        for (int w = 0; w < n; ++w) {
            const int depth = exoticDepth(type);
            std::array<int8_t, 4> a{}, b{};
            std::copy(orders[k].slot, orders[k].slot + depth, a.begin());
            std::copy(won[w].order.slot, won[w].order.slot + depth, b.begin());
            if (type == ExoticType::Quinella) {
                std::sort(a.begin(), a.begin() + 2);
                std::sort(b.begin(), b.begin() + 2);
            }
            share += a == b ? won[w].share : 0.0;
        }
        if (share > 0.0) {
            back += t.stake + static_cast<int64_t>(t.stake * t.price[k] * share / 100.0 + 1e-9);
        }
    }
    return back;
}

// A runner's share of a race's win: 1 alone, 1/k when k finished level for the lead.
double winShare(const FinishingOrder& finish, int slot) {
    const int32_t place = finish.place[slot];
    const auto level = std::count(finish.place, finish.place + RUNNER_COUNT, place);
    return place >= 1 && place - level + 1 <= 1 ? 1.0 / static_cast<double>(level) : 0.0;
}

int likeliestWinner(const ExoticBook& book) {
    return static_cast<int>(std::max_element(book.wins, book.wins + RUNNER_COUNT) - book.wins) + 1;
}

// Puts runner `number` first, the runner it displaces taking its place.
void makeWin(int number) {
    for (Runner& r : runners) {
        if (r.place == 1) {
            r.place = runners[number - 1].place;
        }
    }
    runners[number - 1].place = 1;
}

// A daily double as the test holds it: the ticket as placed, and its first leg's share once won.
struct HeldDouble {
    ExoticTicket ticket;
    double firstShare;
};

struct Combo {
    ExoticType type;
    bool box;
};
constexpr Combo EveryCombo[] = {
    {ExoticType::Exacta, false},    {ExoticType::Exacta, true},   {ExoticType::Quinella, false},
    {ExoticType::Trifecta, false},  {ExoticType::Trifecta, true}, {ExoticType::Superfecta, false},
    {ExoticType::Superfecta, true},
};

// Picks for a combo that the book prices in every order: the likeliest order of the book's
// six likeliest winners, or for a box the first set of them whose every order is offered.
bool offeredPicks(const ExoticBook& book, const Combo& c, std::vector<int>& picks) {
    std::array<int, RUNNER_COUNT> byWins{};
    std::iota(byWins.begin(), byWins.end(), 0);
    std::stable_sort(byWins.begin(), byWins.end(),
                     [&](int x, int y) { return book.wins[x] > book.wins[y]; });
    const int n = exoticPicks(c.type);
    double best = 0.0;
    std::array<int, 6> top{};
    std::copy(byWins.begin(), byWins.begin() + 6, top.begin());
    std::sort(top.begin(), top.end());
    // Every ordered choice of n of the six.
    std::vector<int> chosen;
    std::function<void()> walk = [&] {
        if (static_cast<int>(chosen.size()) == n) {
            ExoticSlip slip{c.type, {0, 0, 0, 0}, 0, c.box};
            for (int s : chosen) {
                slip.picks[slip.picked++] = s + 1;
            }
            const ExoticQuote q = quoteExotic(book, slip, 2);
            if (!q.allOffered) {
                return;
            }
            const double chance = exoticChance(book, c.type, q.order[0]);
            if (c.box ? picks.empty() : chance > best) {
                best = chance;
                picks.assign(slip.picks, slip.picks + n);
            }
            return;
        }
        for (int s : top) {
            if (std::find(chosen.begin(), chosen.end(), s) == chosen.end()) {
                chosen.push_back(s);
                walk();
                chosen.pop_back();
            }
        }
    };
    walk();
    return !picks.empty();
}
} // namespace

// A day of ten races for two players, each placing every exotic type, boxed and not, through
// the slip on every race where the book offers it, and a daily double on races 1 to 9 (the
// last race refuses one); three races end in a dead heat. After every race each player's
// exotic return is what the rules pay their tickets on the finish, a daily double on the race
// of its second leg, and the bankroll is what it was at the gate plus that return.
TEST_F(ExoticDay, EveryTypeBoxedAndNotIsPaidByTheRulesAllDayDeadHeatsIncluded) {
    startGame(IDM_RACE_DAY_MODE, 2);
    // Enough for a whole day of every ticket at the book's prices.
    player(1).money = player(2).money = 100000;
    startLedgerDay(); // the day counts from the bankrolls just given
    // The day's journal sums to the bankrolls' change at every frame: stakes as they leave,
    // cancels, returns and purses as they come in.
    int framesChecked = 0;
    std::string firstOff;
    afterEachFrame = [&] {
        ++framesChecked;
        for (int n = 1; n <= 2 && firstOff.empty(); ++n) {
            const int64_t change =
                static_cast<int64_t>(player(n).money) - ledgers[n - 1].dayStartMoney;
            if (ledgers[n - 1].dayTotal != change) {
                firstOff = "frame " + std::to_string(framesChecked) + " race " +
                           std::to_string(settings.raceNumber) + " state " +
                           std::to_string(gameState) + " player " + std::to_string(n) +
                           ": journal " + std::to_string(ledgers[n - 1].dayTotal) +
                           ", bankroll change " + std::to_string(change);
            }
        }
    };
    std::map<std::pair<int, bool>, int> placed;
    int deadHeats = 0;
    int doublesPaid = 0;
    bool box = false; // the slip's box as the players last left it: the slip keeps it
    std::array<std::vector<HeldDouble>, 2> carried; // doubles whose first leg has won
    ExoticBook before{};                            // the book of the race before
    ExoticBook aheadBefore{};                       // the book of the card drawn ahead of it
    FinishingOrder finishBefore{};
    for (int race = 1; race <= 10; ++race) {
        ASSERT_EQ(settings.raceNumber, race);
        ASSERT_EQ(gameState, STATE_BETTING);
        const ExoticBook book = *waitForExoticBook();
        const ExoticBook* ahead = waitForAheadExoticBook();
        ASSERT_EQ(ahead != nullptr, race < 10);
        std::array<std::vector<ExoticTicket>, 2> doubles; // placed on this race
        for (int n = 1; n <= 2; ++n) {
            click(playerIconX(n), PlayerIconY);
            ASSERT_EQ(currentPlayer, n);
            openSlip();
            const int32_t before = player(n).money;
            int64_t taken = 0;
            for (const Combo& c : EveryCombo) {
                std::vector<int> picks;
                if (!offeredPicks(book, c, picks)) {
                    continue;
                }
                chooseType(c.type);
                box = c.type == ExoticType::Quinella ? false : box;
                frames(1);
                click(705, 390); // Clear picks
                for (int pick : picks) {
                    pickHorse(pick);
                }
                if (exoticBoxes(c.type) && box != c.box) {
                    toggleBox();
                    box = c.box;
                }
                const int stakeButton = c.type == ExoticType::Superfecta && c.box ? 0 : race % 3;
                quickStake(stakeButton);
                const int held = player(n).exotics.count;
                placeTicket();
                ASSERT_EQ(player(n).exotics.count, held + 1) << betSlipMessage();
                const ExoticTicket& t = player(n).exotics.tickets[held];
                EXPECT_EQ(t.stake, (std::array{2, 5, 10}[stakeButton]));
                EXPECT_EQ(t.box != 0, c.box);
                EXPECT_EQ(t.total, t.stake * static_cast<int>(coveredOrders(t).size()));
                taken += t.total;
                ++placed[{static_cast<int>(c.type), c.box}];
            }
            // The daily double: the book's likeliest winner here with the next card's.
            chooseType(ExoticType::DailyDouble);
            box = false; // a double has no box, and the slip drops it as a quinella does
            frames(1);
            click(705, 390); // Clear picks
            const int held = player(n).exotics.count;
            if (race < 10) {
                pickLeg(0, likeliestWinner(book));
                pickLeg(1, likeliestWinner(*ahead));
                placeTicket();
                ASSERT_EQ(player(n).exotics.count, held + 1) << betSlipMessage();
                const ExoticTicket& t = player(n).exotics.tickets[held];
                EXPECT_EQ(t.type, static_cast<int>(ExoticType::DailyDouble));
                EXPECT_EQ(t.picks[0], likeliestWinner(book));
                EXPECT_EQ(t.picks[1], likeliestWinner(*ahead));
                EXPECT_EQ(
                    t.price[0],
                    dailyDoublePrice(book, t.picks[0] - 1, *ahead, t.picks[1] - 1).hundredths);
                taken += t.total;
                doubles[n - 1].push_back(t);
            } else {
                placeTicket();
                EXPECT_EQ(player(n).exotics.count, held);
                EXPECT_STREQ(betSlipMessage(), "The daily double needs a next race today.");
            }
            EXPECT_EQ(player(n).money, before - taken);
            if (race == 1 && n == 1) {
                shot("exotic_slip_day");
            }
            if (race == 2 && n == 1) {
                shot("exotic_slip_daily_double");
            }
            backToCard();
        }
        if (race == 1) {
            frames(3);
            shot("exotic_card_day");
        }

        std::array<int32_t, 2> atGate{player(1).money, player(2).money};
        goToTrack();
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        ASSERT_TRUE(runUntil([] { return gameState != STATE_RACE || raceRunning; }, 400));
        runRestOfRace(liveRace, runners);
        // Ann backs the book's likeliest winner in both legs of each double, and the card
        // drawn ahead is the card that comes: her horse here is the second leg of the double
        // carried from the race before and the first of the new one. It wins but on race 7.
        const int annsHorse = likeliestWinner(book);
        if (race > 1) {
            EXPECT_TRUE(std::equal(book.wins, book.wins + RUNNER_COUNT, aheadBefore.wins))
                << "race " << race << " is not the card its double was priced on";
        }
        if (race != 7) {
            makeWin(annsHorse);
        } else if (runners[annsHorse - 1].place == 1) {
            makeWin(annsHorse == 1 ? 2 : 1);
        }
        if (race < 10) {
            aheadBefore = *ahead;
        }
        if (race == 3 || race == 5 || race == 8) {
            // A dead heat: level for second (3, 8) or for the lead (5).
            const int32_t a = race == 5 ? 1 : 2;
            for (Runner& r : runners) {
                r.place = r.place == a || r.place == a + 1 ? a + 1 : r.place;
            }
            ++deadHeats;
        }
        endRaceOnScreen();
        frame();
        ASSERT_EQ(gameState, STATE_RESULTS);
        frames(5);
        if (race == 3) {
            shot("exotic_results_day");
        }
        const FinishingOrder* finish = exoticFinish();
        ASSERT_NE(finish, nullptr);
        if (race == 3 || race == 5 || race == 8) {
            // Settled on the dead heat itself, not on the order the results' lots drew since.
            const int32_t level = race == 5 ? 2 : 3;
            EXPECT_EQ(std::count(finish->place, finish->place + RUNNER_COUNT, level), 2);
        }
        for (int n = 1; n <= 2; ++n) {
            int64_t expected = 0;
            for (int k = 0; k < player(n).exotics.count; ++k) {
                const ExoticTicket& t = player(n).exotics.tickets[k];
                if (t.type != static_cast<int>(ExoticType::DailyDouble)) {
                    expected += ruleReturn(t, *finish);
                }
            }
            // Doubles carried here: the price by both legs' shares of their wins.
            for (const HeldDouble& d : carried[n - 1]) {
                const double share = d.firstShare * winShare(*finish, d.ticket.picks[1] - 1);
                if (share > 0.0) {
                    expected += d.ticket.stake +
                                static_cast<int64_t>(
                                    d.ticket.stake * d.ticket.price[0] * share / 100.0 + 1e-9);
                    ++doublesPaid;
                }
            }
            carried[n - 1].clear();
            for (const ExoticTicket& t : doubles[n - 1]) {
                const double first = winShare(*finish, t.picks[0] - 1);
                if (first > 0.0) {
                    carried[n - 1].push_back({t, first});
                }
            }
            EXPECT_EQ(settlement(n).exotics, expected) << "race " << race << " player " << n;
            if (race < 10) {
                atGate[n - 1] += static_cast<int32_t>(expected);
            }
        }
        if (race == 10) {
            break;
        }
        if (race == 6) {
            // The track's figure for the double settled here, after race 5's dead heat for the
            // lead: Ann's pair at the price the two books make it, paying half the price and
            // the stake whole.
            int x = -1;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                x = finishBefore.place[i] == 2 && x < 0 ? i : x;
            }
            ASSERT_GE(x, 0);
            const ExoticPrice price = dailyDoublePrice(before, x, book, annsHorse - 1);
            ASSERT_TRUE(price.offered);
            char expected[64];
            std::snprintf(expected, sizeof expected, "$2 Daily double %i-%i paid $%.2f", x + 1,
                          annsHorse, std::floor(200.0 + 2.0 * price.hundredths * 0.5) / 100.0);
            DrawnText drawn;
            frame();
            EXPECT_TRUE(drawn.has(expected)) << expected;
        }
        before = book;
        finishBefore = *finish;
        click(411, 539); // OK
        ASSERT_EQ(gameState, STATE_BETTING);
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(player(n).money, atGate[n - 1]) << "after race " << race;
            EXPECT_FALSE(exoticsOnCurrentRace(player(n)));
            const ExoticTickets& d = player(n).doubles;
            ASSERT_EQ(d.count, static_cast<int>(carried[n - 1].size())) << "after race " << race;
            for (int k = 0; k < d.count; ++k) {
                EXPECT_EQ(d.tickets[k].firstLegLevel,
                          static_cast<int>(std::lround(1.0 / carried[n - 1][k].firstShare)));
            }
        }
    }
    EXPECT_EQ(firstOff, "");
    EXPECT_GT(framesChecked, 1000);
    EXPECT_EQ(deadHeats, 3);
    EXPECT_GE(doublesPaid, 7); // Ann's, but the one beaten on race 7 and the one it ended
    for (const Combo& c : EveryCombo) {
        EXPECT_GT((placed[{static_cast<int>(c.type), c.box}]), 0)
            << exoticTypeName(c.type) << (c.box ? " box" : "");
    }
}
} // namespace
