// SPDX-License-Identifier: GPL-3.0-or-later
// The owner screen: players buy, name, sell and schedule the horses of their stables.
// The rules it calls are in stable.cpp and scheduling.cpp; this file draws and asks.
#include "owner/owner_screen.h"

#include "data/calendar.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "owner/scheduling.h"
#include "owner/stable.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "resources/dialogs.h"
#include "resources/menus.h"

#include <cstdio>
#include <string>

namespace {
// The screen's own positions; live for the whole run, set back when the screen is entered.
float dateX = 370.0f, dateY = 110.0f; // the date line slides to (150, 180)
int headingX = 355, headingY = 200;   // "next race", nudged while the pointer is over it
char dateText[40] = "";               // kept through month 11, which has no name
// A right click on a row other than the selected one: the row is selected in this frame and its
// menu opens in the next, once the marker has been drawn beside it.
bool scheduleMenuDue = false;
// The screen the stable was opened from, where its OK returns; lives for the run.
int32_t stableCameFrom = STATE_BETTING;

// Indexed by player number, so entry 0 only fills the gap. MarkerOffsetX is added to the same
// entry to place the "^" below the icon.
constexpr int IconRestX[PLAYER_COUNT_MAX + 1] = {0, 180, 215, 260, 300};
constexpr int IconRestY = 105;
constexpr int MarkerOffsetX[PLAYER_COUNT_MAX + 1] = {0, 5, 7, 8, 10};

constexpr uint32_t RowNameColour = textColour(100, 5, 5);
constexpr uint32_t RowColour = textColour(5, 5, 100);
constexpr uint32_t HeadingColour = textColour(145, 0, 0);
constexpr uint32_t HoverRed = 200;
constexpr int FormButtonX = 740; // the stable row's "Form" button, after the skill level

constexpr char CharactersText[] = "Your horse name is too long or too short. Please make sure you "
                                  "have between 1 and 20 characters.";
constexpr char UndrawableText[] = "Your horse name can only use letters, numbers, spaces and "
                                  "punctuation: no control characters.";
constexpr char TooWideText[] = "Your horse name is too long: its letters take more room than a "
                               "name may hold. Please use fewer of them.";

// Tests the sprite where it stands now, so a caller that moves it must set the position it wants
// tested first.
bool over(const Sprite& sprite) {
    return spriteContainsPoint(&sprite, mouseX, mouseY) != 0;
}

// A two-frame button at its rest position, shown raised and lit while the pointer is over it.
// Returns whether the pointer is over it.
bool raisedButton(Sprite& button, int x, int y) {
    // Back to rest before the test, so the hit area doesn't follow the raised button. Tested after
    // the one-pixel shift, a pointer on the left edge would make the button flicker.
    setSpritePosition(&button, x, y);
    const bool hovered = over(button);
    if (hovered) {
        setSpritePosition(&button, x + 1, y + 1);
    }
    setSpriteFrame(&button, hovered ? 1 : 0);
    return hovered;
}

// Falls back to player 1 when currentPlayer is outside 1..PLAYER_COUNT_MAX, so callers always get
// a player record.
Player& owner() {
    return player(currentPlayer >= 1 && currentPlayer <= PLAYER_COUNT_MAX ? currentPlayer : 1);
}

// Capped because the result is used to index playerIcon and IconRestX.
int playersInGame() {
    return settings.playerCount < PLAYER_COUNT_MAX ? settings.playerCount : PLAYER_COUNT_MAX;
}

// The format must take exactly one int; the text is cut at 31 characters.
void drawNumber(const char* format, int value, int x, int y, uint32_t colour, GameFont font) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    drawText(text, x, y, colour, backBuffer, font);
}

void currentPlayerMarker() {
    if (playersInGame() > 1) {
        drawText("^", IconRestX[currentPlayer] + MarkerOffsetX[currentPlayer], IconRestY + 50,
                 textColour(200, 100, 50), backBuffer, fontArial50);
    }
    // The marker is drawn where stableRowInput put it in the previous frame, since that runs later
    // in ownerScreen.
    if (owner().stableCount >= 1) {
        drawSprite(&selectionMarker);
    }
}

void playerIconsInput() {
    if (playersInGame() < 2) {
        return;
    }
    for (int n = 1; n <= playersInGame(); ++n) {
        Sprite& icon = playerIcon[n];
        setSpritePosition(&icon, IconRestX[n], IconRestY);
        if (over(icon)) {
            setSpritePosition(&icon, IconRestX[n] + 2, IconRestY + 4);
            if (leftClicked()) {
                // Takes effect within the frame: the money, the rows and the buttons handled after
                // this already belong to the new player. The "^" was drawn before and follows in
                // the next frame.
                currentPlayer = n;
            }
        }
    }
}

void okButtonInput() {
    setSpritePosition(&okButton, 525, 525);
    if (!over(okButton)) {
        return;
    }
    setSpritePosition(&okButton, 526, 526);
    if (leftClicked()) {
        playSound(soundClick1, 0);
        // Back where the player was, not to a page of its own that only leads there.
        setGameState(stableCameFrom);
    }
}

// The number, the clock and the waiting note are placed relative to the two sprites, so they
// travel with them while they slide.
void slidePlates() {
    slideSpriteToward(&sPostTimeText, 355, 180, 5);
    slideSpriteToward(&raceNumberPlate, 580, 180, 5);
    drawSprite(&sPostTimeText);
    drawSprite(&raceNumberPlate);
    const uint32_t grey = textColour(100, 100, 100);
    drawNumber("%i", settings.raceNumber, static_cast<int>(raceNumberPlate.x) + 85,
               static_cast<int>(raceNumberPlate.y), grey, fontArial20);
    char clock[32];
    // Both parts are padded to two digits: 7 minutes and 5 seconds show as "07 : 05". The seconds
    // are a float, printed without decimals.
    std::snprintf(clock, sizeof clock, "%02d : %02.0f", settings.postMinutes,
                  static_cast<double>(settings.postSeconds));
    drawText(clock, static_cast<int>(sPostTimeText.x) + 120, static_cast<int>(sPostTimeText.y),
             grey, backBuffer, fontArial20);
    if (postClockWaitsForPanel) {
        drawText(PostClockWaitsText, static_cast<int>(sPostTimeText.x),
                 static_cast<int>(sPostTimeText.y) - 20, grey, backBuffer, fontComic14);
    }
}

// When monthName gives nothing, the text of the last named month stays on screen.
void dateLine() {
    if (const char* month = monthName(settings.month)) {
        std::snprintf(dateText, sizeof dateText, "%s %i, %i", month, settings.day, settings.year);
    }
    // Each axis moves 5 a frame and stops by itself. From (370, 110) the line goes diagonally for
    // 14 frames to (300, 180), then straight left for another 30 to x 150.
    if (dateX > 150) {
        dateX -= 5;
    }
    if (dateY < 180) {
        dateY += 5;
    }
    drawText(dateText, static_cast<int>(dateX), static_cast<int>(dateY), 0, backBuffer,
             fontArial20);
}

void moneyLine() {
    drawSprite(&moneyIcon);
    // Beside the sign, as on the betting screen, rather than over it.
    // A fortune of ten figures still ends inside the screen, in a smaller face if need be.
    char s[16];
    // Formatted here only to measure it; 16 bytes hold even the longest 32-bit value with its
    // sign.
    std::snprintf(s, sizeof s, "%i", owner().money);
    const int left = static_cast<int>(moneyIcon.x) + 30;
    GameFont font = fontArial30;
    // Goes down one face at a time and only while the current one would pass x 796. A sum that
    // fits in the 30 face keeps it through both rounds.
    for (GameFont smaller : {fontArial25, fontArial20}) {
        if (left + textWidth(s, font) > 796) {
            font = smaller;
        }
    }
    drawNumber("%i", owner().money, left, static_cast<int>(moneyIcon.y), textColour(200, 0, 0),
               font);
}

void headings() {
    // The "next race" position used below was set by nextRaceHeading in the previous frame, so its
    // nudge shows one frame after the pointer arrives.
    drawText("horse", 165, 200, textColour(0, 111, 0), backBuffer, fontArial30);
    drawText("next race", headingX, headingY, HeadingColour, backBuffer, fontArial30);
    drawText("W-P-S", 488, 200, HeadingColour, backBuffer, fontArial30);
    drawText("races", 585, 200, HeadingColour, backBuffer, fontArial30);
    drawText("*S.L.", 680, 200, HeadingColour, backBuffer, fontArial30);
    // A little right of where the design puts it, so the selection hint beside it never runs
    // into it in this Comic face.
    drawText("*S.L. - Horse's Skill Level (1-10)", 575, 575, textColour(50, 0, 200), backBuffer,
             fontComic14);
}

void openPriceDialog() {
    flipToGdi();
    runDialog("BUYPRICE_DIALOG", ownerDialogProc);
    // Runs however the dialog was closed, so a cancelled dialog also leaves a clamped price.
    buyPrice = clampBuyPrice(buyPrice);
}

void priceButton(bool hovered) {
    if (hovered && mouseButtons[0] && leftReleased == 1 && !mouseButtons[1]) {
        openPriceDialog();
    }
    // Drawn after the dialog has returned, so a newly set price shows in the same frame.
    drawNumber("%i", buyPrice, 275, 515, textColour(0, 100, 0), fontArial30);
}

void buyButtonInput(bool hovered) {
    if (!hovered || !leftClicked()) {
        return;
    }
    // Checked before the dialog opens, so the player isn't asked to name a horse that can't be
    // paid for. buyHorse later passes the same buyPrice to the purchase.
    if (!canAfford(owner(), buyPrice)) {
        flipToGdi();
        showMessage("Not Enough Flow", "You don't have enough money to buy this thoroughbred!");
        return;
    }
    flipToGdi();
    runDialog("HORSE_CREATE_DIALOG", ownerDialogProc);
}

void sellButtonInput(bool hovered) {
    if (!hovered || !leftClicked()) {
        return;
    }
    // The horse is looked up before anything is asked, because both the question and the price in
    // it need its record.
    StableHorse* horse = selectedStableHorse();
    flipToGdi();
    if (!horse) {
        showMessage("Select horse", "You must select the horse you want to sell.");
        return;
    }
    char question[96];
    std::snprintf(question, sizeof question, "Are you sure you want to sell '%s' for $%i?",
                  horse->name, salePrice(*horse));
    if (askYesNo("Sell", question) == MODAL_YES) {
        sellStableHorse(owner(), selectedHorse);
        playSound(soundCash, 0);
    }
    // The selection is dropped after a No as well as a Yes, so another sale needs a fresh choice
    // of row.
    selectedHorse = 0;
}

void nextRaceText(const StableHorse& horse, int y) {
    const std::string label = nextRaceLabel(horse);
    // The two kinds of label use different faces, and the unscheduled one starts 3 pixels further
    // right.
    if (isUnscheduled(horse)) {
        drawText(label.c_str(), 358, y, RowColour, backBuffer, fontArial20);
    } else {
        drawText(label.c_str(), 355, y, RowColour, backBuffer, fontComic17);
    }
}

void stableRows() {
    Player& p = owner();
    for (int k = 0; k < p.stableCount && k < STABLE_SIZE; ++k) {
        const StableHorse& horse = p.stable[k];
        // Row k starts at 240 + 25 * k, so the third row is at 290. The same sum stands in
        // formButtonStep, stableRowInput and offerOwnerButtons; change them together, or clicks
        // and focus will miss the drawn rows.
        const int y = 240 + 25 * k;
        drawText(horse.name, 165, y, RowNameColour, backBuffer, fontArial20);
        nextRaceText(horse, y);
        char record[48];
        std::snprintf(record, sizeof record, "%i - %i - %i", horse.wins, horse.places, horse.shows);
        drawText(record, 495, y, RowColour, backBuffer, fontArial20);
        drawNumber("%i", horse.races, 607, y, RowColour, fontArial20);
        drawNumber("%i", poolSkillLevel(horse), 697, y, RowColour, fontArial20);
        // The same rectangle as in formButtonStep: x 740 to 784 and, for the first row, y 237 to
        // 259. The lit text must match what a click would open.
        const bool overForm = FormButtonX <= mouseX && mouseX < FormButtonX + 45 &&
                              y - 3 <= mouseY && mouseY < y + 20;
        drawText("Form", FormButtonX + (overForm ? 1 : 0), y + 3 + (overForm ? 1 : 0),
                 overForm ? textColour(200, 0, 0) : textColour(50, 0, 200), backBuffer,
                 fontComic14);
    }
}

// The "Form" button at the end of a stable row opens that horse's form panel.
bool formButtonStep() {
    if (!leftClicked() || mouseX < FormButtonX || mouseX >= FormButtonX + 45) {
        return false;
    }
    for (int k = 0; k < owner().stableCount && k < STABLE_SIZE; ++k) {
        const int y = 240 + 25 * k;
        if (y - 3 <= mouseY && mouseY < y + 20) {
            // The row and the player go in 0-based, hence currentPlayer - 1, while selectedHorse
            // counts rows from 1.
            formSubject = FormSubject{FormSubject::Stable, 0, currentPlayer - 1, k, 0};
            return true;
        }
    }
    return false;
}

// Handles one thing a frame, in order: a Form click, a menu held over from the last frame, then
// the row under the pointer. A Form click returns early, so it neither selects the row nor moves
// the marker.
void stableRowInput() {
    if (formButtonStep()) {
        return;
    }
    if (scheduleMenuDue) {
        scheduleMenuDue = false;
        openScheduleMenu();
    } else if (mouseX > 127) {
        for (int k = 1; k <= STABLE_SIZE; ++k) {
            const int top = 240 + 25 * (k - 1);
            // Neighbouring rows share one pixel line: the first covers y 234 to 259 and the second
            // 259 to 284. The break gives y 259 to the upper row. The stableCount test keeps empty
            // rows from being selected.
            if (top - 7 < mouseY && mouseY < top + 20 && owner().stableCount >= k) {
                // Reads the held button rather than a click, so dragging over the rows moves the
                // selection along.
                if (mouseButtons[0]) {
                    selectedHorse = k;
                }
                // A right click schedules the horse it was made on: the row is selected first,
                // or the menu's commands would go to another horse, or to none.
                if (mouseButtons[1] && selectedHorse != k) {
                    selectedHorse = k;
                    scheduleMenuDue = true;
                } else if (mouseButtons[1]) {
                    openScheduleMenu();
                }
                break;
            }
        }
    }
    if (selectedHorse >= 1 && selectedHorse <= STABLE_SIZE) {
        setSpritePosition(&selectionMarker, 130, 240 + 25 * (selectedHorse - 1));
    } else {
        // With nothing selected the marker is parked off the screen, because currentPlayerMarker
        // still draws it while the player owns a horse.
        setSpritePosition(&selectionMarker, -50, -50);
    }
}

void nextRaceHeading() {
    const bool hovered = headingX - 10 <= mouseX && mouseX <= headingX + 100 &&
                         headingY - 10 <= mouseY && mouseY <= headingY + 30;
    headingX = hovered ? 357 : 355;
    headingY = hovered ? 202 : 200;
    if (!hovered || !leftClicked()) {
        return;
    }
    // Asked before the money, so a player with neither a selection nor money is told to select a
    // horse first.
    if (selectedHorse == 0) {
        flipToGdi();
        showMessage("Select Horse", "You must have a horse selected to schedule a race.");
        return;
    }
    // Any money above zero opens the menu. At zero or below, the click shows the entry fee message
    // and then calls unscheduleStable for the whole stable, not only for the selected horse.
    if (owner().money > 0) {
        openScheduleMenu();
        return;
    }
    flipToGdi();
    showMessage("Entry Fee", EntryFeeText);
    unscheduleStable(owner());
}
} // namespace

namespace {
// The screen's buttons for the keyboard, in the order Tab visits them: the stable's rows and
// their forms, the race heading that schedules the chosen one, then the buttons below.
void offerOwnerButtons() {
    for (int k = 0; k < owner().stableCount && k < STABLE_SIZE; ++k) {
        const int y = 240 + 25 * k;
        char name[24];
        std::snprintf(name, sizeof name, "Stable horse %i", k + 1);
        // Ends 10 pixels short of the Form button so the two targets of a row stay apart.
        // Vertically it lies within the range that stableRowInput accepts for the same row.
        offerFocus(ClipRect{140, y - 6, FormButtonX - 10, y + 19}, name);
        std::snprintf(name, sizeof name, "Form %i", k + 1);
        offerFocus(ClipRect{FormButtonX, y - 2, FormButtonX + 45, y + 19}, name);
    }
    offerFocus(ClipRect{headingX - 9, headingY - 9, headingX + 99, headingY + 29}, "Schedule");
    offerFocus(setPriceButton, "Set price");
    offerFocus(buyButton, "Buy");
    offerFocus(sellButton, "Sell");
    offerFocus(okButton, "OK");
    // The test inside the loop condition offers no player icon in a one-player game, matching
    // playerIconsInput, which ignores them then.
    for (int n = 1; playersInGame() >= 2 && n <= playersInGame(); ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Player %i", n);
        offerFocus(ClipRect{IconRestX[n], IconRestY, IconRestX[n] + playerIcon[n].width,
                            IconRestY + playerIcon[n].height},
                   name);
    }
}
} // namespace

// Runs once a frame, and the order matters. Buttons are positioned before they are drawn, and the
// handlers that open dialogs come after the buttons. An icon click changes the owner before the
// money and the rows are drawn.
void ownerScreen() {
    offerOwnerButtons();
    currentPlayerMarker();
    playerIconsInput();
    okButtonInput();
    slidePlates();
    dateLine();
    tickPostTime();
    moneyLine();
    headings();

    if (playersInGame() >= 2) {
        for (int n = 1; n <= playersInGame(); ++n) {
            drawSprite(&playerIcon[n]);
        }
    }
    const bool overPrice = raisedButton(setPriceButton, 190, 515);
    const bool overBuy = raisedButton(buyButton, 190, 545);
    const bool overSell = raisedButton(sellButton, 300, 545);
    drawSprite(&setPriceButton);
    drawSprite(&buyButton);
    drawSprite(&sellButton);
    drawSprite(&okButton);

    priceButton(overPrice);
    buyButtonInput(overBuy);
    sellButtonInput(overSell);
    stableRows();
    if (selectedHorse != 0) {
        drawText("You must select a race #, day, and month to successfully schedule a race.", 180,
                 575, textColour(100, 50, 25), backBuffer, fontComic14);
    }
    // Comes before nextRaceHeading on purpose: a menu opened from a row sets mouseY to 0, which
    // takes the pointer off the heading, so the same frame can't open a second menu.
    stableRowInput();
    nextRaceHeading();
}

// Sets every tick afresh on each opening, since the selected horse or the owner may have changed.
// Without a selected horse the specialty is 0 and none of the three is ticked.
void openScheduleMenu() {
    const StableHorse* horse = selectedStableHorse();
    const int32_t specialty = horse ? horse->specialty : 0;
    setMenuItemChecked("SET_DATE_MENU", IDM_SPEED, specialty == 2);
    setMenuItemChecked("SET_DATE_MENU", IDM_ACCELERATION, specialty == 1);
    setMenuItemChecked("SET_DATE_MENU", IDM_ENDURANCE, specialty == 4);
    setMenuItemChecked("SET_DATE_MENU", IDM_RIDDEN_BY_OWNER, owner().ridesOwnHorses != 0);
    flipToGdi();
    showPopupMenu("SET_DATE_MENU", mouseX, mouseY);
    // No row counts as under the pointer until the mouse moves again.
    mouseY = 0;
}

void drawStableButton() {
    if (gameMode != MODE_OWNER) {
        return;
    }
    offerFocus(stableButton, "Stable");
    // Positions the button and picks its frame, so it has to run before drawSprite.
    const bool hovered = raisedButton(stableButton, 580, 538);
    drawSprite(&stableButton);
    if (!hovered) {
        return;
    }
    drawText("Buy, sell and schedule your horses", 150, 575, HoverRed, backBuffer, fontComic17);
    if (leftClicked()) {
        playSound(soundClick1, 0);
        enterOwnerScreen();
    }
}

void enterOwnerScreen() {
    // Read before setGameState replaces the state. Entered from the owner screen itself, it falls
    // back to betting; otherwise OK would lead straight back here.
    stableCameFrom = gameState == STATE_OWNER ? STATE_BETTING : gameState;
    dateX = 370.0f;
    dateY = 110.0f;
    setGameState(STATE_OWNER);
}

void drawMainMenuReturn() {
    offerFocus(okButton, "OK");
    const bool hovered = over(okButton);
    // Tested above where the sprite already stood, then placed again each frame, because the owner
    // screen uses the same okButton at (525, 525).
    setSpritePosition(&okButton, hovered ? 136 : 135, hovered ? 541 : 540);
    drawSprite(&okButton);
    drawText("Back to the betting screen", 215, 544, HoverRed, backBuffer, fontComic17);
    if (hovered && leftClicked()) {
        playSound(soundClick1, 0);
        setGameState(STATE_BETTING);
    }
}

void openScheduleDialog() {
    if (!selectedStableHorse()) {
        return;
    }
    flipToGdi();
    runGameDialog("SCHEDULE_DIALOG");
}

void showScheduleDialog(Dialog* dialog) {
    const StableHorse* horse = selectedStableHorse();
    if (!horse) {
        return;
    }
    char s[64];
    // The name is cut to 27 bytes; with the 10 characters after it the text stays well inside the
    // buffer.
    std::snprintf(s, sizeof s, "%.27s races on:", horse->name);
    setDialogItemText(dialog, IDC_SCHED_HORSE, s);
    // Its schedule as it stands, or tomorrow's first race as a start.
    int32_t day = settings.day;
    int32_t month = settings.month;
    int32_t year = settings.year;
    // Works on copies, because the call moves the date on in place and the game's own date must
    // not change. The year is needed for the step but isn't shown.
    nextCalendarDay(day, month, year);
    const bool set = !isUnscheduled(*horse);
    // The race is judged by its own number, apart from the date: a horse without one is offered
    // race 1.
    setDialogItemText(dialog, IDC_SCHED_RACE,
                      std::to_string(horse->schedRace > 0 ? horse->schedRace : 1));
    setDialogItemText(dialog, IDC_SCHED_DAY, std::to_string(set ? horse->schedDay : day));
    setDialogItemText(dialog, IDC_SCHED_MONTH, std::to_string(set ? horse->schedMonth : month));
}

void scheduleFromDialog(Dialog* dialog) {
    StableHorse* horse = selectedStableHorse();
    if (!horse) {
        // With no horse selected there is nothing to schedule, so the dialog just closes.
        endDialog(dialog, 1);
        return;
    }
    bool raceOk = false, dayOk = false, monthOk = false;
    const int32_t race = dialogItemInt(dialog, IDC_SCHED_RACE, &raceOk);
    const int32_t day = dialogItemInt(dialog, IDC_SCHED_DAY, &dayOk);
    const int32_t month = dialogItemInt(dialog, IDC_SCHED_MONTH, &monthOk);
    // scheduleHorse is called only when all three fields held numbers. A field that isn't a number
    // and a value the rules refuse lead to the same message.
    if (!(raceOk && dayOk && monthOk) || !scheduleHorse(currentPlayer, *horse, race, day, month)) {
        flipToGdi();
        showMessage("Schedule", ScheduleRangeText);
        return; // the dialog stays open with what was typed
    }
    playSound(soundClick1, 0);
    endDialog(dialog, 1);
}

void setPurchasePrice(Dialog* dialog) {
    const int32_t price = dialogItemInt(dialog, IDC_PRICE, nullptr); // 0 when not a number
    // Text that isn't a number arrives as 0 and goes through the same check as a price out of
    // range.
    if (!buyPriceAllowed(price)) {
        showMessage("Price", "Please enter a value between $15,000 and $300,000");
        return; // the old price stands and the dialog stays open
    }
    buyPrice = price;
    playSound(soundCash, 0);
    endDialog(dialog, 1);
}

void buyHorse(Dialog* dialog) {
    // Picks entry 1 to 4: a draw of 7 gives 7 % 4 + 1 = 4. It plays before the name is checked, so
    // a refused name is heard too.
    playSound(soundHorse[gameRand() % 4 + 1], 0);
    const std::string name = dialogItemText(dialog, IDC_HORSE_NAME);
    // Each refusal returns without closing the dialog, so the player can correct the name. Only a
    // name that fits reaches the purchase.
    switch (checkHorseName(name)) {
    case NameCheck::WrongLength:
        showMessage("Characters", CharactersText);
        return;
    case NameCheck::Undrawable:
        showMessage("Characters", UndrawableText);
        return;
    case NameCheck::TooWide:
        showMessage("Characters", TooWideText);
        return;
    case NameCheck::Fits:
        break;
    }
    // A full stable is reported here, and unlike a bad name it closes the dialog, since no other
    // name would help.
    if (buyStableHorse(owner(), name, buyPrice) == Purchase::StableFull) {
        showMessage("Horse Limit", "You are only allowed to own 10 horses at once.");
    }
    endDialog(dialog, 1);
}

// Resets the stables and the scheduling through their own modules, then this file's variables.
// Emptying dateText keeps a date of the previous game from showing in a month without a name.
void resetOwnerScreen() {
    resetStables();
    resetScheduling();
    dateX = 370.0f;
    dateY = 110.0f;
    headingX = 355;
    headingY = 200;
    dateText[0] = '\0';
    scheduleMenuDue = false;
    stableCameFrom = STATE_BETTING;
}

namespace {
// n when `id` is entry n (1..count - 1) of a sub-menu's command table, 0 when it is none.
template <size_t N> int entryOf(const uint32_t (&table)[N], uint32_t id) {
    // Starts at 1 because 0 is the answer for no match; entry 0 of a table is never compared.
    for (size_t n = 1; n < N; ++n) {
        if (table[n] == id) {
            return static_cast<int>(n);
        }
    }
    return 0;
}

// The specialty command's value (2 speed, 1 acceleration, 4 endurance); 0 for other ids.
int32_t specialtyOf(uint32_t id) {
    switch (id) {
    case IDM_SPEED:
        return 2;
    case IDM_ACCELERATION:
        return 1;
    case IDM_ENDURANCE:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool applyScheduleCommand(uint32_t commandId) {
    using Kind = ScheduleChoice::Kind;
    // The tests form one chain and the first match wins. Each lookup returns 0 for a foreign id,
    // so its value serves as both the condition and the choice.
    ScheduleChoice choice{Kind::None, 0};
    if (commandId == IDM_RIDDEN_BY_OWNER) {
        choice = {Kind::RiddenByOwner, 0};
    } else if (const int race = entryOf(IDM_RACE, commandId)) {
        choice = {Kind::Race, race};
    } else if (const int day = entryOf(IDM_DAY, commandId)) {
        choice = {Kind::Day, day};
    } else if (const int month = entryOf(IDM_MONTH, commandId)) {
        // The entry is only a position in the menu, so it is translated into a calendar month.
        // Race and day entries are used as the numbers themselves.
        choice = {Kind::Month, MENU_MONTH_NUMBER[month]};
    } else if (const int32_t specialty = specialtyOf(commandId)) {
        choice = {Kind::Specialty, specialty};
    } else if (commandId == IDM_UNSCHEDULE) {
        choice = {Kind::Unschedule, 0};
    } else if (commandId == IDM_PREVIOUS_YEAR) {
        choice = {Kind::PreviousYear, 0};
    } else if (commandId == IDM_NEXT_YEAR) {
        choice = {Kind::NextYear, 0};
    } else {
        // Tells the caller that the id is none of this menu's commands; nothing has been changed.
        return false;
    }
    applyScheduleChoice(choice);
    return true;
}

// Serves both the price dialog and the naming dialog; the command id alone decides what is done.
// setPurchasePrice and buyHorse close the dialog themselves, since a refused entry has to leave it
// open.
int32_t ownerDialogProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t) {
    if (message == DLG_INIT) {
        return 1;
    }
    if (message != DLG_COMMAND) {
        return 0;
    }
    switch (wParam) {
    case IDC_SET_PRICE:
        setPurchasePrice(dialog);
        break;
    case IDC_BUY:
        buyHorse(dialog);
        break;
    case IDC_CANCEL:
        endDialog(dialog, 1);
        break;
    default:
        break;
    }
    return 0;
}
