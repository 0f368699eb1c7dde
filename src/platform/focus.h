// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without the pointer: the buttons a screen offers each frame, the one the keyboard or a
// game pad has picked out, and the keys that move between them (Tab, Shift+Tab) and press it
// (Return). A pressed button sees an ordinary click with the pointer over it, so every screen's
// own hover and click rules serve the keyboard too.
#pragma once

#include <cstdint>
#include <string>

struct Sprite;
struct ClipRect;

// Which buttons Tab visits: a card standing over a screen keeps the focus to itself while it
// offers any; otherwise the screen's own buttons come first and the menu bar's after them.
enum class FocusGroup : uint8_t { Card, Screen, Menu };

// Offers a button to the keyboard for this frame, in the order Tab should visit. `name` says
// which button it is (unique on the screen); the log and the tests follow the focus by it.
// Called by the screens as they draw their buttons.
void offerFocus(const ClipRect& rect, const char* name, FocusGroup group = FocusGroup::Screen);
void offerFocus(const Sprite& sprite, const char* name, FocusGroup group = FocusGroup::Screen);

// The frame's first step after the input is read: the keys seen going down this frame,
// Tab and Shift+Tab moving the focus (and the pointer with it) among last frame's buttons,
// Return pressing the focused one. Called once a frame by the frame loop.
void focusInput();
// Draws the ring round the focused button and closes the frame's list. Called before the flip.
void drawFocusRing();

// The focused button's name; empty when none (the pointer took over, or the screen changed).
const std::string& focusedButton();
// True when the key went down in this frame's snapshot (it was up in the last frame's).
bool keyWentDown(uint8_t code);
// True when this frame's Return went to the focused button; a screen's own use of Return
// (closing a card) leaves it to the button then.
bool returnPressedFocus();

// Forgets the buttons, the focus and the keys, for test fixtures.
void resetFocus();
