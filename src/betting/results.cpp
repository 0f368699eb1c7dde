// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the results screen: ties and the automatic advance.
#include "betting/results.h"

#include "data/game_state.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/random.h"

// Breaks ties by random lots and tells from the post clock when the results may close; places
// change directly in the shared runners, so a moved runner meets later slots at its new place.
void resolveTiesOf(int slot) {
    Runner& a = runners[slot];
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        Runner& b = runners[j];
        if (j == slot || a.place < 1 || a.place > RUNNER_COUNT || b.place != a.place) {
            continue;
        }
        Runner& picked = 1 + gameRand() % 2 == 1 ? a : b;
        // Moving up from 1 would give 0, which the range check above ignores.
        if (picked.place == 1) {
            picked.place = 2;
        } else {
            picked.place -= 1;
        }
    }
}

// Minutes must match exactly, so length 2 holds from 1:01 to 1:00 and is false again at 0:59.
bool resultsAdvanceDue() {
    const int32_t minutes = settings.postMinutes;
    const float seconds = settings.postSeconds;
    if (simMode) {
        return minutes == 0 && seconds <= 30.0f;
    }
    switch (settings.postTimeLength) {
    case 1:
        return minutes == 0 && seconds <= 30.0f;
    case 2:
        return minutes == 1 && seconds <= 1.0f;
    case 3:
    case 4:
        return minutes == 2 && seconds <= 1.0f;
    case 5:
        return minutes == 3 && seconds <= 1.0f;
    default:
        return false;
    }
}
