// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame over the screen: the stakes champions, the best days by profit and the
// leading owners by purses won, from every game this folder has seen.
#include "betting/form_panel_screen.h"
#include "data/calendar.h"
#include "data/hall_of_fame.h"
#include "platform/assets.h"
#include "platform/display.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Text positions below are offsets from the panel's corner, so the layout moves with InfoPanelX
// and InfoPanelY but does not adapt to a new panel size.
constexpr int X = InfoPanelX;
constexpr int Y = InfoPanelY;
constexpr int LineStep = 17;
constexpr uint32_t Ink = textColour(20, 20, 90);
constexpr uint32_t Title = textColour(145, 10, 10);

void text(const std::string& s, int x, int y, uint32_t colour, GameFont font = fontComic14) {
    drawText(s.c_str(), x, y, colour, backBuffer, font);
}

std::string dateText(int32_t month, int32_t day, int32_t year) {
    char s[32];
    // A null month name prints as "?", and the precision cuts longer names to three letters. Even
    // with the widest int values the text fits the 32 bytes.
    const char* name = monthName(month);
    std::snprintf(s, sizeof s, "%.3s %i %i", name ? name : "?", day, year);
    return s;
}
} // namespace

// Relies on drawInfoPanel having filled the frame first. Rows appear in the order the hall stores
// them; nothing is sorted here.
void drawHallOfFamePanelBody() {
    const HallOfFame& hall = hallOfFame;
    text("Hall of Fame", X + 12, Y + 8, Title, fontArial20);

    text("Stakes champions", X + 12, Y + 38, Title);
    // Twelve rows start at Y + 56 and the last at Y + 243, which keeps them above the closing hint
    // at Y + 278.
    const int champions = std::min(hall.championCount, 12);
    if (champions == 0) {
        text("No stakes series has been won yet.", X + 12, Y + 56, Ink);
    }
    for (int i = 0; i < champions; ++i) {
        const HallChampion& c = hall.champions[i];
        const int y = Y + 56 + LineStep * i;
        char price[48];
        // Whole dollars and the remainder are split from cents, the remainder padded to two
        // digits: 1205 gives $12.05.
        std::snprintf(price, sizeof price, "%s  $%i.%02i", c.odds, c.winPriceCents / 100,
                      c.winPriceCents % 100);
        text(std::to_string(c.year), X + 12, y, Ink);
        // An empty owner name drops the brackets too.
        text(std::string(c.horse) + (c.owner[0] ? " (" + std::string(c.owner) + ")" : ""), X + 52,
             y, Ink);
        text(price, X + 270, y, Ink);
    }

    const int right = X + 380;
    text("Best days", right, Y + 38, Title);
    const int days = std::min(hall.dayCount, 6);
    if (days == 0) {
        text("No day has ended in profit yet.", right, Y + 56, Ink);
    }
    for (int i = 0; i < days; ++i) {
        const HallDay& d = hall.days[i];
        const int y = Y + 56 + LineStep * i;
        text("+$" + std::to_string(d.profit), right, y, Ink);
        text(d.player, right + 70, y, Ink);
        text(dateText(d.month, d.day, d.year), right + 170, y, Ink);
    }

    // Six day rows end with the one at Y + 141, so the heading at Y + 157 clears them. Five owners
    // from Y + 175 finish at Y + 243, level with the twelfth champion; raising either cap means
    // moving this block.
    const int ownersY = Y + 56 + LineStep * 7;
    text("Leading owners by purses", right, ownersY - 18, Title);
    const int owners = std::min(hall.ownerCount, 5);
    if (owners == 0) {
        text("No purse has been won yet.", right, ownersY, Ink);
    }
    for (int i = 0; i < owners; ++i) {
        const int y = ownersY + LineStep * i;
        text("$" + std::to_string(hall.owners[i].purses), right, y, Ink);
        text(hall.owners[i].name, right + 80, y, Ink);
    }
}
