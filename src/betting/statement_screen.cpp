// SPDX-License-Identifier: GPL-3.0-or-later
// The day's statement over the screen: one player's tickets of the day with stake, result and
// return, the other money of the day, and the day's and the season's profit or loss. The arrow
// keys turn to the other players.
#include "betting/day_records.h"
#include "betting/form_panel_screen.h"
#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/input.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr int X = InfoPanelX;
constexpr int Y = InfoPanelY;
constexpr int HeadY = Y + 38;
constexpr int LineY = Y + 56;
constexpr int LineStep = 17;
constexpr int LinesShown = 10;
constexpr int ColumnX[6] = {12, 60, 150, 250, 330, 440};
constexpr const char* ColumnHead[6] = {"race", "ticket", "stake", "result", "return", "profit"};

constexpr uint32_t Ink = textColour(20, 20, 90);
constexpr uint32_t Title = textColour(145, 10, 10);
constexpr uint32_t Gain = textColour(0, 110, 0);
constexpr uint32_t Loss = textColour(190, 0, 0);

// The player shown; the arrow keys step it one press at a time. Lives for the run.
int shownPlayer = 1;
bool arrowLatch = true;

void text(const std::string& s, int x, int y, uint32_t colour, GameFont font = fontComic14) {
    drawText(s.c_str(), x, y, colour, backBuffer, font);
}

std::string money(int64_t amount, bool sign) {
    char s[32];
    if (sign) {
        std::snprintf(s, sizeof s, "%s$%lld", amount < 0 ? "-" : "+",
                      static_cast<long long>(amount < 0 ? -amount : amount));
    } else {
        std::snprintf(s, sizeof s, "$%lld", static_cast<long long>(amount));
    }
    return s;
}

const char* typeName(int32_t type) {
    return type == BET_WIN ? "Win" : type == BET_PLACE ? "Place" : type == BET_SHOW ? "Show" : "";
}

std::string placeText(int32_t place) {
    if (place < 1) {
        return "-";
    }
    const char* suffix = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
    return std::to_string(place) + suffix;
}

void drawLine(int number, const LedgerLine& l, int y) {
    text("R" + std::to_string(l.race), X + ColumnX[0], y, Ink);
    const int64_t effect = lineEffect(l);
    if (l.kind != LedgerKind::Ticket) {
        const char* what = l.kind == LedgerKind::Purse         ? "purse won"
                           : l.kind == LedgerKind::EntryFee    ? "entry fee"
                           : l.kind == LedgerKind::HorseBought ? "horse bought"
                           : l.kind == LedgerKind::Exotic      ? "exotic tickets"
                           : l.kind == LedgerKind::KeepCost    ? "horses' keep"
                           : l.kind == LedgerKind::Training    ? "training"
                                                               : "horse sold";
        text(what, X + ColumnX[1], y, Ink);
        text(money(effect, true), X + ColumnX[5], y, effect < 0 ? Loss : Gain);
        return;
    }
    text("#" + std::to_string(l.horse) + " to " + typeName(l.betType), X + ColumnX[1], y, Ink);
    text(money(l.stake, false), X + ColumnX[2], y, Ink);
    if (l.settled) {
        text(placeText(l.place) + (l.returned > 0 ? ", won" : ", lost"), X + ColumnX[3], y, Ink);
        text(money(l.returned, false), X + ColumnX[4], y, Ink);
        text(money(effect, true), X + ColumnX[5], y, effect < 0 ? Loss : Gain);
        return;
    }
    const int32_t due = ticketDue(number, l);
    text(due > 0 ? "due" : "to run", X + ColumnX[3], y, Ink);
    if (due > 0) {
        text(money(due, false) + " due", X + ColumnX[4], y, Ink);
    }
    text(money(effect, true), X + ColumnX[5], y, Loss);
}
} // namespace

void drawStatementPanelBody() {
    const int count = std::clamp(settings.playerCount, 1, PLAYER_COUNT_MAX);
    const bool left = keyState[KEY_LEFT] != 0;
    const bool right = keyState[KEY_RIGHT] != 0;
    if (!left && !right) {
        arrowLatch = true;
    } else if (arrowLatch) {
        arrowLatch = false;
        shownPlayer += right ? 1 : -1;
    }
    if (shownPlayer < 1 || shownPlayer > count) {
        shownPlayer = shownPlayer < 1 ? count : 1;
    }
    const int n = shownPlayer;
    const PlayerLedger& ledger = ledgers[n - 1];

    char title[96];
    const char* month = monthName(settings.month);
    std::snprintf(title, sizeof title, "%.27s - the day's statement, %s %i, %i", player(n).name,
                  month ? month : "", settings.day, settings.year);
    text(title, X + 12, Y + 8, Title, fontArial20);
    if (count > 1) {
        text("LEFT/RIGHT: another player", X + 470, Y + 12, Ink);
    }
    for (int c = 0; c < 6; ++c) {
        text(ColumnHead[c], X + ColumnX[c], HeadY, Title);
    }
    const int first = std::max(ledger.count - LinesShown, 0);
    if (ledger.count == 0) {
        text("No tickets today yet.", X + 12, LineY, Ink);
    }
    if (first > 0) {
        text("(" + std::to_string(first) + " earlier lines above)", X + 500, LineY, Ink);
    }
    for (int i = first; i < ledger.count; ++i) {
        drawLine(n, ledger.lines[i], LineY + LineStep * (i - first));
    }

    const int64_t day = dayProfit(n);
    const int64_t season = seasonProfit(n);
    char sums[160];
    std::snprintf(sums, sizeof sums, "The day: %s (bankroll %s, from %s)", money(day, true).c_str(),
                  money(player(n).money, false).c_str(),
                  money(ledger.dayStartMoney, false).c_str());
    text(sums, X + 12, Y + InfoPanelH - 64, day < 0 ? Loss : Gain, fontComic17);
    std::snprintf(sums, sizeof sums, "The season: %s", money(season, true).c_str());
    text(sums, X + 12, Y + InfoPanelH - 44, season < 0 ? Loss : Gain, fontComic17);
}
