// SPDX-License-Identifier: GPL-3.0-or-later
// The "How to play" card: what a race day is (bet, watch, get paid), the keys, and the choice
// of odds, drawn by the game over the screen it was opened on. A first start shows it on the
// title; the menu column's "How to play" opens it again.
#pragma once

// True while the card stands over the screen. While it does on any screen but the title, the
// frame loop runs the card instead of that screen, so its post-time clock waits for the reader.
bool howToPlayShown();

// True while the card stands over a screen other than the title, which it then takes the place
// of (the title's own buttons go on working beside it).
bool howToPlayHoldsScreen();

// Opens the card over the current screen. Called by the menu bar's button, and at start-up
// when the game folder had no options file yet (a first start).
void openHowToPlay();

// At start-up, after the game folder is set up: the card on a first start.
void offerHowToPlayAtFirstStart();

// One frame of the card: drawn over what the frame has drawn so far, its odds lines and OK
// answered. It closes with OK, or by itself once the screen it stood over is left (a menu-bar
// button took the player elsewhere); either way the odds chosen are saved to the options
// file. Called by the frame loop after the screen (title) or instead of it.
void runHowToPlay();

// The menu column's "How to play" button: drawn, hover text, and a click opens the card.
// Called by drawMenuBar.
void howToPlayButtonStep();

// Closed, for test fixtures.
void resetHowToPlay();
