// SPDX-License-Identifier: GPL-3.0-or-later
// The day's statement over the screen: one player's tickets of the day with stake, result and
// return, the other money of the day, and the day's and the season's profit or loss. It opens on
// the player whose turn it is; Left and Right turn to the others; the wheel, Up and Down, Page
// Up and Page Down, Home and End and its scroll bar move through a long day.
#include "betting/day_records.h"
#include "betting/form_panel_screen.h"
#include "betting/race_settlement.h"
#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// The scroll bar beside the lines, inside the panel's right edge.
constexpr int BarX = X + InfoPanelW - 24;
constexpr int BarW = 14;
constexpr int BarTop = LineY;
constexpr int BarH = LineStep * LinesShown;

constexpr uint8_t KeyPageUp = 0xC9, KeyPageDown = 0xD1, KeyHome = 0xC7, KeyEnd = 0xCF;
constexpr uint8_t StepKeys[] = {KEY_LEFT,  KEY_RIGHT,   KEY_UP,  KEY_DOWN,
                                KeyPageUp, KeyPageDown, KeyHome, KeyEnd};

// The player shown and the first line shown (-1: the day's last lines, where it opens), and
// the keys down in the last frame, so each press steps once. Live for the run.
int shownPlayer = 1;
int firstShown = -1;
uint8_t keysBefore[256] = {};
bool dragging = false;

bool stepPressed(uint8_t key) {
    return keyState[key] != 0 && keysBefore[key] == 0;
}

bool overBar(int px, int py) {
    return px >= BarX - 4 && px < BarX + BarW + 4 && py >= BarTop && py < BarTop + BarH;
}

// The first line shown of `count`, held where a whole page fits.
int clampFirst(int first, int count) {
    return std::clamp(first, 0, std::max(count - LinesShown, 0));
}

// One frame of scrolling input: the wheel, the keys and the bar.
int scrolledFirst(int count) {
    int first = firstShown < 0 ? clampFirst(count, count) : clampFirst(firstShown, count);
    first -= 3 * mouseState.dz;
    first += stepPressed(KEY_DOWN) - stepPressed(KEY_UP);
    first += LinesShown * (stepPressed(KeyPageDown) - stepPressed(KeyPageUp));
    if (stepPressed(KeyHome)) {
        first = 0;
    }
    if (stepPressed(KeyEnd)) {
        first = count;
    }
    // A click on the bar, or a drag begun there, puts the middle of the page at the pointer.
    if (dragging && count > LinesShown) {
        const int at = (std::clamp(mouseY, BarTop, BarTop + BarH - 1) - BarTop) * count / BarH;
        first = at - LinesShown / 2;
    }
    return clampFirst(first, count);
}

void drawBar(int first, int count) {
    fillBackBufferRect(BarX, BarTop, BarW, BarH, 225, 215, 190);
    const int thumbH = count > LinesShown ? std::max(BarH * LinesShown / count, 12) : BarH;
    const int thumbY =
        count > LinesShown ? BarTop + (BarH - thumbH) * first / (count - LinesShown) : BarTop;
    fillBackBufferRect(BarX + 2, thumbY, BarW - 4, thumbH, 145, 110, 70);
}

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
        const char* what = l.kind == LedgerKind::Purse             ? "purse won"
                           : l.kind == LedgerKind::EntryFee        ? "entry fee"
                           : l.kind == LedgerKind::HorseBought     ? "horse bought"
                           : l.kind == LedgerKind::ExoticStake     ? "exotic ticket"
                           : l.kind == LedgerKind::ExoticCancelled ? "exotic cancelled"
                           : l.kind == LedgerKind::ExoticReturn    ? "exotic returns"
                           : l.kind == LedgerKind::Refund          ? "given back"
                           : l.kind == LedgerKind::FreshBankroll   ? "fresh bankroll"
                           : l.kind == LedgerKind::KeepCost        ? "horses' keep"
                           : l.kind == LedgerKind::Training        ? "training"
                                                                   : "horse sold";
        text(what, X + ColumnX[1], y, Ink);
        if (l.kind == LedgerKind::FreshBankroll) {
            text(money(l.amount, false), X + ColumnX[4], y, Ink);
            return;
        }
        text(money(effect, true), X + ColumnX[5], y, effect < 0 ? Loss : Gain);
        return;
    }
    text("#" + std::to_string(l.horse) + " to " + typeName(l.betType), X + ColumnX[1], y, Ink);
    text(money(l.stake, false), X + ColumnX[2], y, Ink);
    if (l.settled && (l.place == TicketCancelled || l.place == TicketRefunded)) {
        text(l.place == TicketCancelled ? "cancelled" : "given back", X + ColumnX[3], y, Ink);
        text(money(l.returned, false), X + ColumnX[4], y, Ink);
        text(money(effect, true), X + ColumnX[5], y, Ink);
        return;
    }
    if (l.settled) {
        text(placeText(l.place) + (l.returned > 0 ? ", won" : ", lost"), X + ColumnX[3], y, Ink);
        text(money(l.returned, false), X + ColumnX[4], y, Ink);
        text(money(effect, true), X + ColumnX[5], y, effect < 0 ? Loss : Gain);
        return;
    }
    const std::optional<int32_t> due = ticketDue(number, l);
    text(!due ? "to run" : *due > 0 ? "due" : "lost", X + ColumnX[3], y, Ink);
    if (due && *due > 0) {
        text(money(*due, false) + " due", X + ColumnX[4], y, Ink);
    }
    text(money(effect, true), X + ColumnX[5], y, Loss);
}
} // namespace

void openStatement() {
    shownPlayer = std::clamp(currentPlayer, 1, PLAYER_COUNT_MAX);
    firstShown = -1;
    dragging = false;
    std::memcpy(keysBefore, keyState, sizeof keysBefore);
}

bool statementTakesPointer(bool down, bool clicked, int px, int py) {
    dragging = down && (dragging || (clicked && overBar(px, py)));
    return dragging;
}

void drawStatementPanelBody() {
    const int count = std::clamp(settings.playerCount, 1, PLAYER_COUNT_MAX);
    const int turn = stepPressed(KEY_RIGHT) - stepPressed(KEY_LEFT);
    if (turn != 0) {
        shownPlayer += turn;
        firstShown = -1;
    }
    if (shownPlayer < 1 || shownPlayer > count) {
        shownPlayer = shownPlayer < 1 ? count : 1;
    }
    const int n = shownPlayer;
    const PlayerLedger& ledger = ledgers[n - 1];
    const int first = scrolledFirst(ledger.count);
    // At the foot of the day the view follows new lines; anywhere else it stays put.
    firstShown = first + LinesShown >= ledger.count ? -1 : first;
    for (uint8_t key : StepKeys) {
        keysBefore[key] = keyState[key];
    }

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
    if (ledger.count == 0) {
        text("No tickets today yet.", X + 12, LineY, Ink);
    }
    const int shown = std::min(ledger.count - first, LinesShown);
    for (int i = first; i < first + shown; ++i) {
        drawLine(n, ledger.lines[i], LineY + LineStep * (i - first));
    }
    if (ledger.count > LinesShown) {
        drawBar(first, ledger.count);
        char where[48];
        std::snprintf(where, sizeof where, "lines %i-%i of %i", first + 1, first + shown,
                      ledger.count);
        text(where, X + 530, HeadY, Ink);
    }

    // The race on the results is settled: what it is due to credit counts in the day already.
    int64_t due = 0;
    if (raceSettlement.settled) {
        const Settlement& s = raceSettlement.players[n - 1];
        due = static_cast<int64_t>(s.winnings) + s.stakesBack + s.purseShare + s.exotics;
    }
    const int64_t day = dayProfit(n) + due;
    const int64_t season = seasonProfit(n) + due;
    char sums[160];
    if (due > 0) {
        std::snprintf(sums, sizeof sums, "The day: %s (bankroll %s and %s due, from %s)",
                      money(day, true).c_str(), money(player(n).money, false).c_str(),
                      money(due, false).c_str(), money(ledger.dayStartMoney, false).c_str());
    } else {
        std::snprintf(sums, sizeof sums, "The day: %s (bankroll %s, from %s)",
                      money(day, true).c_str(), money(player(n).money, false).c_str(),
                      money(ledger.dayStartMoney, false).c_str());
    }
    text(sums, X + 12, Y + InfoPanelH - 64, day < 0 ? Loss : Gain, fontComic17);
    std::snprintf(sums, sizeof sums, "The season: %s", money(season, true).c_str());
    text(sums, X + 12, Y + InfoPanelH - 44, season < 0 ? Loss : Gain, fontComic17);
}
