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
