// SPDX-License-Identifier: GPL-3.0-or-later
// The odds texts on the race screen's runner list and tote board.
#include "race/tote_screen.h"

#include "betting/book_odds.h"
#include "betting/exotic_tickets.h"
#include "book/book.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "platform/assets.h"
#include "platform/display.h"

#include <cstdio>

void drawRunnerOdds(int slot, int listStyle) {
    char text[16];
    winOddsText(slot, OddsStyle::List, text, sizeof text);
    if (text[0] == '\0') {
        return;
    }
    if (listStyle != 0) {
        drawText(text, 275, 82 + 9 * slot, 0x640064, backBuffer, fontComic14);
    } else {
        const int x =
            static_cast<int>(toteBoardSprite.x + 70.0f + 42.0f * static_cast<float>(slot));
        const int y = static_cast<int>(toteBoardSprite.y + 33.0f);
        drawText(text, x, y, 0x41FFFF, backBuffer, fontComic18);
    }
}

void drawToteExacta() {
    // Classic's board shows Classic's odds alone: a quote from the book would name the real
    // favourites of a field whose odds are drawn at random.
    if (!honestBook()) {
        return;
    }
    const ExoticBook* book = readyExoticBook();
    if (!book || book->races <= 0) {
        return;
    }
    // The two favourites are the two the book has winning most often.
    int first = 0;
    for (int i = 1; i < RUNNER_COUNT; ++i) {
        first = book->wins[i] > book->wins[first] ? i : first;
    }
    int second = first == 0 ? 1 : 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        second = i != first && book->wins[i] > book->wins[second] ? i : second;
    }
    const ExoticPrice price = exoticPrice(*book, ExoticType::Exacta, exoticOrder(first, second));
    char s[64];
    if (price.offered) {
        std::snprintf(s, sizeof s, "EXACTA %i-%i  %i.%02i-1", first + 1, second + 1,
                      price.hundredths / 100, price.hundredths % 100);
    } else {
        std::snprintf(s, sizeof s, "EXACTA %i-%i  NOT OFFERED", first + 1, second + 1);
    }
    // On a dark strip of its own over the board's lamps, so it reads as the odds do.
    const int x = static_cast<int>(toteBoardSprite.x + 66.0f);
    const int y = static_cast<int>(toteBoardSprite.y + 55.0f);
    fillBackBufferRect({x, y, x + textWidth(s, fontComic14) + 10, y + 17}, 0x1182);
    drawText(s, x + 5, y, 0x41FFFF, backBuffer, fontComic14);
}
