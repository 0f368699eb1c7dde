// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game in the shell: whether a game is under way to be saved, the save when the game
// quits, and the title screen's "Continue", which resumes the game game.sav holds
// (data/saved_game.h) at the betting screen with a fresh card.
#pragma once

// Looks at game.sav once, after the first frame is drawn: a whole saved game makes the title
// offer "Continue"; a damaged one is told, kept aside as game.sav.bad, and nothing is offered.
// Called by every frame (nothing to do after the first).
void offerContinueOnce();

// True while the title offers "Continue".
bool continueOffered();

// The "Continue" button under "New Game", drawn once the title banner is in. Called by the
// title screen every frame.
void continueButtonStep();

// "Continue": the calendar from settings.stn, the players, mode, count and turn from game.sav,
// and the players' icons made as a new game makes them. When the saved card was drawn for the
// race the calendar is on, it is the card again and its tickets stand as placed: a race whose
// gate had opened is run to its end from its seed, to its results, where its tickets are
// settled before the next card; otherwise the betting screen of that card. Tickets and entry
// fees of any other card are given back (it is gone), and the betting screen gets a fresh
// card. When game.sav no longer reads, the player is told and the title offers nothing more.
void continueSavedGame();

// A game is under way from its players' names (or a Continue) until the game-mode menu starts
// another one: only then is there a game to save when the game quits. Called by the name
// dialog's "Start Game" and by the game-mode commands.
void setGameUnderWay(bool underWay);
bool gameUnderWay();

// game.sav written when a game is under way. Called by the frame loop when the game quits (the
// exit button or the window closed) and by the new-game button, which promises to save.
void saveGameInPlay();

// "Quit Stridemark? Your game is saved." (Yes/No) while a game is under way, or, when it cannot
// be saved (savedGameKept), what will be lost: true when the
// player answers No. Nothing is asked, and false returned, when no game is under way, and a
// question that cannot be shown counts as Yes. The window's close asks it (installed as the
// close question at start-up) and so does the exit button.
bool playerStaysInGame();

// Nothing offered, looked at or under way, for test fixtures.
void resetContinueGame();
