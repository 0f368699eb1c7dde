// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock's measured rate and the hold that keeps it steady across long frames.
#pragma once

#include <cstdint>

// Live for the whole run; written by the frame loop's measurement once a second.
extern int32_t framesPerSecond; // frames counted in the last measuring window; 0 before
extern float frameFactor;       // 60 / framesPerSecond, 1.0 when none counted
extern int32_t heldFramesPerSecond;
extern int32_t holdFramesLeft;

// Saves the current rate and keeps restoring it for as many frames as it counts, so the long
// frame of a modal window or of file work does not collapse frameFactor. Called before the
// pause box, the bet dialog, the new-game question, each card draw, the photo-finish pause.
void holdFrameRate();

// The frame loop's per-frame step after the flip: restore the held rate while a hold runs.
void applyFrameRateHold();

// Puts the rate, factor and hold back to their start, for test fixtures.
void resetFrameRate();
