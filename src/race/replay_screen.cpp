// SPDX-License-Identifier: GPL-3.0-or-later
// The Replay on the race screen: entered from the results, left back to them unchanged.
#include "race/replay_screen.h"

#include "data/game_state.h"
#include "data/runners.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/log.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/race_pace_screen.h"
#include "race/race_replay.h"
#include "race/race_screen.h"

#include <algorithm>
#include <cstring>

int32_t replayEngineOrder[10] = {};

namespace {
constexpr float SlowStretch = 300.0f; // pixels before the post run at half speed
constexpr float PostLine = 12.0f;     // a nose this far past the post has reached it

// Live while a replay runs: what the results were, to be put back exactly.
bool running = false;
struct ResultsAsLeft {
    RaceState race;
    Runner runners[RUNNER_COUNT];
    int32_t behind[RUNNER_COUNT];
    int32_t level[RUNNER_COUNT];
    float betPanelX, betPanelY;
    int32_t paceResetPending; // the next race's, which the replay must not take
} left;
} // namespace

bool replayRunning() {
    return running;
}

bool replayAvailable() {
    return !running && lastRace.kept && gameState == STATE_RESULTS;
}

void startReplay() {
    if (!replayAvailable()) {
        return;
    }
    left.race = liveRace;
    std::memcpy(left.runners, runners, sizeof runners);
    std::memcpy(left.behind, runnersBehind, sizeof runnersBehind);
    std::memcpy(left.level, runnersLevel, sizeof runnersLevel);
    left.betPanelX = betPanel.x;
    left.betPanelY = betPanel.y;
    left.paceResetPending = paceResetPending;
    // The field is at its gate with the paces it ran with; the race screen must not set them.
    paceResetPending = 0;
    running = true;
    bugLogWritef("Replay of the last race (seed %u)", lastRace.seed);
    silenceAnnouncer();
    setCrowdVolume(0);
    resetRaceForNextRace(); // the scenery at the start
    restartRecordedRace(lastRace, liveRace, runners);
    startReplayOnScreen();
    setGameState(STATE_RACE);
    setSpritePosition(&betPanel, 343, 45);
}

bool replayInSlowMotion() {
    if (!running || liveRace.distanceLeft >= 25.0f) {
        return false; // the post is not in sight before the final approach
    }
    float lead = -1e30f;
    int reached = 0;
    int field = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (!inRace(runners[i])) {
            continue;
        }
        ++field;
        lead = std::max(lead, liveRace.x[i] + HorseWidth);
        reached += liveRace.x[i] + HorseWidth >= liveRace.finishX + PostLine ? 1 : 0;
    }
    return lead >= liveRace.finishX - SlowStretch && reached < std::min(3, field);
}

namespace {
// The results' race and field back as the replay found them.
void putResultsBack() {
    liveRace = left.race;
    std::memcpy(runners, left.runners, sizeof runners);
    std::memcpy(runnersBehind, left.behind, sizeof runnersBehind);
    std::memcpy(runnersLevel, left.level, sizeof runnersLevel);
    betPanel.x = left.betPanelX;
    betPanel.y = left.betPanelY;
    paceResetPending = left.paceResetPending;
    running = false;
    silenceAnnouncer();
}
} // namespace

void endReplayOnScreen() {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        replayEngineOrder[i] = inRace(runners[i]) ? runners[i].place : 0;
    }
    if (!std::equal(replayEngineOrder, replayEngineOrder + RUNNER_COUNT, lastRace.engineOrder)) {
        bugLogWrite("The replay did not end in the race's order; the settled order stands");
    }
    putResultsBack();
    setGameState(STATE_RESULTS);
}

void abandonReplayIfLeft() {
    if (running && gameState != STATE_RACE) {
        bugLogWrite("Replay abandoned: the race screen was left");
        putResultsBack();
    }
}

void drawReplayCaption() {
    const char* caption = replayInSlowMotion() ? "REPLAY - slow motion" : "REPLAY";
    const int width = textWidth(caption, fontArial25);
    const int x = 778 - width;
    fillBackBufferRect(x - 8, 152, width + 16, 32, 255, 255, 255);
    drawText(caption, x, 154, textColour(200, 0, 0), backBuffer, fontArial25);
}

void resetReplayScreen() {
    running = false;
    std::fill(std::begin(replayEngineOrder), std::end(replayEngineOrder), 0);
}
