// SPDX-License-Identifier: GPL-3.0-or-later
// The panels drawn over a screen until a click or Escape: a horse's form (its last runs newest
// first, a small picture of its places over them and its record at this track), the day's
// statement and the hall of fame. One at a time; the frame loop runs them over every screen
// but the race.
#pragma once

enum class InfoPanel { None, Form, Statement, HallOfFame };

// Opens a panel over the screen (Form shows the horse formSubject names). Called by the card's
// right click, the stable's "Form" button, the menu bar and the End of Day dialog.
void openInfoPanel(InfoPanel panel);
// The panel open, None when none.
InfoPanel infoPanelShown();
bool infoPanelOpen();
// True while the form panel is open on a horse.
bool formPanelOpen();

// Called first in every frame: while a panel is open, a fresh click or Escape closes it and is
// taken, so the screen under it never sees that click. True when a panel stays open.
bool infoPanelInput();

// Draws the open panel over what the screen drew. Called by the frame loop after the screen,
// on every screen but the race.
void drawInfoPanel();

// The panels' bodies, each in its own file, drawn inside the panel's frame.
void drawFormPanelBody();
void drawStatementPanelBody();
void drawHallOfFamePanelBody();
// The statement opens on the current player at the day's last lines. A click on its scroll bar,
// and the drag it begins, are the statement's, not a close: true while they go on.
void openStatement();
bool statementTakesPointer(bool down, bool clicked, int x, int y);

// The panel's frame and title: what the bodies draw in. Left, top, width, height.
constexpr int InfoPanelX = 140;
constexpr int InfoPanelY = 205;
constexpr int InfoPanelW = 650;
constexpr int InfoPanelH = 300;

// No panel open and the key latch set, for test fixtures.
void resetFormPanel();
