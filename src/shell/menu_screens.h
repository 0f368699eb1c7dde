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

// "Start Game" (3014) of the name dialogs.
void startGameCommand(Dialog* dialog);
