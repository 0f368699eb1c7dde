// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock's millisecond source: the system clock in play, a fixed step in tests and
// replays.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
// Lives for the whole run; switched by tests before the first frame.
bool fixedMode = false;
bool pacedMode = true;
uint64_t fixedFrames = 0;
uint64_t fixedExtraMillis = 0;
const auto startTime = std::chrono::steady_clock::now();
} // namespace

uint32_t clockMillis() {
    if (fixedMode) {
        return static_cast<uint32_t>(fixedFrames * 1000 / 60 + fixedExtraMillis);
    }
    auto elapsed = std::chrono::steady_clock::now() - startTime;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void useFixedStepClock(bool fixed, bool paced) {
    fixedMode = fixed;
    pacedMode = !fixed || paced;
    fixedFrames = 0;
    fixedExtraMillis = 0;
}

bool fixedStepClock() {
    return fixedMode;
}

void clockFrameDone() {
    if (fixedMode) {
        ++fixedFrames;
    }
}

void clockSleep(uint32_t millis) {
    if (fixedMode) {
        fixedExtraMillis += millis;
        if (!pacedMode) {
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

bool paceFrames() {
    return pacedMode;
}
