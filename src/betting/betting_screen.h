// The betting screen: the card with its odds and records, the calendar and the post time, the
// players' bankrolls and bets, and the bet dialog.
#pragma once

struct Dialog;

// One frame of the betting screen. Called by the frame loop in STATE_BETTING.
void drawBettingScreen();

// The current player's bet in the card's "bets" column. Part of the betting screen.
void drawBetsColumn();

// Every player's money and bet, written relative to the betPanel sprite's position (the text
// only, not the sprite). Called by the betting, race and results screens, each of which places
// the panel first.
void drawBetPanel();

// The Place Bet dialog for chosenHorse, over the last frame. Called by a horse button's click.
void openBetDialog();

// Commands of PLACE_BET_DIALOG, routed by the dialog procedure: a radio button (3000..3002)
// and "Place Bet" (3006).
void chooseBetType(Dialog* dialog, int controlId);
void placeBet(Dialog* dialog);
// As the dialog opens: the type the player last chose stands ticked, since "Place Bet" uses it
// without a click.
void showPendingBetType(Dialog* dialog);

// Every value of the betting, results and end-of-day modules back to its start, for test
// fixtures.
void resetBettingScreens();
