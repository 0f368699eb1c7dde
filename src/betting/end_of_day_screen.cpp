// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a race day and of a stakes series.
#include "betting/end_of_day_screen.h"

#include "betting/bets.h"
#include "betting/form_panel_screen.h"
#include "betting/high_scores.h"
#include "betting/results_screen.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "race/past_season.h"
#include "race/replay_screen.h"

#include <cstdio>

namespace {
// Set by the final's OK; lives for the one GAME_END_OK it belongs to.
bool seriesFinished = false;

void openEndOfDayDialog() {
    if (gameState != STATE_RESULTS) {
        return; // a replay asked for by the first dialog of this frame
    }
    flipToGdi();
    const int32_t chosen = runGameDialog("C_R_E_DIALOG");
    endOfDayDelay = -1;
    // The dialog comes back once the replay has ended on these results.
    if (chosen == EndOfDayReplay) {
        startReplay();
    } else if (chosen == EndOfDayStatement) {
        openInfoPanel(InfoPanel::Statement);
    }
}

// A full-screen picture of its own, loaded when it is shown and destroyed after.
void loadPicture(Sprite& picture, const char* file, const char* errorText, int left, int top) {
    createSprite(&picture, 800, 600, 1, 1);
    const FrameAt at{left, top};
    loadSpriteFromFile(&picture, file, errorText, &at, 1);
}

void finishStakesSeries() {
    seriesFinished = true;
    regenerateHorsePool();
    // The new horses come with a season of form, run before today.
    runPastSeason(settings.day, settings.month, settings.year);
    settings.daysUntilStakes = 10;
    settings.stakesRound = 0;
    settings.stakesRace = 1;
    settings.raceNumber = 0;
    // The field of the final is not the next race's: the race after it gets a card of its own.
    settings.cardRace = 0;

    Sprite notice{};
    loadPicture(notice, "resetgamenotice.bmp", "Error loading resetgamenotice.bmp", 0, 0);
    setSpritePosition(&notice, 0, 0);
    drawSprite(&notice);
    flipDisplay();
    waitForKey(KEY_C);
    destroySprite(&notice);
}
} // namespace

void endOfDayCheck() {
    // The statement asked for from the dialog stands until it is closed; the dialog follows.
    if (infoPanelOpen()) {
        endOfDayDelay = -1;
        return;
    }
    if (endOfDayWaiting()) {
        return;
    }
    if (dayEndsWithThisRace()) {
        openEndOfDayDialog();
    }
    if (!resultsLeft() && stakesRoundEndsWithThisRace()) {
        openEndOfDayDialog();
    }
}

void endOfDayReplay(Dialog* dialog) {
    endDialog(dialog, EndOfDayReplay);
}

void endOfDayStatement(Dialog* dialog) {
    endDialog(dialog, EndOfDayStatement);
}

namespace {
// At the end of a day each broke player is asked, one at a time, whether to start again.
void offerFreshBankrolls() {
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        Player& p = player(n);
        if (!mayTakeFreshBankroll(p, MinimumStake)) {
            continue;
        }
        char question[256];
        std::snprintf(question, sizeof question,
                      "%.27s has $%i, less than the smallest bet. Take a fresh bankroll of $%i "
                      "for %.27s alone? The others keep theirs; the high scores and the hall of "
                      "fame will mark %.27s's name.",
                      p.name, p.money, startingMoney(), p.name, p.name);
        if (askYesNo("Fresh Bankroll", question) != MODAL_YES) {
            continue;
        }
        takeFreshBankroll(p);
        noteFreshBankroll(n, startingMoney());
        bugLogWritef("Fresh bankroll: %s starts again with $%i", p.name, p.money);
    }
}
} // namespace

void endOfDayContinue(Dialog* dialog) {
    endDialog(dialog, 1);
    settings.cardRace = 0;
    showTodaysChampion();
    leaveResults();
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        insertHighScore(n);
    }
    // The day's scores stand as they were made; the way back starts the next day.
    offerFreshBankrolls();
    saveSettings();
    saveGame();
}

void endOfDayRestart(Dialog* dialog) {
    endDialog(dialog, 1);
    showTodaysChampion();
    leaveResults(NextCard::Later);
    settings.cardRace = 0;
    resetProfits();
    startLedgerDay(); // the fresh bankrolls are the new day's start
    ensureRaceCard();
    saveSettings();
    saveGame(); // the bankrolls as they start the new day, less the fees of its first card
}

void showTodaysChampion() {
    bugLogWrite("Loading todayschamp.bmp -- success");
    const int champion = todaysChampion();
    if (champion == 0) {
        return;
    }
    // The name alone over the results would say nothing: it stands on a plate of its own.
    Sprite plate{};
    createSprite(&plate, 280, 100, 1, 1);
    const FrameAt at{0, 0};
    loadSpriteFromFile(&plate, "todayschamp.bmp", "Error loading todayschamp.bmp", &at, 1);
    // Over the badges at the top right, which say nothing the results need: lower down it
    // covered the exotic payouts.
    setSpritePosition(&plate, 505, 20);
    drawSprite(&plate);
    drawText(player(champion).name, 535, 63, 200, backBuffer, fontArial30);
    flipDisplay();
    // The window stays alive through the pause; closing it ends the game after this frame.
    holdPicture(TodaysChampionMillis);
    destroySprite(&plate);
}

void showStakesChampion() {
    bugLogWrite("Loading champion_screen.bmp");
    Sprite championScreen{};
    loadPicture(championScreen, "champion_screen.bmp", "Error loading champion_screen.bmp", 1, 1);
    setSpritePosition(&championScreen, 1, 1);
    bugLogWrite("Loading champion_screen.bmp -- success");

    fillBackBuffer(0, 0, 0);
    drawSprite(&championScreen);
    for (const Runner& r : runners) {
        if (r.place == 1) {
            drawText(r.name, 150, 265, 0xFFFFFF, backBuffer, fontArial50);
            break;
        }
    }
    flipDisplay();

    seriesFinished = false;
    runGameDialog("GAME_END_OK");
    // However the dialog was closed, the series is over: the pool is renewed and the countdown
    // to the next one starts, or the next race would begin another series at once.
    if (!seriesFinished) {
        finishStakesSeries();
    }
    destroySprite(&championScreen);
}

void stakesFinalOk(Dialog* dialog) {
    finishStakesSeries();
    endDialog(dialog, 1);
}

void resetEndOfDay() {
    endOfDayDelay = 0;
    seriesFinished = false;
}
