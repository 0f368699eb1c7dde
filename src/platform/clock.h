// The frame clock's millisecond source: the system clock in play, a fixed step in tests and
// replays.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as the frame loop measures its frames.
uint32_t clockMillis();

// Switches to a clock that advances exactly 1000/60 ms per presented frame (clockFrameDone)
// and by the requested amount in clockSleep, never by itself, so every run is repeatable.
void useFixedStepClock(bool fixed);
bool fixedStepClock();

// Called by the display's flip once a frame has been shown.
void clockFrameDone();

// Waits for the given time: really on the system clock, by advancing it on the fixed one.
void clockSleep(uint32_t millis);
