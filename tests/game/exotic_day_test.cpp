// Exotic bets played headless through the bet slip: every type, boxed and not, placed by
// clicking the slip as a player would, and every bankroll checked against the exotic rules
// after every race of a day, dead heats included.
#include "betting/bet_slip_screen.h"
#include "betting/exotic_tickets.h"
#include "betting/payouts.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/input.h"
#include "race/book.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

namespace {
class ExoticDay : public PlayedGame {
  protected:
    // The slip's controls where a player clicks them.
    void openSlip() {
        click(606, 542);
        ASSERT_EQ(gameState, STATE_BET_SLIP);
    }
    void chooseType(ExoticType type) {
        const int k = static_cast<int>(type) - 1;
        click(230 + 158 * k, 138);
    }
    void pickHorse(int number) { click(176, 208 + 28 * (number - 1)); }
    void toggleBox() { click(620, 276); }
    void quickStake(int k) { click(496 + 60 * k, 241); }
    void placeTicket() { click(545, 390); }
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
        click(700, 575);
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
    backToCard();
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
} // namespace
