// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock's millisecond source: the system clock in play, a fixed step in tests and
// replays.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as the frame loop measures its frames.
uint32_t clockMillis();

// Switches to a clock that advances exactly 1000/60 ms per presented frame (clockFrameDone)
// and by the requested amount in clockSleep, never by itself, so every run is repeatable.
// Headless runs go as fast as they can; a paced one (a person's recorded session) still
// shows its frames at 60 a second.
void useFixedStepClock(bool fixed, bool paced = false);
bool fixedStepClock();

// True when the display should hold each frame to 60 a second of real time.
bool paceFrames();

// Called by the display's flip once a frame has been shown.
void clockFrameDone();

// Waits for the given time: really on the system clock, by advancing it on the fixed one.
void clockSleep(uint32_t millis);
