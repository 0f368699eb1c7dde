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
// The new game's first card drawn as its mode is chosen, and its book begun, so the odds are
// made while the players type their names. Left to the betting screen (drawn then, as ever)
// when a player of the last game still holds horses, which the draw would enter, or on a stakes
// day. Called by the mode's menu command once the calendar is set.
void drawFirstCardWhileNamesAreTyped();
void drawOptionsScreen();
void drawCredits();

// The new-game button's opening of the settings (data/settings_file.h), with the pointer moved
// out of the way and the bet and post-time plates back at their start.
void openSettingsForNewGame();

// "Start Game" (3014) of the name dialogs.
void startGameCommand(Dialog* dialog);

// The credits back at the bottom, for test fixtures.
void resetMenuScreens();
