// SPDX-License-Identifier: GPL-3.0-or-later
// The race screen: scenery, tote board, runner list, mini-map, leader buttons and the field,
// drawn from the live race, whose steps it runs as the frame time needs.
#include "race/race_screen.h"

#include "betting/book_odds.h"
#include "betting/odds_refresh.h"
#include "book/book.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/race_pace_screen.h"
#include "race/race_replay.h"
#include "race/replay_screen.h"
#include "race/tote_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {
// A slow frame runs the steps it missed, up to this many; a longer stall is not made up.
constexpr int MaxStepsPerFrame = 8;
constexpr uint32_t PhotoFinishPauseMillis = 1500;

// Live for the whole run.
float stepBudget = 0.0f;      // frame time not yet run as race steps, in steps
std::size_t replayCursor = 0; // the replay's place in the recorded inputs
char leaderLabels[5][28];     // [1..4], the names on the leader buttons
const int leaderRestX[5] = {0, 620, 420, 220, 20};
const int gallopRates[RUNNER_COUNT] = {32, 40, 35, 45, 35, 42, 36, 42, 36, 47};

// The mini-map's bands: 312 distance units each from 5000 down to 320.
struct MarkerBand {
    float above, below; // strictly between
    int x, y;
};
const MarkerBand markerBands[] = {
    {4376, 4688, 665, 125}, {4064, 4376, 703, 115}, {3752, 4064, 727, 101}, {3440, 3752, 749, 76},
    {3128, 3440, 738, 46},  {2816, 3128, 708, 29},  {2504, 2816, 660, 16},  {2192, 2504, 632, 14},
    {1880, 2192, 595, 17},  {1568, 1880, 562, 23},  {1256, 1568, 532, 37},  {944, 1256, 508, 67},
    {632, 944, 517, 92},    {320, 632, 540, 109},   {15, 320, 581, 124},
};

constexpr uint32_t red = textColour(200, 0, 0);
constexpr uint32_t FollowedColour = textColour(176, 74, 0);

void pairStrips(Sprite& a, Sprite& b) {
    if (a.x < b.x) {
        b.x = a.x + 800.0f;
    } else {
        a.x = b.x + 800.0f;
    }
}

void placeMiniMapMarker(float d) {
    int x = 0;
    int y = 0;
    if (miniMapMarkerSpot(d, &x, &y)) {
        setSpritePosition(&miniMapMarker, x, y);
    }
}

void gallop() {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        animateSprite(&horseSprites[i], static_cast<float>(gallopRates[i]) * StepFactor);
    }
}

// The runner the view follows: the one in the camera's place; -1 before the start.
int followedRunner() {
    if (!liveRace.raceRunning) {
        return -1;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (inRace(runners[i]) && runners[i].place == liveRace.cameraTarget) {
            return i;
        }
    }
    return -1;
}

void drawPhotoFinishLine() {
    const int x = static_cast<int>(viewX(liveRace, liveRace.finishX) + 7.0f);
    for (int i = 0; i < 10; ++i) {
        const int y = static_cast<int>(finishLineSprite.y) + 121 + 15 * i;
        drawText("|", x, y, red, backBuffer, fontComic17);
    }
}

// The picture stands still for a moment, the window still answering: closing it quits. A
// replay holds its still longer, for the eye.
void photoFinishPause() {
    if (replayRunning()) {
        bugLogWrite("Replay: the photo finish held");
    }
    flipDisplay();
    holdPicture(replayRunning() ? ReplayPhotoHoldMillis : PhotoFinishPauseMillis);
    holdFrameRate();
}

bool anyInput(const RaceInputs& inputs) {
    return inputs.leftDown || inputs.rightDown || inputs.leaderButton != 0;
}

RaceInputs readRaceInputs() {
    RaceInputs inputs;
    inputs.leftDown = keyState[KEY_LEFT] != 0;
    inputs.rightDown = keyState[KEY_RIGHT] != 0;
    if (leftClicked()) {
        for (int p = 1; p <= 4; ++p) {
            if (spriteContainsPoint(&cameraButtons[p], mouseX, mouseY)) {
                inputs.leaderButton = p;
            }
        }
    }
    return inputs;
}

int stepsForThisFrame() {
    // The replay's close finish at half speed.
    stepBudget += replayInSlowMotion() ? frameFactor * 0.5f : frameFactor;
    int steps = static_cast<int>(stepBudget);
    stepBudget -= static_cast<float>(steps);
    if (steps > MaxStepsPerFrame) {
        steps = MaxStepsPerFrame;
    }
    return steps;
}

void drawLeaderButtons() {
    if (!liveRace.raceRunning || !liveRace.buttonsShown || !(liveRace.distanceLeft > 1000.0f)) {
        return;
    }
    for (int p = 1; p <= 4; ++p) {
        drawSprite(&cameraButtons[p]);
    }
    drawText("Press the LEFT/RIGHT arrow keys to move between horses.", 150, 570, red, backBuffer,
             fontArial20);
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        const int p = runners[j].place;
        if (!inRace(runners[j]) || p < 1 || p > 4) {
            continue;
        }
        std::memcpy(leaderLabels[p], runners[j].name, sizeof leaderLabels[p]);
        leaderLabels[p][sizeof leaderLabels[p] - 1] = '\0';
        if (liveRace.runnersLevel[j] != 0) {
            continue;
        }
        Sprite& button = cameraButtons[p];
        // A long name is cut short before the next button, or before the edge for the leader.
        const int labelX = static_cast<int>(button.x) + 55;
        const int room = p == 1 ? 800 - 4 - labelX : 200 - 55 - 6;
        drawText(fitText(leaderLabels[p], "", fontComic17, room).c_str(), labelX, 535, red,
                 backBuffer, fontComic17);
        // The click itself went to the race step; here the button only shows it is under the
        // pointer.
        if (spriteContainsPoint(&button, mouseX, mouseY)) {
            setSpritePosition(&button, leaderRestX[p] + 1, 531);
        } else {
            setSpritePosition(&button, leaderRestX[p], 530);
        }
    }
}
} // namespace

// ---- Scenery ----

// A strip that has scrolled a whole width off the left goes on 800 past its partner: at x 800
// when it wrapped at exactly -800, as the track always does; the rails, which also creep on by
// fractions, would otherwise open a pixel's gap at the right edge for a frame.
void sceneryWrap() {
    for (auto [a, b] :
         {std::pair{&TrackPart1, &TrackPart2}, std::pair{&railingSprites[1], &railingSprites[2]}}) {
        if (a->x <= -800.0f) {
            a->x = b->x + 800.0f;
        }
        if (b->x <= -800.0f) {
            b->x = a->x + 800.0f;
        }
    }
}

void sceneryScroll(float d) {
    TrackPart1.x -= 5.0f * StepFactor;
    TrackPart2.x -= 5.0f * StepFactor;
    pairStrips(TrackPart1, TrackPart2);
    pairStrips(railingSprites[1], railingSprites[2]);
    if (settings.treesOn == 1) {
        const float speeds[5] = {0.0f, 1.8f, 3.0f, 4.0f, 4.5f};
        for (int k = 1; k <= 4; ++k) {
            treeSprites[k].x -= speeds[k] * StepFactor;
        }
    }
    railingSprites[1].x -= 1.0f * StepFactor;
    railingSprites[2].x -= 1.0f * StepFactor;
    if (toteBoardSprite.x > -494.0f && toteBoardSprite.x < 800.0f && d > 500.0f) {
        toteBoardSprite.x -= 4.0f * StepFactor;
    } else if (d > 4700.0f) {
        toteBoardSprite.x = 811.0f;
    }
}

void finalApproachScenery() {
    const float treeSteps[5] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f};
    for (int round = 0; round < RUNNER_COUNT; ++round) {
        // With the Trees option off the trees stand still here too.
        if (settings.treesOn == 1) {
            for (int k = 1; k <= 4; ++k) {
                treeSprites[k].x -= treeSteps[k] * StepFactor;
            }
        }
        railingSprites[1].x -= 0.1f * StepFactor;
        railingSprites[2].x -= 0.1f * StepFactor;
    }
    toteBoardSprite.x -= 25.0f * StepFactor;
}

void treeRespawn() {
    if (settings.treesOn != 1) {
        return;
    }
    const int spread[5] = {0, 200, 300, 400, 500};
    for (int k = 1; k <= 4; ++k) {
        Sprite& tree = treeSprites[k];
        if (tree.x < -static_cast<float>(tree.width)) {
            setSpritePosition(&tree, 800 + gameRand() % spread[k], 120);
        }
    }
}

bool miniMapMarkerSpot(float d, int* x, int* y) {
    if ((d >= 4688.0f && d <= 5000.0f) || d <= 15.0f) {
        *x = 626;
        *y = 126;
        return true;
    }
    for (const MarkerBand& band : markerBands) {
        if (d > band.above && d < band.below) {
            *x = band.x;
            *y = band.y;
            return true;
        }
    }
    return false;
}

// ---- Drawing ----

void placeRaceSprites() {
    const bool parade = !liveRace.raceRunning;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        // The view the player chose only moves the picture: the post moves with the field, so a
        // runner is drawn past the post exactly when it is past it. The gate is scenery that
        // slides away on its own, as the track does.
        horseSprites[i].x = viewX(liveRace, liveRace.x[i]) + (parade ? paradeShiftX[i] : 0.0f);
        horseSprites[i].y = liveRace.y[i] + (parade ? paradeShiftY[i] : 0.0f);
    }
    startingGateSprite.x = liveRace.gateX;
    setSpriteFrame(&startingGateSprite, liveRace.gateOpen ? 1 : 0);
    finishLineSprite.x = viewX(liveRace, liveRace.finishX);
}

void drawRaceScene() {
    for (Sprite* s :
         {&TrackPart1, &TrackPart2, &railingSprites[1], &railingSprites[2], &treeSprites[1],
          &treeSprites[2], &treeSprites[3], &treeSprites[4], &toteBoardSprite}) {
        drawSprite(s);
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        drawRunnerOdds(i, 0);
    }
    drawToteExacta();
    drawSprite(&finishLineSprite);
    // Back to front: a horse further from the rail is drawn over the ones nearer it.
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        int notBelow = 0;
        for (int k = 0; k < RUNNER_COUNT; ++k) {
            if (k != i && inRace(runners[k]) && horseSprites[k].y <= horseSprites[i].y) {
                ++notBelow;
            }
        }
        drawingLayer[i] = std::min(1 + notBelow, 10);
    }
    for (int layer = 1; layer <= 10; ++layer) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (inRace(runners[i]) && drawingLayer[i] == layer) {
                drawSprite(&horseSprites[i]);
            }
        }
    }
    drawSprite(&startingGateSprite);
    // The runner list and the bets are read all race long: the scene passes under them, never
    // over (the gate's sign covered row 10 as it went by).
    drawSprite(&racePanel);
    drawSprite(&betPanel);
    drawSprite(&miniMapSprite);
    drawSprite(&miniMapMarker);
    // Beside the field's marker on the mini-map, the number of the horse the view follows.
    if (const int followed = followedRunner(); followed >= 0 && miniMapMarker.x >= 0.0f) {
        char label[8];
        std::snprintf(label, sizeof label, "#%i", followed + 1);
        const int x = static_cast<int>(miniMapMarker.x) + 24;
        const int y = static_cast<int>(miniMapMarker.y) + 2;
        // Outlined, so it reads on the grass, the track and the paper around the oval alike.
        static constexpr int outline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : outline) {
            drawText(label, x + d[0], y + d[1], 0, backBuffer, fontComic14);
        }
        drawText(label, x, y, FollowedColour, backBuffer, fontComic14);
    }
}

void drawRunnerList() {
    char text[32];
    const int followed = followedRunner();
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int y = 82 + 9 * i;
        std::snprintf(text, sizeof text, "%i", i + 1);
        const int numberX = i == 9 ? 38 : 40;
        if (i == followed) {
            // The horse the view follows (LEFT/RIGHT or a leader button): its number stands
            // out, drawn heavy in the highlight, with a pointer before its name.
            drawText(text, numberX, y, FollowedColour, backBuffer, fontComic14);
            drawText(text, numberX + 1, y, FollowedColour, backBuffer, fontComic14);
            drawText("\u00BB", 59, y, FollowedColour, backBuffer, fontComic14);
        } else {
            drawText(text, numberX, y, red, backBuffer, fontComic14);
        }
        drawText(runners[i].name, 70, y, i == followed ? FollowedColour : textColour(0, 0, 200),
                 backBuffer, fontComic14);
        if (runners[i].place > 0 && liveRace.distanceLeft > 50.0f) {
            std::snprintf(text, sizeof text, "%i", runners[i].place);
            drawText(text, 215, y, textColour(0, 100, 0), backBuffer, fontComic14);
        }
        drawRunnerOdds(i, 1);
    }
}

// ---- The race ----

void advanceLiveRace(int steps, const RaceInputs& inputs) {
    const bool replay = replayRunning();
    for (int s = 0; s < steps && liveRace.raceRunning; ++s) {
        // The caller and the mini-map hear the distance and the places as the step finds them;
        // a replay has no caller.
        if (!replay) {
            raceCallerStep(runners, liveRace.distanceLeft);
        }
        treeRespawn();
        placeMiniMapMarker(liveRace.distanceLeft);

        RaceInputs stepInputs = inputs;
        if (s > 0) {
            stepInputs.leaderButton = 0; // one click, one step
        }
        if (replay) {
            // The camera as the player moved it, so the replay shows what the player saw.
            stepInputs = recordedInputs(lastRace, liveRace.steps, replayCursor);
        } else if (anyInput(stepInputs)) {
            recordStepInputs(liveRace.steps, stepInputs);
        }
        const RaceStepReport report = raceStep(liveRace, runners, stepInputs);
        if (!replay) {
            noteRaceStep(liveRace.racePhase, runners, liveRace.x, liveRace.finishX);
        }
        std::memcpy(runnersBehind, liveRace.runnersBehind, sizeof runnersBehind);
        std::memcpy(runnersLevel, liveRace.runnersLevel, sizeof runnersLevel);

        sceneryWrap();
        if (report.scenerySlides) {
            sceneryScroll(liveRace.distanceLeft);
        }
        if (report.finalApproach) {
            finalApproachScenery();
        }
        gallop();
        if (report.photoFinishCalls > 0) {
            drawPhotoFinishLine();
            if (report.photoFinishPause) {
                photoFinishPause();
            }
        }
        if (report.ended) {
            if (replay) {
                endReplayOnScreen();
            } else {
                endRaceOnScreen();
            }
        }
    }
}

void runRestOfReplay() {
    while (liveRace.raceRunning) {
        raceStep(liveRace, runners, recordedInputs(lastRace, liveRace.steps, replayCursor));
    }
    placeRaceSprites();
    endReplayOnScreen();
}

void startReplayOnScreen() {
    replayCursor = 0;
    stepBudget = 0.0f;
    resetRacePace();
    placeRaceSprites();
}

void runRestOfLiveRace() {
    // Stepped here rather than by the engine's own loop, so that the form notes see each step.
    while (liveRace.raceRunning) {
        raceStep(liveRace, runners);
        noteRaceStep(liveRace.racePhase, runners, liveRace.x, liveRace.finishX);
    }
    std::memcpy(runnersBehind, liveRace.runnersBehind, sizeof runnersBehind);
    std::memcpy(runnersLevel, liveRace.runnersLevel, sizeof runnersLevel);
}

void endRaceOnScreen() {
    liveRace.raceRunning = 0;
    endRaceNotes(runners);
    recordEngineOrder(runners);
    setGameState(STATE_RESULTS);
    bugLogWrite("\nLoading results.bmp");
    destroySprite(&resultsBackdrop); // a picture the results did not release
    createSprite(&resultsBackdrop, 800, 600, 1, 1);
    bugLogWrite("Loading Image Bitmap for results.bmp");
    const FrameAt at{1, 1};
    const bool loaded =
        loadSpriteFromFile(&resultsBackdrop, "results.bmp", "Error loading results.bmp", &at, 1);
    if (loaded) {
        bugLogWrite("Loading Image Bitmap for results.bmp -- success");
    }
    setSpritePosition(&resultsBackdrop, 1, 1);
    if (loaded) {
        bugLogWrite("Loading results.bmp -- success");
    }
    settings.postMinutes = simMode ? 1 : settings.postTimeLength;
    settings.postSeconds = 0.0f;
    paceResetPending = 1;
}

namespace {
// What the race starts from besides the runners' own values: a watched race takes over the
// post parade's fidgets of the horses' positions and the last race's phase and pace leader,
// so a race run again needs them with its seed.
void keepGateForContinue(uint32_t seed) {
    cardGate = CardGate{};
    cardGate.opened = 1;
    cardGate.seed = seed;
    cardGate.racePhase = liveRace.racePhase;
    cardGate.paceLeader = liveRace.paceLeader;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        cardGate.x[i] = liveRace.x[i];
        cardGate.y[i] = liveRace.y[i];
    }
}
} // namespace

void startRace() {
    // In Honest book mode the odds the bets were taken at must be complete before the gate.
    waitForBook();
    if (!honestBook()) {
        // Classic's tickets pay the odds at the off: drawn once more as the gate opens, so
        // choosing the moment to open it (a refresh with long codes) gains nothing.
        drawOddsAtTheOff();
    }
    // Two draws of the game's generator make the race's seed, so a game seed still gives the
    // same races everywhere while sounds and scenery draw what they like.
    const uint32_t seed =
        static_cast<uint32_t>(gameRand()) << 15 | static_cast<uint32_t>(gameRand());
    startRaceWithSeed(seed);
}

void startRaceWithSeed(uint32_t seed) {
    liveRaceSeed = seed;
    recordGate(liveRace, runners, seed);
    // From here the tickets stand whatever happens to the program: the race can be run again.
    keepGateForContinue(seed);
    openGate(liveRace, runners, seed);
    saveGame();
    bugLogWritef("Gate open: race %i", settings.raceNumber);
    char odds[RUNNER_COUNT][HistoryOddsSize];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        winOddsText(i, OddsStyle::List, odds[i], HistoryOddsSize);
    }
    beginRaceNotes(odds, liveRace.fieldSize);
    setGameState(STATE_RACE);
    setSpritePosition(&betPanel, 343, 45);
    playSound(soundTheirOff, 0);
    startRaceCalls();
    resetRacePace();
    stepBudget = 0.0f;
    placeRaceSprites();
}

void runRaceLeftAtTheGate() {
    waitForBook();
    // The field as it stood at the gate: a fresh card's working values, and the positions and
    // the phase and pace leader the race took over from the post parade and the race before.
    setRaceAtGate(liveRace);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        freshRunnerForRace(runners[i]);
        liveRace.x[i] = cardGate.x[i];
        liveRace.y[i] = cardGate.y[i];
    }
    liveRace.racePhase = cardGate.racePhase;
    liveRace.paceLeader = cardGate.paceLeader;
    liveRaceSeed = cardGate.seed;
    recordGate(liveRace, runners, cardGate.seed);
    openGate(liveRace, runners, cardGate.seed);
    setGameState(STATE_RACE);
    resetRacePace();
    stepBudget = 0.0f;
    bugLogWritef("Race %i run to its end from its gate (seed %u)", settings.raceNumber,
                 cardGate.seed);
    skipRestOfRace();
}

void raceFrame() {
    placeRaceSprites();
    sceneryWrap();
    drawRaceScene();
    drawRunnerList();
    if (!liveRace.raceRunning) {
        preRaceCrowd();
        return;
    }
    const RacePace pace = readRacePace();
    if (pace.skip) {
        if (replayRunning()) {
            runRestOfReplay();
        } else {
            skipRestOfRace();
        }
        return;
    }
    advanceLiveRace(stepsForThisFrame() * pace.stepsPerFrame, readRaceInputs());
    if (gameState != STATE_RACE) {
        return;
    }
    if (replayRunning()) {
        // The camera follows what the player chose when the race was run.
        drawReplayCaption();
    } else {
        drawLeaderButtons();
    }
    drawRacePaceControls();
}

void resetRaceForNextRace() {
    setRaceAtGate(liveRace);
    std::fill(std::begin(paradeShiftX), std::end(paradeShiftX), 0.0f);
    std::fill(std::begin(paradeShiftY), std::end(paradeShiftY), 0.0f);
    placeRaceSprites();
    const int treeAt[5][2] = {{0, 0}, {680, 130}, {25, 133}, {400, 133}, {120, 120}};
    for (int k = 1; k <= 4; ++k) {
        setSpritePosition(&treeSprites[k], treeAt[k][0], treeAt[k][1]);
    }
    setSpritePosition(&resultsBackdrop, 1, 1);
    setSpritePosition(&miniMapSprite, 500, 15);
    setSpritePosition(&miniMapMarker, -30, -30);
    setSpritePosition(&railingSprites[1], 0, 180);
    setSpritePosition(&railingSprites[2], 800, 180);
    // Clear of the gate (x 600), whose post would stand over the eighth runner's odds.
    toteBoardSprite.x = static_cast<float>(ToteBoardGateX);
    setSpritePosition(&TrackPart1, 0, 0);
    setSpritePosition(&TrackPart2, 800, 0);
    setSpritePosition(&startingGateSprite, 600, 165);
    setSpriteFrame(&startingGateSprite, 0);
    setSpritePosition(&finishLineSprite, 801, 210);
    std::memset(drawingLayer, 0, sizeof drawingLayer);
}

void resetRaceScreen() {
    stepBudget = 0.0f;
    std::memset(leaderLabels, 0, sizeof leaderLabels);
}
