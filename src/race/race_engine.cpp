// The race as rules: ten runners over plain positions, stepped a 60th of a second at a time.
#include "race/race_engine.h"

#include <algorithm>

namespace {
constexpr float PaceCeiling = 1.0e6f;

// A damaged record may hold a base pace or a stamina below 1 (or not a number): such a value
// counts as 1 where it bounds a draw or divides, as the horse-file reader would repair it.
// The record itself is left as it is.
int32_t paceModulus(float base) {
    if (!(base >= 1.0f)) {
        return 1;
    }
    return static_cast<int32_t>(std::min(base, PaceCeiling));
}

float divisor(float value) {
    return value >= 1.0f ? value : 1.0f;
}

float nose(float x) {
    return x + HorseWidth;
}
} // namespace

void raceSrand(RaceRandom& random, uint32_t seed) {
    random.state = seed;
}

int raceRand(RaceRandom& random) {
    random.state = random.state * 1103515245u + 12345u;
    return static_cast<int>((random.state / 65536u) % 32768u);
}

float& currentPace(Runner& runner, int32_t phase) {
    if (phase == 1) {
        return runner.earlyPaceNow;
    }
    if (phase == 2) {
        return runner.midPaceNow;
    }
    return runner.latePaceNow;
}

float basePace(const Runner& runner, int32_t phase) {
    if (phase == 1) {
        return runner.earlyPace;
    }
    if (phase == 2) {
        return runner.midPace;
    }
    return runner.latePace;
}

RaceState freshRaceState() {
    RaceState race{};
    race.racePhase = 1;
    race.cameraKeyLatch = 1;
    race.lateCharger = -1;
    race.paceLeader = 0;
    raceSrand(race.random, 1);
    setRaceAtGate(race);
    return race;
}

void setRaceAtGate(RaceState& race) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        race.x[i] = FieldStartX;
        race.y[i] = FieldFirstLaneY + FieldLaneSpacing * static_cast<float>(i);
    }
    race.finishX = FinishPostStartX;
    race.gateX = StartingGateStartX;
    race.gateOpen = 0;
    race.cameraTarget = 1;
    race.distanceLeft = RaceLength;
    race.iPhotoFinishVar = PhotoFinishArmed;
    race.finished = 0;
    race.steps = 0;
}

void openGate(RaceState& race, RaceField& field, uint32_t seed) {
    race.gateOpen = 1;
    race.raceRunning = 1;
    race.buttonsShown = 0;
    race.endCheckCounter = 0;
    race.finished = 0;
    race.steps = 0;
    // A bonus left over from a race that never reached the post belongs to another card.
    race.lateCharger = -1;
    race.fieldSize = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        setSaddleNumber(field[i], i + 1);
        race.fieldSize += inRace(field[i]) ? 1 : 0;
    }
    raceSrand(race.random, seed);
}

// ---- Lanes and places ----

// The lane rules and the ranking ask, for every pair of runners, how they lie along and
// across the track, and a race asks that 5,000 times over. Along the track the answers come
// from the field put in order of x once a step: the runners behind one are those before it in
// the order, those just ahead of it a run of the order. Across the track only the few runners
// along the track that the rules ask about are compared. Answers are bit masks of runner
// indices (bit i for runner i); every comparison is the rules' own, in the same float sums.
namespace {
using RunnerMask = uint32_t;

RunnerMask fieldMask(const RaceField& field) {
    RunnerMask mask = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        mask |= static_cast<RunnerMask>(inRace(field[i])) << i;
    }
    return mask;
}

int lowestRunner(RunnerMask mask) {
    return __builtin_ctz(mask);
}

int highestRunner(RunnerMask mask) {
    return 31 - __builtin_clz(mask);
}

// Of the runners in `among`, those lying across the track from a runner at `ya`:
RunnerMask nearOf(const float (&y)[RUNNER_COUNT], float ya, RunnerMask among) {
    RunnerMask near = 0; // within 14 either way
    for (; among; among &= among - 1) {
        const int i = lowestRunner(among);
        const float d = y[i] - ya;
        near |= static_cast<RunnerMask>(d < 14.0f && d > -14.0f) << i;
    }
    return near;
}

RunnerMask outsideOf(const float (&y)[RUNNER_COUNT], float ya, RunnerMask among) {
    RunnerMask outside = 0; // strictly outside, within 14
    for (; among; among &= among - 1) {
        const int i = lowestRunner(among);
        const float d = y[i] - ya;
        outside |= static_cast<RunnerMask>(d < 14.0f && d > 0.0f) << i;
    }
    return outside;
}

RunnerMask notAboveOf(const float (&y)[RUNNER_COUNT], float ya, RunnerMask among) {
    const float reach = ya - 15.0f;
    RunnerMask notAbove = 0; // y not less than ya - 15
    for (; among; among &= among - 1) {
        const int i = lowestRunner(among);
        notAbove |= static_cast<RunnerMask>(!(y[i] < reach)) << i;
    }
    return notAbove;
}

// How the runners lie along the track at one moment: nothing of it changes until x does.
struct FieldLayout {
    RunnerMask ahead[RUNNER_COUNT]; // x less than 5 beyond i's nose and nose ahead of i's
    // behind i with the nose beyond i's x, or ahead of i with i's nose beyond their x
    RunnerMask overlaps[RUNNER_COUNT];
    int32_t behind[RUNNER_COUNT]; // others at a strictly smaller x
    int32_t level[RUNNER_COUNT];  // others at exactly i's x
};

// Every runner of the field against all ten at once: the loop over the ten lanes has no
// branches and a fixed length, so the compiler does it four lanes to an instruction. The lanes
// run to twelve; the two spare lanes, like an empty slot, hold a position that is not a number,
// so every comparison with them is false and they count for no one.
constexpr int Lanes = 12;

FieldLayout layoutOf(const float (&x)[RUNNER_COUNT], RunnerMask inField) {
    float xs[Lanes];
    float noses[Lanes];
    float reaches[Lanes];
    for (int a = 0; a < Lanes; ++a) {
        const bool running = a < RUNNER_COUNT && (inField >> a & 1u);
        xs[a] = running ? x[a] : __builtin_nanf("");
        noses[a] = nose(xs[a]);
        reaches[a] = noses[a] + 5.0f;
    }
    int32_t behind[Lanes] = {};
    int32_t level[Lanes] = {};
    RunnerMask ahead[Lanes] = {};
    RunnerMask overlaps[Lanes] = {};
    for (RunnerMask m = inField; m; m &= m - 1) {
        const int i = lowestRunner(m);
        const float xi = x[i];
        const float noseI = nose(xi);
        const RunnerMask bit = 1u << i;
        for (int a = 0; a < Lanes; ++a) {
            behind[a] += xi < xs[a];
            level[a] += xi == xs[a];
            const bool isAhead = (xi < reaches[a]) & (noseI > noses[a]);
            const bool overlapping =
                ((xi < xs[a]) & (noseI > xs[a])) | ((xi > xs[a]) & (noses[a] > xi));
            ahead[a] |= bit & -static_cast<RunnerMask>(isAhead);
            overlaps[a] |= bit & -static_cast<RunnerMask>(overlapping);
        }
    }
    FieldLayout layout;
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        layout.ahead[a] = ahead[a];
        layout.overlaps[a] = overlaps[a];
        layout.behind[a] = behind[a];
        // A runner is level with itself, unless its x is not a number.
        layout.level[a] = level[a] - (xs[a] == xs[a] ? 1 : 0);
    }
    return layout;
}

// Only a runner that may drift toward the rail asks who overlaps it.
bool railClearOf(const FieldLayout& layout, const float (&y)[RUNNER_COUNT], int a) {
    const RunnerMask overlaps = layout.overlaps[a];
    return overlaps == 0 || notAboveOf(y, y[a], overlaps) == 0;
}

bool outsideClearOf(const FieldLayout& layout, const float (&y)[RUNNER_COUNT], int a) {
    return outsideOf(y, y[a], layout.ahead[a]) == 0;
}

void updateLanesIn(RaceState& race, RaceField& field, const FieldLayout& layout, int a) {
    Runner& runner = field[a];
    if (!inRace(runner)) {
        return;
    }
    runner.stillRunning = race.distanceLeft > 0.0f ? 1 : 0;
    if (runner.stillRunning && race.y[a] > RailY && railClearOf(layout, race.y, a)) {
        race.y[a] -= 0.5f * StepFactor;
    }
    // Every runner ahead of a's nose is tested in index order and blocks a when it lies within
    // 14 across: a swings out once per blocker while the outside is clear, and moves nothing
    // along the track. Once the outside is shut a no longer moves, so every blocker left boxes
    // it in, and the last of them sets its pace.
    RunnerMask untested = layout.ahead[a];
    while (untested) {
        const RunnerMask blockers = nearOf(race.y, race.y[a], untested);
        if (!blockers) {
            break;
        }
        if (outsideClearOf(layout, race.y, a)) {
            race.y[a] += 0.5f * StepFactor;
            const int k = lowestRunner(blockers);
            untested &= ~((2u << k) - 1); // k and everyone before it have had their test
        } else {
            const int k = highestRunner(blockers);
            currentPace(runner, race.racePhase) = currentPace(field[k], race.racePhase) - 1.0f;
            break;
        }
    }
}

// Places from the layout of the runners' trackX `t`.
void rankIn(RaceState& race, RaceField& field, const FieldLayout& layout,
            const float (&t)[RUNNER_COUNT]) {
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        const bool running = inRace(field[j]);
        race.runnersBehind[j] = running ? layout.behind[j] : 0;
        race.runnersLevel[j] = running ? layout.level[j] : 0;
        // A nose at the post keeps the place it had: after the finish, the finishing place.
        if (running && nose(t[j]) < race.finishX + 12.0f) {
            field[j].place = race.fieldSize - layout.behind[j];
        }
    }
}

FieldLayout layoutNow(const RaceState& race, const RaceField& field) {
    return layoutOf(race.x, fieldMask(field));
}
} // namespace

bool laneToRailClear(const RaceState& race, const RaceField& field, int a) {
    return railClearOf(layoutNow(race, field), race.y, a);
}

bool blockedBy(const RaceState& race, const RaceField& field, int a, int b) {
    return b != a && inRace(field[b]) && (layoutNow(race, field).ahead[a] >> b & 1u) &&
           (nearOf(race.y, race.y[a], 1u << b) != 0);
}

bool outsideClear(const RaceState& race, const RaceField& field, int a) {
    return outsideClearOf(layoutNow(race, field), race.y, a);
}

void updateLanes(RaceState& race, RaceField& field, int a) {
    updateLanesIn(race, field, layoutNow(race, field), a);
}

void rankRunners(RaceState& race, RaceField& field) {
    float t[RUNNER_COUNT];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        t[i] = field[i].trackX;
    }
    rankIn(race, field, layoutOf(t, fieldMask(field)), t);
}

bool endCheck(RaceState& race, const RaceField& field) {
    ++race.endCheckCounter;
    if (race.endCheckCounter < EndCheckInterval) {
        return false;
    }
    race.buttonsShown = 1;
    race.endCheckCounter = 0;
    if (race.distanceLeft > 0.0f || race.finished) {
        return false;
    }
    // The race is over once the last-placed runner has galloped off. Places frozen at the post
    // can leave no runner in the last place, and a runner can come to rest at exactly x 800:
    // once every runner has stopped past the edge there is nothing left to wait for.
    bool lastOff = race.fieldSize == 0;
    bool allStopped = true;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (!inRace(field[i])) {
            continue;
        }
        if (field[i].place == race.fieldSize && field[i].trackX > OffScreenX) {
            lastOff = true;
        }
        allStopped = allStopped && field[i].trackX >= OffScreenX;
    }
    if (!lastOff && !allStopped) {
        return false;
    }
    race.raceRunning = 0;
    race.finished = 1;
    return true;
}

int32_t photoFinishTest(RaceState& race, const RaceField& field, bool* pause) {
    int32_t pairs = 0;
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        if (!inRace(field[j]) || field[j].place != 1) {
            continue;
        }
        const float n = nose(field[j].trackX);
        if (n < race.finishX + 20.0f || n > race.finishX + 50.0f) {
            continue;
        }
        for (int k = 0; k < RUNNER_COUNT; ++k) {
            if (inRace(field[k]) && field[k].place == 2 &&
                field[j].trackX - field[k].trackX <= 40.0f) {
                ++pairs;
            }
        }
    }
    *pause = false;
    if (pairs > 0 && race.iPhotoFinishVar > 0) {
        race.iPhotoFinishVar = 0;
        *pause = true;
    }
    // The test runs ten times over; each match draws the line again.
    return pairs * 10;
}

// ---- The view ----

void applyLeaderButton(RaceState& race, const RaceField& field, int32_t button) {
    if (!race.buttonsShown || !(race.distanceLeft > 1000.0f) || button < 1 || button > 4) {
        return;
    }
    // A place two runners share has no button to press.
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        if (inRace(field[j]) && field[j].place == button && race.runnersLevel[j] == 0) {
            race.cameraTarget = button;
        }
    }
}

namespace {
void shiftField(RaceState& race, RunnerMask inField, float dx) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (inField >> i & 1u) {
            race.x[i] += dx;
        }
    }
}
} // namespace

void cameraStep(RaceState& race, RaceField& field, const RaceInputs& inputs) {
    if (race.cameraKeyLatch == 1) {
        if (inputs.leftDown) {
            race.cameraTarget = std::min(race.cameraTarget + 1, 10);
            race.cameraKeyLatch = 0;
        }
        if (inputs.rightDown) {
            race.cameraTarget = std::max(race.cameraTarget - 1, 1);
            race.cameraKeyLatch = 0;
        }
    }
    if (!inputs.leftDown && !inputs.rightDown) {
        race.cameraKeyLatch = 1;
    }
    const int32_t phase = race.racePhase;
    const RunnerMask inField = fieldMask(field);
    RunnerMask followed = 0;
    for (int k = 0; k < RUNNER_COUNT; ++k) {
        followed |= static_cast<RunnerMask>(field[k].place == race.cameraTarget) << k;
    }
    followed &= inField;
    // Leading the view, a runner just past 640 is set back to it and brakes the rest.
    auto brakeAt = [&](int j) {
        race.x[j] = 640.0f;
        const float brake = currentPace(field[j], phase) / 200.0f;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (i != j && (inField >> i & 1u)) {
                currentPace(field[i], phase) -= brake;
            }
        }
    };
    auto braking = [&](int j) {
        return race.cameraTarget == 1 && (inField >> j & 1u) && race.x[j] > 640.0f &&
               race.x[j] < 645.0f;
    };
    // Ten rounds, each closing on the followed runner by a pixel.
    int round = 0;
    bool held = false;
    for (; round < RUNNER_COUNT && !held; ++round) {
        if (braking(round)) {
            brakeAt(round);
        }
        held = true;
        for (RunnerMask m = followed; m; m &= m - 1) {
            const int k = lowestRunner(m);
            if (race.x[k] < 638.0f) {
                shiftField(race, inField, StepFactor);
                held = false;
            }
            if (race.x[k] > 640.0f) {
                shiftField(race, inField, -StepFactor);
                held = false;
            }
        }
    }
    // Once a round finds the followed runner held between 638 and 640, nothing moves it again
    // this step: the brake only ever sets a runner to 640. The rounds left only brake, and
    // which runners they brake is known now.
    RunnerMask due = 0;
    for (int j = round; j < RUNNER_COUNT; ++j) {
        due |= static_cast<RunnerMask>(braking(j)) << j;
    }
    for (; due; due &= due - 1) {
        brakeAt(lowestRunner(due));
    }
}

void finalApproach(RaceState& race) {
    race.finishX -= 4.0f * StepFactor;
    for (float& x : race.x) {
        x -= 30.0f * StepFactor;
    }
}

// ---- Paces ----

namespace {
void chooseLateCharger(RaceState& race, RaceField& field) {
    bool anyBackmarker = false;
    for (const Runner& r : field) {
        anyBackmarker = anyBackmarker || (inRace(r) && r.place >= 8);
    }
    int chosen = -1;
    if (anyBackmarker) {
        // Ten draws nearly always suffice; the bound only guarantees an end.
        for (int draws = 0; draws < 1000 && chosen < 0; ++draws) {
            const int r = raceRand(race.random) % 10;
            if (inRace(field[r]) && field[r].place >= 8) {
                chosen = r;
            }
        }
    }
    if (chosen < 0) {
        // No one placed 8th or worse (a short field): one of the three rearmost on the track.
        int order[RUNNER_COUNT];
        int count = 0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (inRace(field[i])) {
                order[count++] = i;
            }
        }
        if (count == 0) {
            return;
        }
        std::stable_sort(order, order + count,
                         [&field](int a, int b) { return field[a].trackX < field[b].trackX; });
        chosen = order[raceRand(race.random) % std::min(count, 3)];
    }
    race.lateCharger = chosen;
    race.lateChargerPace = field[chosen].latePace;
    field[chosen].latePace += 11.0f;
}
} // namespace

void phaseUpdate(RaceState& race, RaceField& field) {
    const float d = race.distanceLeft;
    if (d >= 3750.0f) {
        race.racePhase = 1;
    } else if (d > 1250.0f) {
        race.racePhase = 2;
    } else if (race.racePhase != 3) {
        race.racePhase = 3;
        chooseLateCharger(race, field);
    }
    if (!(d > 0.0f) && race.lateCharger != -1) {
        field[race.lateCharger].latePace = race.lateChargerPace;
        race.lateCharger = -1;
    }
}

void paceStep(RaceState& race, RaceField& field) {
    const int32_t phase = race.racePhase;
    float Runner::*const now = phase == 1   ? &Runner::earlyPaceNow
                               : phase == 2 ? &Runner::midPaceNow
                                            : &Runner::latePaceNow;
    float Runner::*const base = phase == 1   ? &Runner::earlyPace
                                : phase == 2 ? &Runner::midPace
                                             : &Runner::latePace;
    const bool racing = phase < 3 || race.distanceLeft > 0.0f;
    if (racing) {
        for (Runner& r : field) {
            if (!inRace(r)) {
                continue;
            }
            // A timer pushed below 0 has run out as surely as one at 0.
            if (r.paceTimer <= 0) {
                r.*now = static_cast<float>(raceRand(race.random) % paceModulus(r.*base) + 1);
                r.paceTimer = raceRand(race.random) % 500;
            }
            r.paceTimer = static_cast<int32_t>(static_cast<float>(r.paceTimer) - StepFactor);
        }
    }
    // The reference: the best current pace early on, the best base pace later.
    float Runner::*const reference = phase == 1 ? now : base;
    float best = 0.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (inRace(field[i]) && field[i].*reference > best) {
            best = field[i].*reference;
            race.paceLeader = i;
        }
    }
    // Each runner moves on its pace, then its pace decays by its stamina (per step, unscaled).
    const float pull = 0.7f * (field[race.paceLeader].*now);
    // Three divisions a runner, in lanes of twelve with no branches so that the compiler does
    // them four runners to an instruction, in the same single precision; every lane is worked
    // out, then only runners in the race take the result. The spare lanes hold a pace of 0.
    float paces[Lanes] = {};
    float divisors[Lanes] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float xs[Lanes] = {};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        paces[i] = field[i].*now;
        divisors[i] = divisor(field[i].stamina);
        xs[i] = race.x[i];
    }
    float moved[Lanes];
    float decayed[Lanes];
    for (int i = 0; i < Lanes; ++i) {
        moved[i] = xs[i] + (paces[i] - pull) / 20.0f * StepFactor;
        decayed[i] = paces[i] - paces[i] / 75.0f / divisors[i];
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (!inRace(field[i])) {
            continue;
        }
        if (racing) {
            race.x[i] = moved[i];
        }
        field[i].*now = decayed[i];
    }
}

void runOut(RaceState& race, RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (!inRace(field[i]) || !(race.x[i] < OffScreenX)) {
            continue;
        }
        float step = field[i].latePaceNow / divisor(field[i].latePace) * 8.0f * StepFactor;
        if (step < 4.0f) {
            step = static_cast<float>(4 + raceRand(race.random) % 3);
        }
        if (step > 7.0f) {
            step = static_cast<float>(7 - raceRand(race.random) % 3);
        }
        race.x[i] += step * StepFactor;
    }
}

void leaderBonus(const RaceState& race, RaceField& field) {
    if (race.racePhase != 3) {
        return;
    }
    for (Runner& r : field) {
        if (inRace(r) && r.place == 1) {
            r.latePaceNow += 0.04f;
        }
    }
}

// ---- The step ----

RaceStepReport raceStep(RaceState& race, RaceField& field, const RaceInputs& inputs) {
    RaceStepReport report{};
    report.distanceBefore = race.distanceLeft;
    if (!race.raceRunning) {
        return report;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        field[i].trackX = race.x[i];
    }
    if (!(race.distanceLeft > 0.0f)) {
        report.photoFinishCalls = photoFinishTest(race, field, &report.photoFinishPause);
    }
    // Nothing moves along the track until the camera: one order serves the lanes and the
    // ranking.
    const FieldLayout layout = layoutOf(race.x, fieldMask(field));
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        updateLanesIn(race, field, layout, a);
    }
    if (race.distanceLeft > 0.0f) {
        race.distanceLeft -= StepFactor;
    }
    report.ended = endCheck(race, field);
    rankIn(race, field, layout, race.x); // x is still every runner's trackX
    applyLeaderButton(race, field, inputs.leaderButton);
    const float d = race.distanceLeft;
    if (d > 0.0f) {
        cameraStep(race, field, inputs);
    }
    report.finalApproach = d > 0.0f && d < 25.0f;
    if (report.finalApproach) {
        finalApproach(race);
    }
    report.scenerySlides = d > 0.0f;
    phaseUpdate(race, field);
    paceStep(race, field);
    if (!(d > 0.0f)) {
        runOut(race, field);
    }
    leaderBonus(race, field);
    if (race.gateX > -StartingGateWidth) {
        race.gateX -= 5.0f * StepFactor;
    }
    ++race.steps;
    // A race that could not end (only damaged values could make one) ends where it stands, on
    // screen and off screen alike.
    if (race.raceRunning && race.steps >= RaceStepLimit) {
        race.raceRunning = 0;
        race.finished = 1;
        report.ended = true;
    }
    return report;
}

int32_t runRestOfRace(RaceState& race, RaceField& field) {
    const int32_t before = race.steps;
    while (race.raceRunning) {
        raceStep(race, field);
    }
    return race.steps - before;
}

FinishingOrder runWholeRace(const RaceField& field, uint32_t seed) {
    RaceField runners;
    std::copy(field, field + RUNNER_COUNT, runners);
    // As a freshly drawn card stands when the race screen opens.
    for (Runner& r : runners) {
        r.place = 0;
        r.paceTimer = 0;
        r.trackX = 0.0f;
        r.stillRunning = 0;
        r.earlyPaceNow = r.earlyPace;
        r.midPaceNow = r.midPace;
        r.latePaceNow = r.latePace;
    }
    RaceState race = freshRaceState();
    openGate(race, runners, seed);
    runRestOfRace(race, runners);
    FinishingOrder order{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        order.place[i] = inRace(runners[i]) ? runners[i].place : 0;
    }
    order.photoFinish = race.iPhotoFinishVar == 0;
    order.steps = race.steps;
    return order;
}
