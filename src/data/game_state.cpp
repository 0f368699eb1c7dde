// The screen being shown and the frame-level values every screen reads.
#include "data/game_state.h"

#include "data/settings_block.h"
#include "platform/framerate.h"

namespace {
int32_t shownState = STATE_TITLE;
} // namespace

const int32_t& gameState = shownState;

void setGameState(int32_t state) {
    shownState = state;
}

int32_t simMode = 0;
int32_t postStartDelay = 0;
int32_t paceResetPending = 1;
int32_t announceStakesStart = 0;
int32_t announceStakesRound2 = 0;
int32_t announceStakesRound3 = 0;
int32_t announceStakesRound4 = 0;

void tickPostTime() {
    if (postStartDelay > 0) {
        --postStartDelay;
    }
    if (postStartDelay != 0) {
        return;
    }
    // A clock second lasts 40 frames at 60 per second (a third of that in Sim Mode): post time
    // passes faster than the wall clock so a race day keeps moving.
    settings.postSeconds -= frameFactor * (simMode ? 0.075f : 0.025f);
    if (settings.postSeconds <= 0.0f) {
        if (settings.postMinutes > 0) {
            --settings.postMinutes;
            settings.postSeconds = 59.4f;
        } else {
            settings.postSeconds = 0.0f;
        }
    }
}

bool postClockRunning() {
    return settings.postMinutes != 0 || settings.postSeconds != 0.0f;
}

void resetGameState() {
    shownState = STATE_TITLE;
    simMode = 0;
    postStartDelay = 0;
    paceResetPending = 1;
    announceStakesStart = announceStakesRound2 = announceStakesRound3 = announceStakesRound4 = 0;
}
