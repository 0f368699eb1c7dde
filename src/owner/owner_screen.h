// SPDX-License-Identifier: GPL-3.0-or-later
// The owner screen: players buy, name, sell and schedule the horses of their stables.
#pragma once

#include "owner/scheduling.h"
#include "owner/stable.h"

#include <cstdint>

struct Dialog;

// Called by the frame loop in STATE_OWNER.
void ownerScreen();

// The way into the owner screen: the "Stable" button an owner game shows on the betting screen.
// Called by the frame loop's betting frame after the betting screen has drawn; does nothing in a
// race-day game.
void drawStableButton();
// Enters the owner screen with its date line sliding in from the start.
void enterOwnerScreen();

// The way back from the menu screen the owner screen's OK leads to: an OK button that returns
// to the betting screen. Called by the frame loop in STATE_MAIN_MENU.
void drawMainMenuReturn();

// Opens SET_DATE_MENU at the pointer for the current player's selected horse, with its check
// marks set; the chosen command reaches the window procedure.
void openScheduleMenu();

// Reads a command of the scheduling pop-up as its choice and applies it (applyScheduleChoice).
// Returns false when the id is not one of the pop-up's commands. Called by the window
// procedure for every menu command that is not a game mode.
bool applyScheduleCommand(uint32_t commandId);

// The dialog procedure of BUYPRICE_DIALOG and HORSE_CREATE_DIALOG, which the owner screen
// opens: their commands and Cancel.
int32_t ownerDialogProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam);

// Commands of BUYPRICE_DIALOG ("Set Price") and HORSE_CREATE_DIALOG ("B U Y").
// SCHEDULE_DIALOG for the selected horse: opened by the pop-up's first command, filled with
// the horse's schedule as it opens, and its OK.
void openScheduleDialog();
void showScheduleDialog(Dialog* dialog);
void scheduleFromDialog(Dialog* dialog);
void setPurchasePrice(Dialog* dialog);
void buyHorse(Dialog* dialog);

// No horse selected, the price at $25,000, the screen's slides at their start, for test
// fixtures.
void resetOwnerScreen();
