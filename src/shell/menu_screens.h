// SPDX-License-Identifier: GPL-3.0-or-later
// The screens around the races: the menu bar, the player-count and name screen, the options
// and the credits.
#pragma once

#include <cstdint>

struct Dialog;

// Live for the whole run.
extern float creditsY; // vertical reference of the scrolling credits

// Called by the frame loop on every screen but the race (drawMenuBar) and by state.
void drawMenuBar();
void drawNewGameScreen();
void drawOptionsScreen();
void drawCredits();

// The new-game button's opening of the settings (data/settings_file.h), with the pointer moved
// out of the way and the bet and post-time plates back at their start.
void openSettingsForNewGame();

// "Start Game" (3014) of the name dialogs.
void startGameCommand(Dialog* dialog);

// The credits back at the bottom, for test fixtures.
void resetMenuScreens();
