// SPDX-License-Identifier: GPL-3.0-or-later
// The screens around the races: the menu bar, the player-count and name screen, the options
// and the credits.
#include "shell/menu_screens.h"

#include "betting/form_panel_screen.h"
#include "book/book.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "data/text_file.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/sound.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "shell/continue_game.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/how_to_play.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Draws the menu bar and the new-game, options and credits screens, and handles the mouse in the
// same calls: each control tests the pointer, sets its sprite and acts on a click at once, with no
// event queue between. drawMenuBar clears the back buffer, so whatever a screen adds has to be
// drawn after it; the credits are drawn from inside it. A new game runs from drawNewGameScreen,
// which stores the player count and opens a name dialog, to startGameCommand, which checks the
// names and switches to betting. creditsY is shared by the credits button, which restarts the
// scroll, and drawCredits, which moves it.
float creditsY = 675.0f;

namespace {
constexpr uint32_t HOVER_RED = 200;

// Every hint uses this one spot, so two hints in the same frame would be drawn over each other.
// Its y of 575 lies just below CreditsBottom, which keeps the scrolling names out of it.
void hoverText(const char* text) {
    drawText(text, 150, 575, HOVER_RED, backBuffer, fontComic17);
}

// Tests the sprite where it stands now, so a button that has been moved is hit at its new place.
bool over(const Sprite& sprite) {
    return spriteContainsPoint(&sprite, mouseX, mouseY) != 0;
}

// A game is under way once the current race has a card.
bool raceCardExists() {
    // The first runner stands for the whole card: a file number of 0 there means that none has
    // been made.
    return runners[0].fileNumber != 0;
}

// A press made during the start delay is ignored until the button is let go, so it cannot
// open the options the moment the delay ends. Lives for the whole run.
bool settingsPressIgnored = false;

void settingsButtonStep() {
    if (!mouseButtons[0]) {
        settingsPressIgnored = false;
    } else if (postStartDelay > 0) {
        settingsPressIgnored = true;
    }
    if (!raceCardExists()) {
        return;
    }
    if (gameState != STATE_TITLE && gameState != STATE_NEW_GAME && gameState != STATE_OPTIONS) {
        offerFocus(settingsButton, "Settings", FocusGroup::Menu);
    }
    if (!over(settingsButton)) {
        setSpriteFrame(&settingsButton, 0);
        return;
    }
    setSpriteFrame(&settingsButton, 1);
    hoverText("Game settings");
    // This button acts while held, not only on a fresh click.
    if (mouseButtons[0] && !settingsPressIgnored && gameState != STATE_OPTIONS &&
        postStartDelay == 0) {
        playSound(soundClick2, 0);
        setGameState(STATE_OPTIONS);
    }
}

// A button of the records, under the menu's horseshoes: drawn, and true on a click.
bool recordsButton(const char* label, int y, const char* hover) {
    constexpr int x = 12;
    constexpr int w = 100;
    constexpr int h = 21;
    offerFocus(ClipRect{x, y, x + w, y + h}, label, FocusGroup::Menu);
    const bool hovered = x <= mouseX && mouseX < x + w && y <= mouseY && mouseY < y + h;
    fillBackBufferRect(x, y, w, h, 200, 170, 60);
    fillBackBufferRect(x + 2, y + 2, w - 4, h - 4, hovered ? 40 : 25, hovered ? 120 : 95, 45);
    drawText(label, x + (w - textWidth(label, fontComic14)) / 2, y + 2, textColour(255, 255, 255),
             backBuffer, fontComic14);
    if (!hovered) {
        return false;
    }
    hoverText(hover);
    return leftClicked();
}

// The day's statement (while a game is under way) and the hall of fame, over any screen but
// the results and the credits, whose pictures cover the menu.
void recordsButtonsStep() {
    if (gameState == STATE_RESULTS || gameState == STATE_CREDITS) {
        return;
    }
    if (recordsButton("Hall of Fame", 461, "Stakes champions, best days and leading owners")) {
        playSound(soundClick2, 0);
        openInfoPanel(InfoPanel::HallOfFame);
    }
    if (raceCardExists() && gameUnderWay() &&
        recordsButton("Statement", 436, "The day's tickets and your profit or loss")) {
        playSound(soundClick2, 0);
        openInfoPanel(InfoPanel::Statement);
    }
}

void creditsButtonStep() {
    offerFocus(creditsButton, "Credits", FocusGroup::Menu);
    if (!over(creditsButton)) {
        setSpriteFrame(&creditsButton, 0);
        return;
    }
    setSpriteFrame(&creditsButton, 1);
    hoverText("Orvelon developers and other credits");
    if (leftClicked()) {
        playSound(soundClick2, 0);
        creditsY = 674.0f;
        setGameState(STATE_CREDITS);
    }
}

void newGameButtonStep() {
    if (titleBanner.x <= 220) {
        offerFocus(sGame, "New game", FocusGroup::Menu);
    }
    if (!over(sGame)) {
        setSpriteFrame(&sGame, 0);
        return;
    }
    setSpriteFrame(&sGame, 1);
    hoverText("Start a new game");
    if (!leftClicked()) {
        return;
    }
    playSound(soundClick1, 0);
    bugLogWrite("\nUSER HAS PRESSED sGame SPRITE!");
    saveSettings();
    saveGameInPlay();
    if (gameState == STATE_BETTING) {
        holdFrameRate();
        flipToGdi();
        if (askYesNo("Are you sure?",
                     "This will save your game, but will interrupt the current race. Are you "
                     "sure you want to do this?") != MODAL_YES) {
            return;
        }
    }
    // The game-mode commands start the new game (shell/handlers.cpp); dismissing the menu
    // leaves the game as it was.
    showPopupMenu("GAME_MODE_MENU", mouseX, mouseY);
}

// Indexed by the number of players, 1 to 4. Slot 0 is a filler that keeps the index equal to the
// count.
const char* const nameDialogs[] = {nullptr, "GET_1_NAME_DIALOG", "GET_2_NAMES_DIALOG",
                                   "GET_3_NAMES_DIALOG", "GET_4_NAMES_DIALOG"};

// Reads player `number`'s name from its edit box; false, after telling the players, when it
// is empty, longer than a name may be, or not text that the game's files can read back.
bool takeName(Dialog* dialog, int number) {
    const std::string name = dialogItemText(dialog, IDC_PLAYER_NAME + number - 1);
    Player& p = player(number);
    const NameFit fit = checkNameFits(name, PlayerNameCharacters, sizeof p.name - 1);
    std::memset(p.name, 0, sizeof p.name);
    if (fit == NameFit::Fits) {
        std::memcpy(p.name, name.data(), name.size());
        return true;
    }
    char text[160];
    if (fit == NameFit::Unprintable) {
        std::snprintf(text, sizeof text,
                      "Player%i's name can only use letters, numbers, spaces and punctuation: no "
                      "control characters.",
                      number);
    } else if (fit == NameFit::TooLong && characterCount(name) <= PlayerNameCharacters) {
        std::snprintf(text, sizeof text,
                      "Player%i's name is too long: its letters take more room than a name may "
                      "hold. Please use fewer of them.",
                      number);
    } else {
        std::snprintf(text, sizeof text, "Player%i's name must be between 1 and %zu characters.",
                      number, PlayerNameCharacters);
    }
    flipToGdi();
    showMessage("Name error", text);
    return false;
}

// An on/off option of the options screen: the button, "On" or "Off" beside it, and a click of
// either mouse button to switch it.
void optionToggle(Sprite& button, int32_t& value, const char* hover) {
    const int y = static_cast<int>(button.y);
    offerFocus(button, hover);
    drawSprite(&button);
    drawText(value ? "On" : "Off", 320, y, 0x643264, backBuffer, fontArial20);
    if (!over(button)) {
        setSpriteFrame(&button, 0);
        return;
    }
    setSpriteFrame(&button, 1);
    hoverText(hover);
    if (leftClicked() || rightClicked()) {
        playSound(soundClick1, 0);
        value = value ? 0 : 1;
    }
}

// Minutes of post time each race gets, 1..5; the next race's clock starts from it.
void postTimeLengthControl() {
    drawSprite(&postTimeButton);
    drawSprite(&postTimeMinus);
    drawSprite(&postTimePlus);
    char text[16];
    std::snprintf(text, sizeof text, "%i min", settings.postTimeLength);
    drawText(text, static_cast<int>(postTimeMinus.x) + 30, static_cast<int>(postTimeButton.y),
             0x643264, backBuffer, fontArial20);
    struct Step {
        Sprite& button;
        int delta;
    };
    offerFocus(postTimeMinus, "Post time shorter");
    offerFocus(postTimePlus, "Post time longer");
    for (Step step : {Step{postTimeMinus, -1}, Step{postTimePlus, 1}}) {
        if (!over(step.button)) {
            setSpriteFrame(&step.button, 0);
            continue;
        }
        setSpriteFrame(&step.button, 1);
        hoverText("Minutes of post time before each race");
        const int32_t next = settings.postTimeLength + step.delta;
        if (leftClicked() && next >= 1 && next <= 5) {
            playSound(soundClick1, 0);
            settings.postTimeLength = next;
        }
    }
    setSpriteFrame(&postTimeButton, over(postTimeButton) ? 1 : 0);
}

// How the odds are made: the design's draw from the ratings, or a book from the card's own
// races. Saved to options.txt with the OK button.
void oddsModeControl() {
    const bool honest = honestBook();
    offerFocus(oddsButton, "Odds");
    drawSprite(&oddsButton);
    drawText(honest ? "Honest book" : "Classic (fixed odds)", 320, static_cast<int>(oddsButton.y),
             0x643264, backBuffer, fontArial20);
    if (!over(oddsButton)) {
        setSpriteFrame(&oddsButton, 0);
        return;
    }
    setSpriteFrame(&oddsButton, 1);
    hoverText(honest ? "Odds from a book of the card's own races"
                     : "Odds drawn from the runners' ratings");
    if (leftClicked() || rightClicked()) {
        playSound(soundClick1, 0);
        oddsMode = honest ? OddsMode::Classic : OddsMode::HonestBook;
    }
}

// A plate button of the options' right-hand column, in the records buttons' colours: drawn,
// offered to the keyboard, and true on a click (either button).
bool plateButton(const char* label, int x, int y, int w, const char* hover) {
    constexpr int h = 24;
    offerFocus(ClipRect{x, y, x + w, y + h}, label);
    const bool hovered = x <= mouseX && mouseX < x + w && y <= mouseY && mouseY < y + h;
    const int d = hovered ? 1 : 0;
    fillBackBufferRect(x + d, y + d, w, h, 200, 170, 60);
    fillBackBufferRect(x + d + 2, y + d + 2, w - 4, h - 4, hovered ? 40 : 25, hovered ? 120 : 95,
                       45);
    drawText(label, x + d + (w - textWidth(label, fontComic14)) / 2, y + d + 4,
             textColour(255, 255, 255), backBuffer, fontComic14);
    if (!hovered) {
        return false;
    }
    hoverText(hover);
    return leftClicked() || rightClicked();
}

// The sound, the focus pause and the picture's scaling: in force at once, kept in options.txt
// with the OK button.
void playerComfortControls() {
    constexpr int X = 470, ValueX = 640;
    constexpr uint32_t Value = 0x643264;
    char text[32];
    drawText("Volume", X, 302, Value, backBuffer, fontArial20);
    if (plateButton("-", X + 100, 300, 24, "Quieter")) {
        setMasterVolume(masterVolume() - 10);
        playSound(soundClick1, 0);
    }
    if (plateButton("+", X + 130, 300, 24, "Louder")) {
        setMasterVolume(masterVolume() + 10);
        playSound(soundClick1, 0);
    }
    std::snprintf(text, sizeof text, "%i %%", masterVolume());
    drawText(text, ValueX, 302, Value, backBuffer, fontArial20);

    if (plateButton("Sound", X, 340, 154, "Sound on or off (M in the game)")) {
        setSoundMuted(!soundMuted());
        playSound(soundClick1, 0);
    }
    drawText(soundMuted() ? "Off" : "On", ValueX, 340, Value, backBuffer, fontArial20);

    if (plateButton("Pause when away", X, 380, 154, "Pause a race when you go to another window")) {
        pauseWhenAway = !pauseWhenAway;
        playSound(soundClick1, 0);
    }
    drawText(pauseWhenAway ? "On" : "Off", ValueX, 380, Value, backBuffer, fontArial20);

    const Scaling now = scaling();
    if (plateButton("Scaling", X, 420, 154,
                    now == Scaling::Even    ? "Even: sharp steps on big screens, smooth on small"
                    : now == Scaling::Sharp ? "Sharp: whole pixel steps, with bars"
                                            : "Smooth: filtered to fill the screen")) {
        setScaling(now == Scaling::Even    ? Scaling::Sharp
                   : now == Scaling::Sharp ? Scaling::Smooth
                                           : Scaling::Even);
        playSound(soundClick1, 0);
    }
    drawText(now == Scaling::Even    ? "Even"
             : now == Scaling::Sharp ? "Sharp"
                                     : "Smooth",
             ValueX, 420, Value, backBuffer, fontArial20);
}

// One line of the scroll, drawn at creditsY + offset. With the clip edge at 570, a line at offset
// 200 comes into view when creditsY falls below 370. The font is held as a pointer to the font
// variable, so the table can be built before the fonts are loaded and the current font is read at
// drawing time.
struct CreditLine {
    int offset;
    int x;
    GameFont* font;
    uint32_t colour;
    const char* text;
};

// Where the hover texts start (150, 575) the credits end.
constexpr int CreditsBottom = 570;

const CreditLine credits[] = {
    {-75, 225, &fontArial50, 200, "Orvelon Development:"},
    {-25, 450, &fontArial20, 0xC80B0B, "www.stridemark.example"},
    {0, 300, &fontArial20, 0x0A0AC8, "Maren Halloway"},
    {25, 300, &fontArial25, 0xC80A0A, "Programming/Graphics/Sound Effects"},
    {100, 300, &fontArial20, 0x0A0AC8, "Tobias Quell"},
    {125, 300, &fontArial25, 0xC80A0A, "Ideas/Marketing/Game Tester/Announcing"},
    {200, 300, &fontArial50, 0x0A0AC8, "Game Testers:"},
    {250, 300, &fontArial20, 0x0A0AC8, "Ivy Brennock"},
    {275, 300, &fontArial20, 200, "Desmond Arkwright"},
    {300, 300, &fontArial20, 200, "Lucia Fenwarren"},
    {325, 300, &fontArial20, 200, "Otto Granbury"},
    {350, 300, &fontArial20, 200, "Priya Castellane"},
    {375, 300, &fontArial20, 200, "Harlan Mowbray"},
    {400, 300, &fontArial20, 200, "Sunniva Kettleby"},
    {425, 300, &fontArial20, 200, "Rufus Delacorte"},
    {450, 300, &fontArial20, 200, "Wren Ashcombe"},
    {475, 300, &fontArial20, 200, "Cosmo Pellering"},
    {500, 300, &fontArial20, 200, "Agathe Thornbury"},
    {525, 300, &fontArial20, 200, "Bram Whitlock"},
    {550, 300, &fontArial20, 200, "Nell Ravensworth"},
    {600, 300, &fontArial25, 0xC80000, "Special Thanks"},
    {625, 300, &fontArial20, 200, "The grooms and gallop boys of the backstretch"},
    {650, 300, &fontArial20, 200, "Everyone who ever cheered a longshot home"},
    {675, 300, &fontArial20, 200, "Our families, for the lost weekends"},
    {700, 300, &fontArial20, 200, "And you, for playing"},
};
} // namespace

void openSettingsForNewGame() {
    mouseX = 10;
    openSettings();
    bugLogWrite("Setting sprite position for sTrack,sBet, and sPostTimeText sprites");
    // sPostTimeText goes to y 200, the height at which drawOptionsScreen stops sliding it, so from
    // here it has no way left to slide.
    setSpritePosition(&sTrack, 170, 280);
    setSpritePosition(&sBet, 580, 275);
    setSpritePosition(&sPostTimeText, 170, 200);
    bugLogWrite("Set sprite position success");
}

void drawMenuBar() {
    fillBackBufferValue(0xFFFF);
    if (gameState == STATE_CREDITS) {
        drawCredits();
    }
    drawSprite(&mainMenuBackground);
    if (gameState != STATE_CREDITS) {
        drawSprite(&menuHorse);
    }
    drawSprite(&titleBanner);
    if (titleBanner.x <= 220) {
        drawSprite(&sGame);
    }
    // Drawn through the start delay too, which only holds back its clicks: a button that left
    // for a moment after every race looked like a flicker.
    if (raceCardExists() && gameState != STATE_TITLE && gameState != STATE_NEW_GAME &&
        gameState != STATE_OPTIONS) {
        drawSprite(&settingsButton);
    }
    drawSprite(&creditsButton);
    drawSprite(&exitButton);

    settingsButtonStep();
    creditsButtonStep();
    newGameButtonStep();
    recordsButtonsStep();
    if (gameState != STATE_RESULTS) {
        howToPlayButtonStep();
    }
}

void drawNewGameScreen() {
    for (int n = 1; n <= 4; ++n) {
        Sprite& button = playerCountButtons[n];
        static const char* const names[] = {"", "1 player", "2 players", "3 players", "4 players"};
        offerFocus(button, names[n]);
        if (!over(button)) {
            setSpriteFrame(&button, 0);
            continue;
        }
        setSpriteFrame(&button, 1);
        if (leftClicked()) {
            playSound(n % 2 ? soundClick1 : soundClick2, 0);
            settings.playerCount = n;
            flipToGdi();
            runDialog(nameDialogs[n], gameDialogProc);
        }
    }
    for (int n = 1; n <= 4; ++n) {
        drawSprite(&playerCountButtons[n]);
    }
}

namespace {
// The card drawn at the choice of the mode, and what it was drawn for: it is the new game's
// first card only while none of that has changed since. Lives from the choice to the start.
struct EarlyCard {
    bool drawn;
    int32_t mode, race, day, month, year;
    uint32_t card;
};
EarlyCard earlyCard{};

EarlyCard earlyCardNow() {
    return {true,           gameMode,      settings.raceNumber, settings.day,
            settings.month, settings.year, cardsDrawn};
}

bool earlyCardStands() {
    const EarlyCard now = earlyCardNow();
    const EarlyCard& e = earlyCard;
    return e.drawn && e.mode == now.mode && e.race == now.race && e.day == now.day &&
           e.month == now.month && e.year == now.year && e.card == now.card &&
           settings.cardRace == settings.raceNumber;
}
} // namespace

void drawFirstCardWhileNamesAreTyped() {
    // Chosen again before the names were in: the card drawn the first time may be for another
    // calendar, and a second draw would not be the one the game would have made.
    if (earlyCard.drawn) {
        earlyCard = EarlyCard{};
        settings.cardRace = 0;
        cardAhead = CardAhead{};
        return;
    }
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        if (player(n).stableCount > 0) {
            return;
        }
    }
    if (settings.daysUntilStakes == 0) {
        return;
    }
    // Nothing between here and the first betting frame draws from the game's generator, so
    // this is the card that frame would draw.
    settings.cardRace = 0;
    cardAhead = CardAhead{};
    ensureRaceCard();
    startBookForCard();
    earlyCard = earlyCardNow();
}

void startGameCommand(Dialog* dialog) {
    const int count = settings.playerCount;
    if (!takeName(dialog, 1)) {
        return;
    }
    resetPlayersForNewGame(1);
    if (count > 1) {
        for (int n = 2; n <= count; ++n) {
            if (!takeName(dialog, n)) {
                return;
            }
            resetPlayersForNewGame(n);
        }
        createPlayerIcons(count);
        for (int n = 1; n <= count; ++n) {
            resetPlayersForNewGame(n);
        }
    }
    if (!earlyCardStands()) {
        settings.cardRace = 0;
        cardAhead = CardAhead{}; // the last game's, its fees paid by players who are gone
    }
    earlyCard = EarlyCard{};
    startLedgerDay();
    setGameUnderWay(true);
    waitForFirstClickOrKey();
    setGameState(STATE_BETTING);
    endDialog(dialog, 1);
}

void drawOptionsScreen() {
    drawSprite(&optionsTitle);
    drawSprite(&announcerButton);
    drawSprite(&okButton);

    // Home is x 170 and 400; a plate rises to y 200 but one already above stays there.
    slideSpriteToward(&sPostTimeText, 170, std::min(static_cast<int>(sPostTimeText.y), 200), 5);
    slideSpriteToward(&raceNumberPlate, 400, std::min(static_cast<int>(raceNumberPlate.y), 200), 5);

    char text[32];
    drawSprite(&sPostTimeText);
    std::snprintf(text, sizeof text, "%02d : %02.0f", settings.postMinutes, settings.postSeconds);
    drawText(text, static_cast<int>(sPostTimeText.x) + 120, static_cast<int>(sPostTimeText.y),
             0x646464, backBuffer, fontArial20);
    drawSprite(&raceNumberPlate);
    std::snprintf(text, sizeof text, "%i", settings.raceNumber);
    drawText(text, static_cast<int>(raceNumberPlate.x) + 85, static_cast<int>(raceNumberPlate.y),
             0x646464, backBuffer, fontArial20);

    tickPostTime();
    // Only the last second of the last minute: a clock standing at a whole minute (1 : 00,
    // waiting while this screen is open) is not the off.
    if (settings.postMinutes == 0 && settings.postSeconds <= 0.0f) {
        settings.postSeconds = 1.0f;
        startRace();
    }
    if (postClockWaitsForPanel) {
        drawText(PostClockWaitsText, static_cast<int>(sPostTimeText.x),
                 static_cast<int>(sPostTimeText.y) + 30, 0x646464, backBuffer, fontComic14);
    }

    offerFocus(announcerButton, "Announcer");
    drawText(settings.announcerOn == 1 ? "On" : "Off", 320, static_cast<int>(announcerButton.y),
             0x643264, backBuffer, fontArial20);

    if (over(announcerButton)) {
        setSpritePosition(&announcerButton, 151, 301);
        hoverText("Turn race announcing on/off");
        if (leftClicked() || rightClicked()) {
            settings.announcerOn = settings.announcerOn == 1 ? 0 : 1;
        }
    } else {
        setSpritePosition(&announcerButton, 150, 300);
    }

    optionToggle(simModeButton, simMode, "Sim Mode: the clock runs three times as fast");
    optionToggle(treesButton, settings.treesOn, "Show the trees along the track");
    postTimeLengthControl();
    oddsModeControl();
    playerComfortControls();

    offerFocus(okButton, "OK");
    const bool hovered = over(okButton);
    setSpritePosition(&okButton, hovered ? 526 : 525, hovered ? 541 : 540);
    // Escape leaves as the only button does: every choice here already took effect.
    if ((hovered && leftClicked()) || keyWentDown(KEY_ESCAPE)) {
        playSound(soundClick1, 0);
        saveSettings();
        saveOptions();
        setGameState(STATE_BETTING);
    }
}

void resetMenuScreens() {
    creditsY = 675.0f;
    settingsPressIgnored = false;
}

void drawCredits() {
    if (raceCardExists()) {
        offerFocus(okButton, "OK");
        const bool hovered = over(okButton);
        setSpritePosition(&okButton, hovered ? 136 : 135, hovered ? 541 : 540);
        if (hovered && leftClicked()) {
            playSound(soundClick2, 0);
            setGameState(STATE_BETTING);
        }
        drawSprite(&okButton);
    }
    if (creditsY > -675.0f) {
        creditsY -= 1.0f * frameFactor;
    } else {
        creditsY = 674.0f;
    }
    // The names scroll up from behind the hint line, never over it.
    const ClipRect aboveHints{0, 0, 800, CreditsBottom};
    setDrawingBounds(&aboveHints);
    for (const CreditLine& line : credits) {
        drawText(line.text, line.x, static_cast<int>(creditsY) + line.offset, line.colour,
                 backBuffer, *line.font);
    }
    setDrawingBounds(nullptr);
}
