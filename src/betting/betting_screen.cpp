// The race-day screens: betting with its bet dialog, results and payouts, the end of the day.
// They draw nothing yet; the frame loop and the dialog procedure already call them.
#include "betting/betting_screen.h"

void drawBettingScreen() {}
void drawResultsScreen() {}
void resetBettingScreens() {}
void chooseBetType(Dialog*, int) {}
void placeBet(Dialog*) {}
void endOfDayRestart(Dialog*) {}
void endOfDayContinue(Dialog*) {}
void stakesFinalOk(Dialog*) {}
