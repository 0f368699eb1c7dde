// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop: start-up, one pass of the game-state machine per frame, the frame clock and
// shutdown.
#pragma once

#include <cstdint>

// Display, clipper, "Loading...", then every asset (what the game folder's set-up found is
// told over the first frame, by gameFrame). Returns 0 when the game cannot be played (its asset
// folder or an image the menus need is missing; the player has had one message): the entry then
// shuts down and exits 1. Called once by the entry.
int Game_Init();

// What the entry does instead of Game_Init when another game holds the game folder: a black
// window with FolderInUseText in a message box (and the same on stderr), then closes both.
// Writes nothing in the game folder. Called with the main window open.
void sayFolderInUse();

// Loads every sprite, sound and font, opens the input devices, gives the options their
// defaults and seeds the random generator. Returns 0, having said why, when the assets the
// game cannot run without are missing. Called once by Game_Init after "Loading...".
int InitiateGame();

// Where the pause box (P) stands: its bottom edge above the betting card's column headings
// (y 210) and so above every row; on the race screen it covers the panels, not the field.
constexpr int PauseBoxBottom = 206;

// One pass of the state machine: read input, draw the screen of gameState, run the post-time
// calls and the race start, pause and quit, flip, measure. Called once per loop pass.
int gameFrame();

// The message loop: at most one message a pass, then one frame and a fresh read of the input,
// until the quit message. Returns its exit code. Called by the entry after Game_Init.
int runGameLoop();

// One pass of that loop. False once the quit message has come (the game in play saved, its
// exit code in `exitCode`). Called by runGameLoop, and by headless players that run the loop a
// pass at a time.
bool runLoopPass(int* exitCode);

// Releases sprites, input, sound and display in that order. Called once after the loop.
int shutdownGame();

// The frame clock's measurement: the window closes once 1000 ms have passed, counts
// its frames into framesPerSecond and starts again from zero.
void measureFrame(uint32_t nowMillis);
// 60 / framesPerSecond, or 1.0 before the first window closed.
void updateFrameFactor();

// The post parade's twitching: one pixel and back, at random intervals.
void fidgetRunners();

// The post-time calls and the race start of one frame.
void runPostTimeCalls();

// The frame clock and the overlay text back to their start, for test fixtures.
void resetFrameLoop();

// The post-time clock of the card about to be shown stands still until the player's first
// click or key. Called when a game starts from its players' names and when one is continued.
void waitForFirstClickOrKey();
