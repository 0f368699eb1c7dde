// SPDX-License-Identifier: GPL-3.0-or-later
// The screen being shown and the frame-level values every screen reads.
#include "data/game_state.h"

#include "data/settings_block.h"
#include "platform/framerate.h"
#include "platform/log.h"

namespace {
int32_t shownState = STATE_TITLE;

const char* screenName(int32_t state) {
    switch (state) {
    case STATE_TITLE:
        return "title";
    case STATE_MAIN_MENU:
        return "main menu";
    case STATE_RACE:
        return "race";
    case STATE_OWNER:
        return "owner";
    case STATE_BETTING:
        return "betting";
    case STATE_NEW_GAME:
        return "new game";
    case STATE_OPTIONS:
        return "options";
    case STATE_RESULTS:
        return "results";
    case STATE_CREDITS:
        return "credits";
    case STATE_BET_SLIP:
        return "bet slip";
    default:
        return "unknown";
    }
}
} // namespace

const int32_t& gameState = shownState;

void setGameState(int32_t state) {
    // Each change of screen is one line of the log, so a bug report (or a check driving the
    // real window) can tell where the game was and wait for where it goes.
    if (state != shownState) {
        bugLogWritef("Screen: %s", screenName(state));
    }
    shownState = state;
}

int32_t simMode = 0;
int32_t postStartDelay = 0;
int32_t paceResetPending = 1;
int32_t announceStakesStart = 0;
int32_t announceStakesRound2 = 0;
int32_t announceStakesRound3 = 0;
int32_t announceStakesRound4 = 0;
int32_t postClockWaitsForOdds = 0;
int32_t postClockWaitsForPlayer = 0;
int32_t postClockWaitsForPanel = 0;

void tickPostTime() {
    // No one can bet on odds not shown, nor before they have looked at the card at all.
    if (postClockWaitsForOdds || postClockWaitsForPlayer || postClockWaitsForPanel) {
        return;
    }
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

int32_t fullPostMinutes() {
    return simMode ? 1 : settings.postTimeLength;
}

void restartPostTimeForCard() {
    if (settings.postMinutes < fullPostMinutes()) {
        settings.postMinutes = fullPostMinutes();
        settings.postSeconds = 0.0f;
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
    postClockWaitsForOdds = 0;
    postClockWaitsForPlayer = 0;
    postClockWaitsForPanel = 0;
    announceStakesStart = announceStakesRound2 = announceStakesRound3 = announceStakesRound4 = 0;
}
