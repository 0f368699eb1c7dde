// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-internal: what the pump shares with the input layer, the recorder and the modal
// windows. SDL-facing; only platform/ includes this header.
#pragma once

#include "platform/events.h"

#include <SDL.h>

#include <functional>

// A modal window runs its own loop: each pass it calls pumpEvents() with this hook installed,
// and the hook sees every SDL event first (text input, keys, the mouse) to feed its widgets.
// The pump still does everything it always does with the event afterwards, so keys and buttons
// released while the window is open are up when it closes, and closing the game window during
// a modal window still requests the close (the modal loop should end when closeRequested()).
// Pump calls made while the hook is installed do not count (pumpCount), and the input they
// carry is recorded against the next counted call. Install with a function, remove with {}.
using RawEventHook = std::function<void(const SDL_Event&)>;
void setRawEventHook(RawEventHook hook);

// The pump's delivery of one event: the live state, the window messages, the recording.
void deliverInput(const InputEvent& event);

// Starts the count of pump calls again from 0 (a recording or replay begins).
void restartPumpCount();

// The input layer's live state, fed by deliverInput and read by readKeyboard/readMouse.
// A press is also held over until the next read, so a key or click shorter than a frame (a
// tap, an xdotool click) is seen once; `holdPress` false leaves that out.
void setLiveKey(uint8_t code, bool down, bool holdPress = true);
void setLiveButton(int button, bool down, bool holdPress = true);
void clearLiveInput();
// Wheel steps since the last readMouse, which hands them to mouseState.dz.
void addLiveWheel(int steps);

// The key code of the PC scan-code set for an SDL scancode; 0 for keys the set lacks.
uint8_t keyCodeForScancode(SDL_Scancode scancode);

// The recorder and the player of sessions (replay.cpp).
bool replayingInput();                                     // SDL's own input is ignored
void replayPumpCall(uint64_t pumpIndex);                   // delivers that call's recorded input
void recordInput(uint64_t pumpIndex, const InputEvent& e); // no-op unless recording

// Closes the game pads the pump opened as they were plugged in. Called as input is released.
void closeGamePads();

// The game's number of an SDL mouse button: 0 left, 1 right, 2 middle, 3 fourth; -1 for others.
int sdlButtonIndex(uint8_t sdlButton);
