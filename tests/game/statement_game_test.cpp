// SPDX-License-Identifier: GPL-3.0-or-later
// The day's statement and the hall of fame through the real game: an owner's day of bets, a
// bet changed, a horse bought, entered for a fee and sold, whose statement lines sum to the
// bankroll's change race by race; the best day in the hall, which outlives a new game.
#include "betting/form_panel_screen.h"
#include "betting/results_screen.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/hall_of_fame.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "owner/stable.h"
#include "platform/input.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <cstring>
#include <string>

namespace {
class Statement : public PlayedGame {
  protected:
    // The statement's lines of player `number`, summed as a reader of the panel would.
    static int64_t linesSum(int number) {
        const PlayerLedger& ledger = ledgers[number - 1];
        int64_t sum = 0;
        for (int i = 0; i < ledger.count; ++i) {
            sum += lineEffect(ledger.lines[i]);
        }
        return sum;
    }
};

TEST_F(Statement, AnOwnersDayOfTicketsFeesAndTradesSumsToTheBankrollsChange) {
    startGame(IDM_OWNER_MODE, 2);
    ASSERT_EQ(buyStableHorse(player(1), "Ledger Lad", 20000), Purchase::Bought);
    StableHorse& horse = player(1).stable[0];
    horse.schedDay = settings.day;
    horse.schedMonth = settings.month;
    horse.schedYear = settings.year;
    horse.schedRace = 3;
    const int32_t start[2] = {ledgers[0].dayStartMoney, ledgers[1].dayStartMoney};
    EXPECT_EQ(start[0], 35000);

    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_EQ(settings.raceNumber, race);
        placeBet(1, race, IDC_BET_WIN + race % 3, std::to_string(100 + 10 * race));
        if (race % 2 == 0) {
            // Player 2 takes two tickets on the race: both stand.
            placeBet(2, 1, IDC_BET_SHOW, "500");
            placeBet(2, 2, IDC_BET_PLACE, "300");
        }
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(linesSum(n), player(n).money - start[n - 1]) << "player " << n;
        }
        ASSERT_TRUE(skipTheRace());
        if (race == 4) {
            ASSERT_TRUE(sellStableHorse(player(1), 1));
        }
        if (race < 10) {
            leaveResults();
            for (int n = 1; n <= 2; ++n) {
                EXPECT_EQ(linesSum(n), player(n).money - start[n - 1]) << "player " << n;
                EXPECT_EQ(ledgers[n - 1].dayTotal, linesSum(n));
                EXPECT_EQ(dayProfit(n), player(n).money - start[n - 1]);
            }
        }
    }
    const PlayerLedger& ann = ledgers[0];
    int tickets = 0;
    int fees = 0;
    int trades = 0;
    for (int i = 0; i < ann.count; ++i) {
        tickets += ann.lines[i].kind == LedgerKind::Ticket;
        fees += ann.lines[i].kind == LedgerKind::EntryFee;
        trades += ann.lines[i].kind == LedgerKind::HorseSold;
    }
    EXPECT_EQ(tickets, 10);
    EXPECT_EQ(fees, 1);
    EXPECT_EQ(trades, 1);
    EXPECT_EQ(ledgers[1].count, 10); // two tickets on each of five races

    // The End of Day dialog shows the statement over the results, then comes back.
    answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_DAY_STATEMENT, ""}});
    ASSERT_TRUE(runUntil([] { return infoPanelOpen(); }, 30));
    // It opens on the player whose turn it is; Ann's is the other page.
    if (currentPlayer != 1) {
        tapKey(KEY_RIGHT);
    }
    {
        DrawnText drawn;
        frames(1);
        EXPECT_TRUE(drawn.has("#10 to Place")) << "the last race's ticket";
    }
    shot("statement");
    click(400, 300);
    answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
    ASSERT_TRUE(runUntil([] { return gameState == STATE_BETTING; }, 60));
    // The next day starts its own statement at the bankrolls the day ended with.
    EXPECT_EQ(ledgers[0].count, 0);
    EXPECT_EQ(ledgers[0].dayStartMoney, player(1).money);
}

TEST_F(Statement, TheBestDayEntersTheHallOfFameWhichOutlivesANewGame) {
    startGame(IDM_RACE_DAY_MODE, 1);
    settings.raceNumber = 10;
    frames(2);
    player(1).money = 5000; // a day 4,000 up on its start
    ASSERT_TRUE(skipTheRace());
    answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
    ASSERT_TRUE(runUntil([] { return gameState == STATE_BETTING; }, 60));
    ASSERT_EQ(hallOfFame.dayCount, 1);
    EXPECT_GE(hallOfFame.days[0].profit, 4000);
    EXPECT_STREQ(hallOfFame.days[0].player, "Ann (Classic)"); // a Classic game's day

    // A new game and a new start of the program: the hall is still there.
    HallChampion c{};
    c.year = 2002;
    c.month = 1;
    c.day = 15;
    std::strcpy(c.horse, "Velvet Caravan");
    std::strcpy(c.odds, "7/2");
    c.winPriceCents = 900;
    addChampion(hallOfFame, c);
    std::strcpy(c.horse, "Ledger Lad");
    std::strcpy(c.owner, "Bnn");
    c.year = 2003;
    addChampion(hallOfFame, c);
    addOwnerPurse(hallOfFame, "Bnn", 12000);
    ASSERT_TRUE(saveHallFile());
    yesNoAnswer = MODAL_YES; // "Are you sure?" of New Game
    startGame(IDM_RACE_DAY_MODE, 1);
    EXPECT_EQ(loadHallFile(), "");
    EXPECT_EQ(hallOfFame.dayCount, 1);
    EXPECT_EQ(hallOfFame.championCount, 2);

    DrawnText drawn;
    click(60, 470); // "Hall of Fame" on the menu bar
    frames(1);
    ASSERT_EQ(infoPanelShown(), InfoPanel::HallOfFame);
    EXPECT_TRUE(drawn.has("Ledger Lad (Bnn)"));
    EXPECT_TRUE(drawn.has("Ann"));
    shot("hall_of_fame");
    tapKey(KEY_ESCAPE);
    frames(1);
    EXPECT_FALSE(infoPanelOpen());
}
} // namespace
