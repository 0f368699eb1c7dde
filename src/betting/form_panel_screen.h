// The form panel: a horse's last runs newest first, a small picture of its places over them
// and its record at this track, drawn over the card or the stable until a click or Escape.
#pragma once

// True while the panel is open (formSubject names a horse).
bool formPanelOpen();

// Called first in the frame of a screen that can show the panel: while it is open, a fresh
// click or Escape closes it and is taken, so the screen under it never sees that click.
// Returns true when the panel is open for the rest of this frame.
bool formPanelInput();

// Draws the panel over what the screen drew, while it is open. Called last in the frame of the
// betting and owner screens.
void drawFormPanel();

// The panel closed and its key latch set, for test fixtures.
void resetFormPanel();
