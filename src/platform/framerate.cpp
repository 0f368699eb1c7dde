// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock's measured rate and the hold that keeps it steady across long frames.
#include "platform/framerate.h"

int32_t framesPerSecond = 0;
float frameFactor = 1.0f;
int32_t heldFramesPerSecond = 0;
int32_t holdFramesLeft = 0;

void holdFrameRate() {
    heldFramesPerSecond = framesPerSecond;
    holdFramesLeft = framesPerSecond;
}

void applyFrameRateHold() {
    if (holdFramesLeft > 0) {
        framesPerSecond = heldFramesPerSecond;
        --holdFramesLeft;
    }
}

void resetFrameRate() {
    framesPerSecond = 0;
    frameFactor = 1.0f;
    heldFramesPerSecond = 0;
    holdFramesLeft = 0;
}
