// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop: start-up, one pass of the game-state machine per frame, the frame clock and
// shutdown.
#include "shell/game.h"

#include "betting/bet_slip_screen.h"
#include "betting/betting_screen.h"
#include "betting/form_panel_screen.h"
#include "betting/odds.h"
#include "betting/results_screen.h"
#include "data/calendar.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "owner/owner_screen.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/problem.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "race/book.h"
#include "race/past_season.h"
#include "race/race.h"
#include "race/replay_screen.h"
#include "shell/continue_game.h"
#include "shell/handlers.h"
#include "shell/how_to_play.h"
#include "shell/menu_screens.h"
#include "shell/reset.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The frame clock; lives for the whole run.
int32_t frameCounter = 0;
int32_t windowMillis = 0;
uint32_t lastTick = 0;
char frameRateText[32] = "";
// The card whose clock has started: its odds were shown. Lives for the whole run.
uint32_t clockStartedForCard = 0;
bool clockStartedForBook = false; // in Honest book mode: the odds switched mid-card are new
bool oddsWereMissing = false;
// What was down when the first card began to wait (the Return or click that closed the names
// dialog, its release not yet arrived): held over, it is not the player's first press. Each
// entry clears once it is seen up.
uint8_t keysWhenWaitBegan[256] = {};
uint8_t buttonsWhenWaitBegan[4] = {};

bool ctrlDown() {
    return keyState[KEY_LCONTROL] || keyState[KEY_RCONTROL];
}

// One variant of a call family, but never over another of the same family.
void pickCall(const int* family) {
    int r = gameRand() % 3;
    for (int v = 1; v <= 3; ++v) {
        if (v != r + 1 && soundStatus(family[v]) == SOUND_STATUS_PLAYING) {
            return;
        }
    }
    playSound(family[r + 1], 0);
}

// A full-screen stakes notice: everything stops until S is pressed.
void showStakesNotice(int32_t& flag, const char* file, const char* errorText) {
    if (!flag) {
        return;
    }
    if (&flag == &announceStakesStart) {
        simMode = 0;
    }
    Sprite notice{};
    createSprite(&notice, 670, 329, 1, 1);
    const FrameAt at{0, 0};
    loadSpriteFromFile(&notice, file, errorText, &at, 1);
    setSpritePosition(&notice, static_cast<int>(menuHorse.x) - 28, static_cast<int>(menuHorse.y));
    drawSprite(&notice);
    flipDisplay();
    // S as the notice says, or Return or Escape (a pad's A or B) as on every card.
    waitForKeys({KEY_S, KEY_RETURN, KEY_ESCAPE});
    destroySprite(&notice);
    flag = 0;
}

void drawTopPlayers() {
    if (settings.highScores[0].money == 0) {
        return;
    }
    drawText("TOP PLAYERS", 2, 85, textColour(255, 255, 0), backBuffer, fontArial20);
    for (int i = 0; i < 3; ++i) {
        // A place no one has reached yet is left blank rather than shown as ") - $0".
        if (settings.highScores[i].name[0] == '\0' && settings.highScores[i].money == 0) {
            continue;
        }
        char line[64];
        std::snprintf(line, sizeof line, "%i) %s - $%i", i + 1, settings.highScores[i].name,
                      settings.highScores[i].money);
        drawText(line, 2, 103 + 15 * i, textColour(0, 255, 0), backBuffer, fontComic14);
    }
}

// "Start the race": a plate under the field, clear of the tote board, the gate and the lists.
constexpr int StartX = 325, StartY = 530, StartW = 150, StartH = 32;

constexpr uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

bool overStartButton() {
    return mouseX > StartX && mouseX < StartX + StartW && mouseY > StartY &&
           mouseY < StartY + StartH;
}

void drawStartButton(bool hovered) {
    const int shift = hovered ? 1 : 0;
    const int x = StartX + shift;
    const int y = StartY + shift;
    fillBackBufferRect({x, y, x + StartW, y + StartH}, rgb565(200, 160, 60));
    fillBackBufferRect({x + 2, y + 2, x + StartW - 2, y + StartH - 2},
                       hovered ? rgb565(40, 120, 66) : rgb565(28, 90, 50));
    const char* label = "Start the race";
    const int labelX = x + (StartW - textWidth(label, fontComic17)) / 2;
    drawText(label, labelX, y + 7, textColour(255, 244, 214), backBuffer, fontComic17);
    drawText("or press Space", StartX + StartW + 10, StartY + 9, textColour(80, 35, 35), backBuffer,
             fontComic14);
    if (hovered) {
        drawText("Open the gate now: every bet stands as placed", 150, 575, textColour(200, 0, 0),
                 backBuffer, fontComic17);
    }
}

// The gate opens at once, as it does when the clock runs out; the bets are not touched.
bool startButtonStep() {
    offerFocus(ClipRect{StartX, StartY, StartX + StartW, StartY + StartH}, "Start the race");
    const bool hovered = overStartButton();
    drawStartButton(hovered);
    if (!(hovered && leftClicked()) && !keyState[KEY_SPACE]) {
        return false;
    }
    playSound(soundClick1, 0);
    bugLogWrite("Post parade: the race started by the player");
    settings.postMinutes = 0;
    settings.postSeconds = 1.0f;
    startRace();
    return true;
}

void drawPostParade() {
    if (startButtonStep()) {
        return;
    }
    tickPostTime();
    char clock[48];
    std::snprintf(clock, sizeof clock, "Post Time: %02d : %02.0f", settings.postMinutes,
                  settings.postSeconds);
    drawText(clock, 10, 10, textColour(50, 50, 50), backBuffer, fontComic17);
    drawText("Press B or Escape to return to bet menu.", 10, 26, textColour(80, 35, 35), backBuffer,
             fontComic14);
    if (keyState[KEY_B] || keyWentDown(KEY_ESCAPE)) {
        setGameState(STATE_BETTING);
    }
    fidgetRunners();
}

void runExitButton() {
    offerFocus(exitButton, "Save game and exit", FocusGroup::Menu);
    if (!spriteContainsPoint(&exitButton, mouseX, mouseY)) {
        setSpriteFrame(&exitButton, 0);
        return;
    }
    if (leftClicked()) {
        playSound(soundClick2, 0);
        flipToGdi();
        if (!playerStaysInGame()) {
            postQuitMessage(0);
        }
    }
    setSpriteFrame(&exitButton, 1);
    drawText("Save game and exit Stridemark", 150, 575, textColour(200, 0, 0), backBuffer,
             fontComic17);
}

void drawDebugOverlay() {
    int x = 10;
    int y = 490;
    uint32_t colour = textColour(200, 200, 200);
    if (gameState == STATE_RACE) {
        y = 470;
        colour = textColour(200, 0, 0);
    } else if (gameState == STATE_RESULTS) {
        y = 450;
        colour = textColour(200, 0, 0);
    }
    char where[32];
    std::snprintf(where, sizeof where, "%i, %i", mouseX, mouseY);
    // Outlined in black, so the figures read on the menu's horse as well as on the track.
    static constexpr int outline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const char* line :
         {static_cast<const char*>(where), static_cast<const char*>(frameRateText)}) {
        for (const auto& d : outline) {
            drawText(line, x + d[0], y + d[1], 0, backBuffer, fontComic14);
        }
        drawText(line, x, y, colour, backBuffer, fontComic14);
        y += 10;
    }
}
} // namespace

int InitiateGame() {
    if (!assetFoldersPresent()) {
        return 0;
    }
    bugLogWrite("Loading game bitmaps");
    if (!loadGameBitmaps()) {
        bugLogWrite("Loading game bitmaps -- failed");
        return 0;
    }
    bugLogWrite("Loading game bitmaps -- success");

    bugLogWrite("Initializing DirectSound");
    initSound();
    bugLogWrite("Initializing DirectSound -- success");
    clearSoundSlots();
    if (soundEnabled) {
        bugLogWrite("Loading game sounds");
        loadGameSounds();
        bugLogWrite("Loading game sounds -- success");
    } else {
        bugLogWrite("Skipping loading sounds...");
    }

    // The devices' own results are not the log's business: it records the steps.
    bugLogWrite("Initializing DirectInput");
    initInput();
    bugLogWrite("Initializing DirecInput -- success");
    bugLogWrite("Initializing mouse and keyboard...");
    initMouse();
    bugLogWrite("Mouse initialization successful...");
    initKeyboard();
    bugLogWrite("Keyboard initialization successful");

    settings.postTimeLength = 1;
    settings.racesPerDay = 10;
    settings.announcerOn = 1;
    settings.treesOn = 1;
    // A settings file written before the first game is chosen must load as it was written.
    settings.playerCount = 1;

    bugLogWrite("Doing fonts...");
    if (!createGameFonts()) {
        return 0;
    }

    seedRandomFromTime();
    bugLogWrite("Done with InitiateGame");
    return 1;
}

void sayFolderInUse() {
    std::fprintf(stderr, "stridemark: %s\n", FolderInUseText);
    initDisplay(800, 600, 16);
    fillBackBuffer(0, 0, 0);
    flipDisplay();
    showMessage("Stridemark", FolderInUseText);
    releaseDisplay();
}

namespace {
// The start-up picture while the season before is run: a bar under "Loading...", drawn only
// once the season has taken long enough to be noticed (each drawing is a whole flip).
uint32_t pastSeasonStarted = 0;
void showPastSeasonProgress(int32_t done, int32_t of) {
    if (clockMillis() - pastSeasonStarted < 250 || of <= 0) {
        return;
    }
    fillBackBuffer(0, 0, 0);
    drawText("Running last season's races...", 300, 290, textColour(0, 255, 0), backBuffer,
             fontArial20);
    fillBackBufferRect({300, 320, 500, 332}, 0x4208);
    fillBackBufferRect({300, 320, 300 + 200 * done / of, 332}, 0x07E0);
    flipDisplay();
}

// A new pool (a first start, or a folder whose history was lost) has its season before the
// calendar's day run now, so the first card has a form guide.
void givePoolAPastIfNew() {
    if (!poolHasNoPast()) {
        return;
    }
    const bool dated = settings.day >= 1 && settings.day <= 31 && settings.month >= 1 &&
                       settings.month <= 13 && settings.year >= 1;
    pastSeasonStarted = clockMillis();
    runPastSeason(dated ? settings.day : 1, dated ? settings.month : 1,
                  dated ? settings.year : 2002, showPastSeasonProgress);
}

// The options of the platform's, as the player has them now, for options.txt.
void gatherPlatformOptions(GameOptions& options) {
    options.volume = masterVolume();
    options.muted = soundMuted();
    options.scaling = scaling();
    options.window = windowPlace();
}
} // namespace

int Game_Init() {
    // The sound, the picture and the window as options.txt keeps them, before the display opens.
    setMasterVolume(gameOptions.volume);
    setSoundMuted(gameOptions.muted);
    setScaling(gameOptions.scaling);
    setWindowPlace(gameOptions.window);
    setOptionsGatherer(gatherPlatformOptions);
    bugLogWrite("Starting Buglog...");
    bugLogWrite("Initializing DirectDraw");
    initDisplay(800, 600, 16);
    bugLogWrite("Initializing DirectDraw -- success");
    bugLogWrite("Attaching DirectDraw Clipper");
    const ClipRect screen{0, 0, 800, 600};
    screenClipper = attachClipper(backBuffer, 1, &screen);
    bugLogWrite("Attaching DirectDraw Clipper -- success");

    fillBackBuffer(0, 0, 0);
    // The game's fonts do not exist yet; this one stands in for the device's default font.
    GameFont loadingFont = createGameFont(16, "Arial", "r");
    drawText("Loading...", 350, 290, textColour(0, 255, 0), backBuffer, loadingFont);
    flipDisplay();

    if (!InitiateGame()) {
        bugLogWrite("The game cannot start without its assets");
        return 0;
    }
    playSound(soundHorse[gameRand() % 4 + 1], 0);
    // The title lists the top players as the menus do, before a game loads the rest.
    loadHighScores();
    givePoolAPastIfNew();
    offerHowToPlayAtFirstStart();
    settings.stakesRound = 0;
    settings.stakesRace = 1;
    setProblemReporter(showProblemBox);
    setGameDialogProc(gameDialogProc);
    setCloseQuestion(playerStaysInGame);
    bugLogWrite("Done with Game_Init() function...");
    lastTick = clockMillis();
    return 1;
}

// The horses fidget on their spots at the gate. Only their sprites move: the race itself opens
// from the spots the book's races start from.
void fidgetRunners() {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = runners[i];
        float& x = paradeShiftX[i];
        float& y = paradeShiftY[i];
        if (r.jiggleTimer > 0) {
            --r.jiggleTimer;
        } else {
            r.jiggleTimer = gameRand() % 201;
            if (r.jiggleState == 0) {
                r.jiggleState = gameRand() % 4 + 1;
            }
            // Each move and its way back alternate, so a horse twitches and returns.
            switch (r.jiggleState) {
            case 1:
                x += 1;
                r.jiggleState = 2;
                break;
            case 2:
                x -= 1;
                r.jiggleState = 1;
                break;
            case 3:
                y += 1;
                r.jiggleState = 4;
                break;
            case 4:
                y -= 1;
                r.jiggleState = 3;
                break;
            }
            --r.jiggleTimer;
        }
        x = std::trunc(x);
        y = std::trunc(y);
    }
}

void runPostTimeCalls() {
    const int32_t minutes = settings.postMinutes;
    const float seconds = settings.postSeconds;
    if (minutes == 1 && seconds > 0.0f && seconds < 0.5f) {
        pickCall(soundOneMinute);
    }
    if (minutes == 0 && seconds > 29.0f && seconds < 31.0f) {
        pickCall(soundThirtySeconds);
    }
    if (minutes == 0 && seconds > 20.0f && seconds < 21.0f) {
        playSound(soundPostCall, 0);
    }
    if (minutes == 0 && seconds >= 4.0f && seconds <= 5.0f) {
        setGameState(STATE_RACE);
        setSpritePosition(&betPanel, 343, 45);
        pickCall(soundPostTime);
    }
    if (minutes == 0 && seconds <= 0.0f) {
        settings.postSeconds = 1.0f;
        startRace();
    }
}

void measureFrame(uint32_t nowMillis) {
    windowMillis += static_cast<int32_t>(nowMillis - lastTick);
    lastTick = nowMillis;
    ++frameCounter;
    // A window closes once a full second has passed, so 60 frames of 1000/60 ms count as 60.
    if (windowMillis >= 1000) {
        framesPerSecond = frameCounter;
        frameCounter = 0;
        windowMillis = 0;
    }
}

void updateFrameFactor() {
    frameFactor = framesPerSecond ? 60.0f / static_cast<float>(framesPerSecond) : 1.0f;
    if (!(frameFactor > 0.0f)) {
        frameFactor = 1.0f;
    }
}

namespace {
// The clock-driven steps every screen before the race shares: the odds wander until the gate
// opens, and the post-time calls lead the field out.
void oddsAndPostTime() {
    if (raceRunning == 0) {
        refreshOdds();
    }
    runPostTimeCalls();
}

void titleFrame() {
    continueButtonStep();
}

// Reached from the owner screen's OK during a game: the clock stands still here, but a race
// already called to the post still goes.
void mainMenuFrame() {
    drawMainMenuReturn();
    oddsAndPostTime();
}

void bettingFrame() {
    drawBettingScreen();
    drawStableButton();
    ensureRaceCard();
    raceRunning = 0;
    oddsAndPostTime();
}

// The slip stands in for the card; its clock waits while it is open (gatePostClock).
void betSlipFrame() {
    drawBetSlipScreen();
    tickPostTime();
    raceRunning = 0;
    oddsAndPostTime();
}

void raceFrameStep() {
    if (paceResetPending) {
        for (Runner& r : runners) {
            r.earlyPaceNow = r.earlyPace;
            r.midPaceNow = r.midPace;
            r.latePaceNow = r.latePace;
        }
        paceResetPending = 0;
    }
    raceFrame();
    if (gameState != STATE_RACE) {
        return;
    }
    if (postClockRunning() && raceRunning == 0) {
        drawPostParade();
    }
    if (raceRunning && settings.raceNumber == 1 && distanceLeft > 700) {
        drawText("Press P at any time to pause the game.", 10, 26, textColour(80, 35, 35),
                 backBuffer, fontComic14);
    }
    // A replay runs between a race's results and the next race's call to the post.
    if (!replayRunning()) {
        oddsAndPostTime();
    }
}

void ownerFrame() {
    ownerScreen();
    runPostTimeCalls();
}

void newGameFrame() {
    drawNewGameScreen();
}

void optionsFrame() {
    drawOptionsScreen();
}

// The results screen owns the whole picture: what the menu bar drew is cleared first.
void resultsFrame() {
    runPostTimeCalls();
    if (gameState != STATE_RESULTS) {
        return;
    }
    fillBackBuffer(0, 0, 0);
    drawResultsScreen();
}

// The credits scroll behind the menu bar, which draws them.
void creditsFrame() {}

bool screenWithPostClock() {
    switch (gameState) {
    case STATE_BETTING:
    case STATE_OWNER:
    case STATE_OPTIONS:
    case STATE_MAIN_MENU:
        return true;
    case STATE_RACE:
        return raceRunning == 0;
    default:
        return false;
    }
}

bool freshClickOrKey() {
    bool fresh = false;
    for (int b = 0; b < 2; ++b) {
        const bool clicked = b == 0 ? leftClicked() : rightClicked();
        fresh = fresh || (clicked && !buttonsWhenWaitBegan[b]);
        buttonsWhenWaitBegan[b] &= mouseButtons[b];
    }
    for (int k = 1; k < 256; ++k) {
        fresh = fresh || (keyState[k] && !keysWhenWaitBegan[k]);
        keysWhenWaitBegan[k] &= keyState[k];
    }
    return fresh;
}

// The clock of a card runs only while the player can read the card: not while its odds are
// still being made, and not on a game's first card before the player has clicked or pressed a
// key. A card's clock starts from its full length the first frame its odds are shown.
void gatePostClock() {
    // A race never goes off under a page the player is reading: twice it did before a ticket
    // could be cancelled.
    postClockWaitsForPanel = infoPanelOpen() || gameState == STATE_OPTIONS ||
                             gameState == STATE_BET_SLIP || gameState == STATE_OWNER;
    if (postClockWaitsForPlayer && freshClickOrKey()) {
        postClockWaitsForPlayer = 0;
        bugLogWrite("Post time: the player is here, the clock starts");
    }
    if (!screenWithPostClock() || runners[0].fileNumber == 0) {
        postClockWaitsForOdds = 0;
        return;
    }
    // A run on the fixed clock waits for the book here, so its frames never depend on how fast
    // the machine's threads made it.
    if (fixedStepClock() && honestBook()) {
        waitForBook();
    }
    if (bookBeingMade()) {
        postClockWaitsForOdds = 1;
        oddsWereMissing = true;
        return;
    }
    postClockWaitsForOdds = 0;
    // The betting screen is where a new card's odds are first shown.
    if (gameState == STATE_BETTING && (oddsWereMissing || clockStartedForCard != cardsDrawn ||
                                       clockStartedForBook != honestBook())) {
        oddsWereMissing = false;
        clockStartedForCard = cardsDrawn;
        clockStartedForBook = honestBook();
        restartPostTimeForCard();
    }
}
} // namespace

void waitForFirstClickOrKey() {
    postClockWaitsForPlayer = 1;
    inputDownNow(keysWhenWaitBegan, buttonsWhenWaitBegan);
}

namespace {
void runScreen() {
    abandonReplayIfLeft();
    switch (gameState) {
    case STATE_TITLE:
        titleFrame();
        break;
    case STATE_MAIN_MENU:
        mainMenuFrame();
        break;
    case STATE_RACE:
        // The next card's book is made while this race runs and its results show, so its
        // odds are there when it comes.
        makeNextCardsBook();
        raceFrameStep();
        break;
    case STATE_OWNER:
        ownerFrame();
        break;
    case STATE_BETTING:
        bettingFrame();
        break;
    case STATE_NEW_GAME:
        newGameFrame();
        break;
    case STATE_OPTIONS:
        optionsFrame();
        break;
    case STATE_RESULTS:
        makeNextCardsBook();
        resultsFrame();
        break;
    case STATE_CREDITS:
        creditsFrame();
        break;
    case STATE_BET_SLIP:
        betSlipFrame();
        break;
    default:
        break;
    }
}

void showStakesNotices() {
    showStakesNotice(announceStakesStart, "stakesinfo.bmp", "Error loading stakes_info.bmp");
    showStakesNotice(announceStakesRound4, "stakesinfo_rnd4.bmp",
                     "Error loading stakesinfo_rnd4.bmp");
    showStakesNotice(announceStakesRound3, "stakesinfo_rnd3.bmp",
                     "Error loading stakesinfo_rnd3.bmp");
    showStakesNotice(announceStakesRound2, "stakesinfo_rnd2.bmp",
                     "Error loading stakesinfo_rnd2.bmp");
}
} // namespace

int gameFrame() {
    readKeyboard();
    readMouse();
    focusInput();
    infoPanelInput();

    if (titleBanner.x > 220) {
        titleBanner.x -= 10;
        if (titleBanner.x - 12 <= 220) {
            playSound(soundExplode, 0);
        }
    }

    fillBackBuffer(0, 0, 0);

    if (gameState != STATE_RACE) {
        drawMenuBar();
        if (gameState != STATE_RESULTS) {
            drawTopPlayers();
            char version[32];
            std::snprintf(version, sizeof version, "Version %.2f", 1.06);
            drawText(version, 26, 570, textColour(200, 0, 0), backBuffer, fontComic14);
        }
    }

    // A notice stands over a screen drawn whole: when this frame's screen handed over to
    // another (the results left for the betting), it waits for the next frame.
    const int32_t screenShown = gameState;
    gatePostClock();
    if (howToPlayHoldsScreen()) {
        runHowToPlay(); // the screen, and its clock, wait under the card
    } else {
        runScreen();
        runHowToPlay();
    }
    if (gameState == screenShown) {
        showStakesNotices();
    }
    if (gameState != STATE_RACE) {
        drawInfoPanel();
    }

    if (settings.raceNumber > settings.racesPerDay) {
        rollOverDay();
        settings.cardRace = 0; // the new day's first race always gets a card of its own
        ensureRaceCard();
    }

    // A race does not run on while the player is in another window, unless they asked it to.
    const bool away = takeFocusLoss() && pauseWhenAway && gameState == STATE_RACE;
    if (keyState[KEY_P] || away) {
        if (away) {
            bugLogWrite("Paused: the window lost the focus");
        }
        pauseSoundOutput(true);
        holdFrameRate();
        flipToGdi();
        // Above the card's first row, so a paused bettor can still read every name and price.
        showMessageAbove("Paused", "Game Paused; Press OK to continue...", PauseBoxBottom);
        pauseSoundOutput(false);
    }
    if (keyWentDown(KEY_M)) {
        setSoundMuted(!soundMuted());
        saveOptions();
        bugLogWrite(soundMuted() ? "Sound: muted" : "Sound: on");
    }

    if (gameState != STATE_RACE && gameState != STATE_RESULTS) {
        runExitButton();
    }
    if (somethingNotSaved() && gameState != STATE_RACE) {
        // The player heard once why; this says it still holds, in the menu's column under its
        // buttons (the plate above holds the top players).
        const int width = textWidth("Not saved", fontArial20);
        drawText("Not saved", 63 - width / 2, 381, textColour(255, 110, 90), backBuffer,
                 fontArial20);
    }

    if (ctrlDown()) {
        drawDebugOverlay();
    }

    drawFocusRing();
    flipDisplay();
    // What start-up found wrong with the game folder is told over the first frame drawn.
    reportGameFolderProblems();
    offerContinueOnce();
    applyFrameRateHold();
    updateReleasedFlags();
    measureFrame(clockMillis());
    if (ctrlDown()) {
        std::snprintf(frameRateText, sizeof frameRateText, "FPS: %d", framesPerSecond);
    }
    if (gameState == STATE_BETTING) {
        playSound(soundBackground, 0);
    }
    updateFrameFactor();
    return 1;
}

bool runLoopPass(int* exitCode) {
    WindowMessage message;
    if (peekMessage(&message)) {
        if (message.id == MSG_QUIT) {
            // The exit button and the window's close both end here: the game is kept.
            saveGameInPlay();
            *exitCode = static_cast<int>(message.wParam);
            return false;
        }
        dispatchMessage(message);
    }
    gameFrame();
    readKeyboard();
    readMouse();
    return true;
}

int runGameLoop() {
    int exitCode = 0;
    while (runLoopPass(&exitCode)) {
    }
    return exitCode;
}

int shutdownGame() {
    int released = destroyGameSprites();
    bugLogWritef("Total surfaces released: %i", released);
    releaseMouse();
    releaseKeyboard();
    releaseInput();
    releaseSound();
    // The window as the player left it, for the next start.
    if (!sameWindowPlace(windowPlace(), gameOptions.window)) {
        saveOptions();
    }
    releaseDisplay();
    // Each font holds its file open: a process that starts the game again must not keep them.
    releaseGameFonts();
    return 1;
}

void resetFrameLoop() {
    frameCounter = 0;
    windowMillis = 0;
    lastTick = clockMillis();
    frameRateText[0] = '\0';
    clockStartedForCard = 0;
    clockStartedForBook = false;
    oddsWereMissing = false;
    std::memset(keysWhenWaitBegan, 0, sizeof keysWhenWaitBegan);
    std::memset(buttonsWhenWaitBegan, 0, sizeof buttonsWhenWaitBegan);
}
