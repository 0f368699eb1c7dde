// SPDX-License-Identifier: GPL-3.0-or-later
// The "How to play" card: a race day in three steps, the keys, and the odds choice.
#include "shell/how_to_play.h"

#include "data/game_state.h"
#include "data/options_file.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sound.h"

namespace {
// Live for the whole run.
bool shown = false;
// The gameState value at opening. runHowToPlay compares it each frame to notice that the player
// has gone to another screen.
int32_t shownOn = 0; // the screen it stands over

constexpr ClipRect Card{182, 72, 782, 528};
constexpr int TextX = 204;
constexpr uint32_t Ink = textColour(30, 40, 35);
constexpr uint32_t Heading = textColour(20, 100, 45);
constexpr uint32_t Chosen = textColour(200, 0, 0);
constexpr int OkX = 676, OkY = 484;

// y is a row of the whole screen, not an offset into Card, so moving Card means moving these rows,
// the choices and the OK position too.
struct Line {
    int y;
    const char* text;
    bool heading;
};
const Line lines[] = {
    {118, "Bet", true},
    {138, "Click a horse's number on the card, choose Win, Place or Show", false},
    {156, "and type your stake. Win pays if it finishes first, Place if", false},
    {174, "first or second, Show if in the first three. \"Exotic bets\"", false},
    {192, "opens the slip: exacta, trifecta, superfecta, daily double.", false},
    {218, "Watch", true},
    {238, "When the post time runs out, the field goes to the gate.", false},
    {264, "Get paid", true},
    {284, "Winning tickets are paid when you leave the results.", false},
    {310, "Keys", true},
    {330, "F fast-forward   K skip to the finish   P pause   M sound", false},
    {348, "Tab and Return press buttons   1-9, 0 pick a horse", false},
    {366, "Alt+Enter full screen or a window   F12 screenshot", false},
    {392, "Odds", true},
};

// The two odds lines: where each is clicked and what it says.
struct Choice {
    int y;
    OddsMode mode;
    const char* text;
};
// Each row answers the mouse from y - 2 to y + 20, here 412 to 434 and 436 to 458. Rows set closer
// than 22 apart would overlap, and one click could hit both.
const Choice choices[] = {
    {414, OddsMode::HonestBook, "Honest book: fair odds from running the race (the default)"},
    {438, OddsMode::Classic, "Classic: the original fixed odds, generous and random"},
};

// The edges themselves don't count: a row from 412 to 434 is hit from 413 to 433.
bool over(const ClipRect& r) {
    return r.left < mouseX && mouseX < r.right && r.top < mouseY && mouseY < r.bottom;
}

// Both ways out in runHowToPlay, okStep and a change of screen, end here, so an odds choice is
// saved either way.
void close() {
    shown = false;
    saveOptions();
}

void drawCard() {
    // A gold edge (RGB565 0xF580) round a cream card (0xFFBB), in the menus' colours.
    fillBackBufferRect(Card, 0xF580);
    // Three pixels in on each side, which leaves the first fill showing as the border.
    fillBackBufferRect({Card.left + 3, Card.top + 3, Card.right - 3, Card.bottom - 3}, 0xFFBB);
    drawText("How to play", TextX, 80, Heading, backBuffer, fontArial30);
    for (const Line& line : lines) {
        drawText(line.text, line.heading ? TextX : TextX + 12, line.y, line.heading ? Heading : Ink,
                 backBuffer, line.heading ? fontArial20 : fontComic17);
    }
}

void choicesStep() {
    for (const Choice& c : choices) {
        // Read before the click below is handled, so a newly chosen line gets its mark on the next
        // frame.
        const bool picked = oddsMode == c.mode;
        const ClipRect row{TextX, c.y - 2, Card.right - 10, c.y + 20};
        offerFocus(row, c.mode == OddsMode::Classic ? "Classic odds" : "Honest book odds",
                   FocusGroup::Card);
        const bool hovered = over(row);
        drawText(picked ? "[x]" : "[  ]", TextX + 12, c.y, picked ? Chosen : Ink, backBuffer,
                 fontComic17);
        drawText(c.text, TextX + 44, c.y, picked || hovered ? Chosen : Ink, backBuffer,
                 fontComic17);
        // The choice takes effect at once; only the options file waits for close().
        if (hovered && leftClicked()) {
            playSound(soundClick1, 0);
            oddsMode = c.mode;
        }
    }
    // Below the second choice, not across it.
    drawText("You can change it later under Settings.", TextX + 12, 464, Ink, backBuffer,
             fontComic14);
}

// The options and credits screens place the same okButton elsewhere, so its position is set again
// on every frame before it is drawn.
void okStep() {
    offerFocus(okButton, "OK", FocusGroup::Card);
    const bool hovered = spriteContainsPoint(&okButton, mouseX, mouseY) != 0;
    setSpritePosition(&okButton, hovered ? OkX + 1 : OkX, hovered ? OkY + 1 : OkY);
    drawSprite(&okButton);
    // Return (unless it went to a button) and Escape close the card as its OK does.
    const bool keyClose =
        (keyWentDown(KEY_RETURN) && !returnPressedFocus()) || keyWentDown(KEY_ESCAPE);
    if ((hovered && leftClicked()) || keyClose) {
        playSound(soundClick1, 0);
        close();
    }
}
} // namespace

bool howToPlayShown() {
    return shown;
}

// Turns false as soon as gameState changes, even though shown stays true until runHowToPlay next
// runs and closes the card.
bool howToPlayHoldsScreen() {
    return shown && gameState == shownOn && gameState != STATE_TITLE;
}

void openHowToPlay() {
    shown = true;
    shownOn = gameState;
}

void offerHowToPlayAtFirstStart() {
    if (optionsFileMissing()) {
        openHowToPlay();
    }
}

void runHowToPlay() {
    if (!shown) {
        return;
    }
    // Checked before any drawing, so the card never appears over a screen it wasn't opened on.
    if (gameState != shownOn) {
        close();
        return;
    }
    // The card's fills are opaque and must come first, or they would cover the choices and the
    // button.
    drawCard();
    choicesStep();
    okStep();
}

void howToPlayButtonStep() {
    drawSprite(&howToPlayButton);
    offerFocus(howToPlayButton, "How to play", FocusGroup::Menu);
    if (spriteContainsPoint(&howToPlayButton, mouseX, mouseY) == 0) {
        setSpriteFrame(&howToPlayButton, 0);
        return;
    }
    setSpriteFrame(&howToPlayButton, 1);
    drawText("How to play, and the choice of odds", 150, 575, 200, backBuffer, fontComic17);
    // A click while the card is up does nothing, so shownOn keeps the screen it was opened on.
    if (leftClicked() && !shown) {
        playSound(soundClick2, 0);
        openHowToPlay();
    }
}

// Doesn't go through close(), so no options are saved.
void resetHowToPlay() {
    shown = false;
    shownOn = 0;
}
