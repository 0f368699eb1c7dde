// SPDX-License-Identifier: GPL-3.0-or-later
// Fast-forward and skip on the race screen: the F key's toggle, the K key and the Skip button,
// and the small hint that says which keys do this.
#include "race/race_pace_screen.h"

#include "data/runners.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/race_screen.h"

#include <cstdio>
#include <cstring>

namespace {
// Live for the race: fast-forward goes off at every start, so each race opens at its own pace.
bool fastForward = false;
bool fastForwardKeyLatch = true; // F was up since the last toggle: one toggle per press

constexpr uint32_t HintColour = textColour(80, 35, 35); // as the race's other key hints
constexpr uint32_t FastForwardColour = textColour(200, 0, 0);
constexpr int HintX = 10;
constexpr int HintY = 10;

bool overSkipButton() {
    return spriteContainsPoint(&skipRaceButton, mouseX, mouseY) != 0;
}
} // namespace

RacePace readRacePace() {
    if (!keyState[KEY_F]) {
        fastForwardKeyLatch = true;
    } else if (fastForwardKeyLatch) {
        fastForwardKeyLatch = false;
        fastForward = !fastForward;
    }
    const bool skip = keyState[KEY_K] || (overSkipButton() && leftClicked());
    return RacePace{fastForward ? FastForwardSteps : 1, skip};
}

bool fastForwardOn() {
    return fastForward;
}

void skipRestOfRace() {
    // The steps the screen would have run, with no one at the keys: the same order as watched.
    runRestOfLiveRace();
    placeRaceSprites();
    silenceAnnouncer();
    endRaceOnScreen();
}

void drawRacePaceControls() {
    drawText(fastForward ? "F: normal speed    K: skip to the finish"
                         : "F: fast-forward    K: skip to the finish",
             HintX, HintY, HintColour, backBuffer, fontComic14);
    if (fastForward) {
        char speed[16];
        std::snprintf(speed, sizeof speed, ">> x%i", FastForwardSteps);
        drawText(speed, static_cast<int>(skipRaceButton.x) - 50,
                 static_cast<int>(skipRaceButton.y) + 1, FastForwardColour, backBuffer,
                 fontComic17);
    }
    offerFocus(skipRaceButton, "Skip");
    setSpriteFrame(&skipRaceButton, overSkipButton() ? 1 : 0);
    drawSprite(&skipRaceButton);
}

void resetRacePace() {
    fastForward = false;
    fastForwardKeyLatch = true;
}
