// The screens around the races: the menu bar, the player-count and name screen, the options
// and the credits. Only their frame is drawn so far.
#include "shell/menu_screens.h"

float creditsY = 675.0f;

void drawMenuBar() {}
void drawNewGameScreen() {}
void drawOptionsScreen() {}
void drawCredits() {}
void startGameCommand(Dialog*) {}
