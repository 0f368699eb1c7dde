// The race-day screens: betting with its bet dialog, results and payouts, the end of the day.
#pragma once

struct Dialog;

// Called by the frame loop in STATE_BETTING / STATE_RESULTS.
void drawBettingScreen();
void drawResultsScreen();

// Every betting value back to its start, for test fixtures.
void resetBettingScreens();

// Commands of PLACE_BET_DIALOG, routed by the dialog procedure.
void chooseBetType(Dialog* dialog, int controlId);
void placeBet(Dialog* dialog);

// Commands of C_R_E_DIALOG and GAME_END_OK.
void endOfDayRestart(Dialog* dialog);
void endOfDayContinue(Dialog* dialog);
void stakesFinalOk(Dialog* dialog);
