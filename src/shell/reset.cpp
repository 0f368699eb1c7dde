// SPDX-License-Identifier: GPL-3.0-or-later
// One call that puts every module of the game back to its start values.
#include "shell/reset.h"

#include "betting/betting_screen.h"
#include "betting/form_panel_screen.h"
#include "betting/odds.h"
#include "data/day_ledger.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/hall_of_fame.h"
#include "data/horse_file.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "data/stable_horse.h"
#include "owner/owner_screen.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/problem.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "race/book.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/race_pace_screen.h"
#include "race/race_replay.h"
#include "race/race_screen.h"
#include "race/replay_screen.h"
#include "shell/continue_game.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/how_to_play.h"
#include "shell/menu_screens.h"

// Runs the modules' own reset functions in one fixed sequence, then connects two shell callbacks:
// showProblemBox for problems and gameDialogProc for dialogs. No state is held here; each module
// clears its own. showProblemBox only passes its title and text on to showMessage, and its
// signature has to stay the one setProblemReporter accepts.
void showProblemBox(const char* title, const char* text) {
    showMessage(title, text);
}

// The calls run unconditionally and report nothing back, so a module that gains state needs its
// reset added here, or a second run in the same process starts with what the first one left. Place
// a new call with care, since the sequence is deliberate.
void resetGameModules() {
    resetReplay();
    resetModalWindows();
    resetWindowMessages();
    resetInput();
    resetFocus();
    resetFrameRate();
    resetFrameLoop();
    resetSettingsBlock();
    resetSettingsFile();
    resetGameState();
    resetRunners();
    resetPlayers();
    resetHorseFiles();
    resetRaceHistories();
    resetFormPanel();
    resetLedgers();
    resetHallOfFame();
    resetRaceRecording();
    resetReplayScreen();
    resetGameFolder();
    resetSavedGame();
    resetRaceCard();
    resetEntryFees();
    resetBook();
    resetOptions();
    resetOddsTimer();
    resetRace();
    resetRaceScreen();
    resetRaceCaller();
    resetRacePace();
    resetBettingScreens();
    resetOwnerScreen();
    resetMenuScreens();
    resetHowToPlay();
    resetContinueGame();
    // Both callbacks are set after the last reset, so they are in place on return whatever the
    // resets above did to them.
    setProblemReporter(showProblemBox);
    setGameDialogProc(gameDialogProc);
}
