// SPDX-License-Identifier: GPL-3.0-or-later
// The screen being shown and the frame-level values every screen reads: the post-time
// countdown and the stakes announcements that are waiting.
#pragma once

#include <cstdint>

enum GameState : int32_t {
    STATE_TITLE = 299,
    STATE_MAIN_MENU = 301,
    STATE_RACE = 304,
    STATE_OWNER = 305,
    STATE_BETTING = 306,
    STATE_NEW_GAME = 307,
    STATE_OPTIONS = 308,
    STATE_RESULTS = 309,
    STATE_CREDITS = 310,
    STATE_BET_SLIP = 311,
};

// The screen shown. Read it anywhere; only setGameState writes it, so a reader who wants to
// know how the game got to a screen has one function to look at. Each change is logged
// ("Screen: betting").
extern const int32_t& gameState;
void setGameState(int32_t state);

// All live for the whole run; the per-race reset restarts the delay.
extern int32_t simMode;          // option "Sim Mode": clock three times as fast; not saved
extern int32_t postStartDelay;   // frames before the post-time clock starts to move
extern int32_t paceResetPending; // copy base paces into the current ones when the race opens
// Stakes notices waiting to be shown at the next frame.
extern int32_t announceStakesStart;
extern int32_t announceStakesRound2;
extern int32_t announceStakesRound3;
extern int32_t announceStakesRound4;

// Why the post-time clock stands still although a screen ticks it. Set by the frame loop
// before the screens run (shell/game.cpp); both live for the whole run.
extern int32_t postClockWaitsForOdds;   // the card has no odds to show yet (a book being made)
extern int32_t postClockWaitsForPlayer; // a game's first card, until the first click or key
extern int32_t postClockWaitsForPanel;  // a panel or screen is open that the player reads
                                        // (form, statement, hall of fame, options, slip, stable)

// Said on every panel the clock waits for, so the player knows no race goes off meanwhile.
inline constexpr const char* PostClockWaitsText = "The clock waits while this is open.";

// One frame of the post-time countdown (settings.postMinutes / postSeconds). Called once per
// frame by the post parade and by the owner, betting, options and results screens. Does
// nothing while any wait above holds.
void tickPostTime();

// The whole post time of a card: postTimeLength minutes, one in Sim Mode.
int32_t fullPostMinutes();
// A card's clock from its full length, once its odds are shown. A clock already longer (the
// stakes final's build-up) is left as it is.
void restartPostTimeForCard();

// True while the countdown has not reached 0:00.
bool postClockRunning();

// Every value above back to its start, for start-up and test fixtures.
void resetGameState();
