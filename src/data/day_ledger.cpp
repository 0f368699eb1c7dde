// SPDX-License-Identifier: GPL-3.0-or-later
// The day's ledger of every player.
#include "data/day_ledger.h"

#include "data/settings_block.h"

#include <algorithm>
#include <cstring>

// Journals what moves each player's bankroll in a day and works out profits. The note functions
// turn a player number into an entry of this array, ignoring numbers out of range, and append a
// line through addLine, which also keeps dayTotal. Settling or cancelling a ticket later changes
// its line and corrects dayTotal to match. The profit functions read the player's money, not the
// lines, so dayProfit depends on startLedgerDay having recorded the day's opening bankroll.
PlayerLedger ledgers[PLAYER_COUNT_MAX];

namespace {
PlayerLedger* ledgerOf(int number) {
    return number >= 1 && number <= PLAYER_COUNT_MAX ? &ledgers[number - 1] : nullptr;
}

void addLine(PlayerLedger& ledger, const LedgerLine& line) {
    // Counted before the limit is tested, so a line that no longer fits still reaches the total.
    ledger.dayTotal += lineEffect(line);
    if (ledger.count < LedgerLinesKept) {
        ledger.lines[ledger.count++] = line;
    }
}

// The player's ticket of the race still to be settled, nullptr when none.
// The open ticket `index` (0 the first placed) of those not yet settled, or nullptr.
LedgerLine* openTicket(PlayerLedger& ledger, int index = 0) {
    for (int i = 0; i < ledger.count; ++i) {
        LedgerLine& l = ledger.lines[i];
        // The index goes down only on open tickets, as the tests before it stop at other lines.
        // With a settled ticket, a purse and two open tickets, index 1 finds the fourth line.
        if (l.kind == LedgerKind::Ticket && !l.settled && index-- == 0) {
            return &l;
        }
    }
    return nullptr;
}

void dropOpenTicket(PlayerLedger& ledger, int index) {
    LedgerLine* open = openTicket(ledger, index);
    if (!open) {
        return;
    }
    // The effect must come off while the line is still there; the move below overwrites it.
    ledger.dayTotal -= lineEffect(*open);
    const int at = static_cast<int>(open - ledger.lines);
    // Closes the gap and keeps the order of placing, which the index relies on. With 5 lines and
    // the ticket at 2, two lines move down; for the last line none do.
    std::memmove(&ledger.lines[at], &ledger.lines[at + 1],
                 sizeof(LedgerLine) * static_cast<std::size_t>(ledger.count - at - 1));
    --ledger.count;
}
} // namespace

void startLedgerDay() {
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        ledgers[n - 1] = PlayerLedger{};
        ledgers[n - 1].dayStartMoney = player(n).money;
    }
}

void noteTicketPlaced(int number, int32_t race, int32_t horse, int32_t type, int32_t stake) {
    PlayerLedger* ledger = ledgerOf(number);
    if (!ledger) {
        return;
    }
    LedgerLine line{};
    line.kind = LedgerKind::Ticket;
    line.race = race;
    line.horse = horse;
    line.betType = type;
    line.stake = stake;
    addLine(*ledger, line);
}

void noteTicketCancelled(int number, int index) {
    if (PlayerLedger* ledger = ledgerOf(number)) {
        dropOpenTicket(*ledger, index);
    }
}

void settleOpenTicket(int number, int32_t returned, int32_t place) {
    PlayerLedger* ledger = ledgerOf(number);
    LedgerLine* open = ledger ? openTicket(*ledger) : nullptr;
    if (!open) {
        return;
    }
    // The line's old effect is taken out before its fields change and the new one added after. A
    // stake of 50 returning 120 goes from -50 to +70, so the total rises by 120.
    ledger->dayTotal -= lineEffect(*open);
    open->returned = std::max(returned, 0);
    open->place = place;
    open->settled = 1;
    ledger->dayTotal += lineEffect(*open);
}

void noteMoneyMove(int number, LedgerKind kind, int32_t amount) {
    PlayerLedger* ledger = ledgerOf(number);
    if (!ledger || amount == 0) {
        return;
    }
    LedgerLine line{};
    line.kind = kind;
    line.race = settings.raceNumber;
    line.amount = amount;
    addLine(*ledger, line);
}

int64_t lineEffect(const LedgerLine& line) {
    if (line.kind != LedgerKind::Ticket) {
        return line.amount;
    }
    return (line.settled ? static_cast<int64_t>(line.returned) : 0) - line.stake;
}

int64_t dayProfit(int number) {
    const PlayerLedger* ledger = ledgerOf(number);
    return ledger ? static_cast<int64_t>(player(number).money) - ledger->dayStartMoney : 0;
}

int64_t seasonProfit(int number) {
    if (number < 1 || number > PLAYER_COUNT_MAX) {
        return 0;
    }
    const Player& p = player(number);
    // Each fresh bankroll counts as money put in: from a start of 1000 with one fresh bankroll,
    // 700 in hand is 700 - 2000 = -1300.
    return static_cast<int64_t>(p.money) -
           static_cast<int64_t>(startingMoney()) * (1 + std::max(p.freshBankrolls, 0));
}

void noteFreshBankroll(int number, int32_t amount) {
    noteMoneyMove(number, LedgerKind::FreshBankroll, amount);
    if (number >= 1 && number <= PLAYER_COUNT_MAX) {
        // Raising the day's start by the same amount cancels the new money in dayProfit.
        ledgers[number - 1].dayStartMoney += amount;
    }
}

void resetLedgers() {
    for (PlayerLedger& l : ledgers) {
        l = PlayerLedger{};
    }
}
