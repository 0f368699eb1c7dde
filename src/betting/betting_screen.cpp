// The race-day screens: betting with its bet dialog, results and payouts, the end of the day.
// They draw nothing yet; the frame loop and the dialog procedure already call them.
#include "betting/betting_screen.h"

#include "data/game_state.h"

// Until the screen is drawn it still ticks the post-time clock, as the betting screen does, so
// the field goes out to the gate on time.
void drawBettingScreen() {
    tickPostTime();
}
void drawResultsScreen() {}
void resetBettingScreens() {}
void chooseBetType(Dialog*, int) {}
void placeBet(Dialog*) {}
void endOfDayRestart(Dialog*) {}
void endOfDayContinue(Dialog*) {}
void stakesFinalOk(Dialog*) {}
