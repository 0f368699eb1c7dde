// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's message handler and the one dialog handler that serves every dialog box.
#include "shell/handlers.h"

#include "betting/betting_screen.h"
#include "betting/end_of_day_screen.h"
#include "data/calendar.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "owner/owner_screen.h"
#include "platform/assets.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/window.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/continue_game.h"
#include "shell/menu_screens.h"

#include <string>

namespace {
void placeNewGamePlates() {
    setSpritePosition(&sBet, 580, 275);
    setSpritePosition(&sPostTimeText, 170, 200);
}

void startRaceDayGame() {
    setGameUnderWay(false); // until the new game's names are in
    gameMode = MODE_RACE_DAY;
    mouseX = 10;
    if (!loadSettings()) {
        newCalendar();
        settings.treesOn = 1;
        // A first game starts its count to the stakes, as a new settings file does.
        settings.raceNumber = 1;
        settings.daysUntilStakes = 10;
    }
    simMode = 0;
    saveSettings();
    placeNewGamePlates();
    setGameState(STATE_NEW_GAME);
    drawFirstCardWhileNamesAreTyped();
}

// An owner game always starts a fresh calendar and leaves the saved race-day game alone.
void startOwnerGame() {
    setGameUnderWay(false);
    gameMode = MODE_OWNER;
    mouseX = 10;
    newCalendar();
    settings.raceNumber = 1;
    // A new game is ten race days from its first stakes series; one left running by the saved
    // game is abandoned, as at start-up.
    settings.daysUntilStakes = 10;
    settings.stakesRound = 0;
    settings.stakesRace = 1;
    placeNewGamePlates();
    setGameState(STATE_NEW_GAME);
    drawFirstCardWhileNamesAreTyped();
}

void handleMenuCommand(uint32_t commandId) {
    switch (commandId) {
    case IDM_RACE_DAY_MODE:
        startRaceDayGame();
        return;
    case IDM_OWNER_MODE:
        startOwnerGame();
        return;
    case IDM_SCHEDULE_DIALOG:
        openScheduleDialog();
        return;
    default:
        applyScheduleCommand(commandId);
        return;
    }
}

void cancelDialog(Dialog* dialog, uint32_t) {
    endDialog(dialog, 1);
}
void betType(Dialog* dialog, uint32_t id) {
    chooseBetType(dialog, static_cast<int>(id));
}
void betPlaced(Dialog* dialog, uint32_t) {
    placeBet(dialog);
}
void namesEntered(Dialog* dialog, uint32_t) {
    startGameCommand(dialog);
}
void priceSet(Dialog* dialog, uint32_t) {
    setPurchasePrice(dialog);
}
void horseBought(Dialog* dialog, uint32_t) {
    buyHorse(dialog);
}
void dayRestarted(Dialog* dialog, uint32_t) {
    endOfDayRestart(dialog);
}
void dayContinued(Dialog* dialog, uint32_t) {
    endOfDayContinue(dialog);
}
void dayReplayed(Dialog* dialog, uint32_t) {
    endOfDayReplay(dialog);
}
void statementShown(Dialog* dialog, uint32_t) {
    endOfDayStatement(dialog);
}
void finalConfirmed(Dialog* dialog, uint32_t) {
    stakesFinalOk(dialog);
}
void scheduleConfirmed(Dialog* dialog, uint32_t) {
    scheduleFromDialog(dialog);
}

struct DialogRoute {
    uint32_t controlId;
    DialogCommand command;
};

constexpr DialogRoute dialogRoutes[] = {
    {IDC_CANCEL, cancelDialog},
    {IDC_BET_WIN, betType},
    {IDC_BET_PLACE, betType},
    {IDC_BET_SHOW, betType},
    {IDC_PLACE_BET, betPlaced},
    {IDC_START_GAME, namesEntered},
    {IDC_SET_PRICE, priceSet},
    {IDC_BUY, horseBought},
    {IDC_RESTART, dayRestarted},
    {IDC_SAVE_CONTINUE, dayContinued},
    {IDC_GAME_END_OK, finalConfirmed},
    {IDC_REPLAY_RACE, dayReplayed},
    {IDC_DAY_STATEMENT, statementShown},
    {IDC_SCHED_OK, scheduleConfirmed},
};
} // namespace

DialogCommand dialogCommandFor(uint32_t controlId) {
    for (const DialogRoute& route : dialogRoutes) {
        if (route.controlId == controlId) {
            return route.command;
        }
    }
    return nullptr;
}

int32_t mainWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam) {
    switch (id) {
    case MSG_CREATE:
        // The two pop-up menus are data of the program and need no loading.
        return 0;
    case MSG_DESTROY:
        // A close the player already answered (over a modal window) is not asked again.
        if (closeRequested()) {
            stayAfterClose();
        }
        return 0;
    case MSG_PAINT:
        return 0;
    case MSG_MOUSEMOVE:
        mouseX = static_cast<int32_t>(lParam & 0xFFFFu);
        mouseY = static_cast<int32_t>(lParam >> 16 & 0xFFFFu);
        return defaultWindowProc(id, wParam, lParam);
    case MSG_COMMAND:
        handleMenuCommand(wParam & 0xFFFFu);
        return defaultWindowProc(id, wParam, lParam);
    default:
        return defaultWindowProc(id, wParam, lParam);
    }
}

int32_t gameDialogProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (message == DLG_INIT) {
        const std::string name = dialogName(dialog);
        if (name == "PLACE_BET_DIALOG" || name == "PLACE_BET_BOOK_DIALOG") {
            showPendingBetType(dialog);
        }
        if (name == "SCHEDULE_DIALOG") {
            showScheduleDialog(dialog);
        }
        return 1;
    }
    if (message == DLG_EDIT_CHANGE) {
        const std::string name = dialogName(dialog);
        if (wParam == IDC_BET_AMOUNT &&
            (name == "PLACE_BET_DIALOG" || name == "PLACE_BET_BOOK_DIALOG")) {
            betAmountTyped(dialog);
        }
        return 0;
    }
    if (message == DLG_COMMAND) {
        if (DialogCommand command = dialogCommandFor(wParam)) {
            command(dialog, wParam);
        }
    }
    return 0;
}
