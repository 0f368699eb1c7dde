// SPDX-License-Identifier: GPL-3.0-or-later
// The betting screen: the card with its odds and records, the calendar and the post time, the
// players' bankrolls and bets, and the bet dialog.
#pragma once

#include <string>

struct Dialog;
struct Player;

// One frame of the betting screen. Called by the frame loop in STATE_BETTING.
void drawBettingScreen();

// The current player's tickets in the card's "bets" column, each on its horse's row. Part of
// the betting screen.
void drawBetsColumn();

// Every player's money and tickets, written relative to the betPanel sprite's position (the
// text only, not the sprite). Called by the betting, race and results screens, each of which
// places the panel first. `everyTicket` (the race and results screens, where the panel is the
// only list of the tickets) writes every ticket: each player's line turns through them, a line
// of them every second and a half, with "2/5" beside the name; the betting screen lists them
// in the card's column instead.
void drawBetPanel(bool everyTicket = false);
// A player's tickets on the current race as the panel writes them: "No Bets", the design's
// "$100 on #4 to WIN" for one, "$2 #10 W, $5 #1 S" for several.
std::string ticketsLine(const Player& p);
// One ticket in full, with the odds it was taken at and how it is paid: "$2 on #10 to WIN,
// taken at 5 - 1; pays at the odds at the off" (Classic), "..., the price fixed when the card
// was drawn" (Honest book). Shown when the pointer is over it in the bets column.
struct Ticket;
std::string ticketText(const Ticket& ticket);

// The Place Bet dialog for chosenHorse, over the last frame, beside the horse's row. Called by
// a horse button's click.
void openBetDialog();

// Where the card's tickets end: short of the races figures at 550.
constexpr int BetsColumnRight = 545;
// The bet dialog's left edge; it opens under or over its horse's row.
constexpr int BetDialogX = 300;

// Commands of PLACE_BET_DIALOG, routed by the dialog procedure: a radio button (3000..3002),
// "Place Bet" (3006) and each change of the amount box (3005).
void chooseBetType(Dialog* dialog, int controlId);
void placeBet(Dialog* dialog);
void betAmountTyped(Dialog* dialog);
// As the dialog opens: the type the player last chose stands ticked, since "Place Bet" uses it
// without a click.
void showPendingBetType(Dialog* dialog);

// Every value of the betting, results and end-of-day modules back to its start, for test
// fixtures.
void resetBettingScreens();
