// The odds texts on the race screen's runner list and tote board.
#include "betting/odds_screen.h"

#include "betting/book_odds.h"
#include "data/odds_table.h"
#include "platform/assets.h"
#include "platform/display.h"

// Draws a runner's odds in one of two layouts: list rows 9 pixels apart from y 82, or tote board
// columns 42 pixels apart measured from the board sprite, so slot 2 on a board at x 0 starts at
// 154.
void drawRunnerOdds(int slot, int listStyle) {
    char text[16];
    listOddsText(slot, text, sizeof text);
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
