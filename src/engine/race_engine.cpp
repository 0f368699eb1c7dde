// SPDX-License-Identifier: GPL-3.0-or-later
// The race as rules: ten runners over plain positions, stepped a 60th of a second at a time.
#include "engine/race_engine.h"

#include <algorithm>
#include <cmath>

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
        race.order[i] = static_cast<int8_t>(i);
    }
    race.finishX = FinishPostStartX;
    race.gateX = StartingGateStartX;
    race.gateOpen = 0;
    race.cameraTarget = 1;
    race.viewOffset = 0.0f;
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
// the order, and those that overlap it or lie just ahead of its nose a short run on either
// side of it. A nose is x + 106 rounded, so a runner further on never has its nose behind that
// of one further back; every rule along the track holds for a run of the order next to the
// runner, and a walk from it stops at the first runner that misses. The order changes little
// from one step to the next, so the last step's order, kept in the race, is put right in a few
// comparisons. Every comparison is the rules' own, in the same float sums.
namespace {
using RunnerMask = uint32_t; // bit i for runner i
constexpr RunnerMask WholeField = (1u << RUNNER_COUNT) - 1u;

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

// The runners of the race by x, from the back, with their y. A runner whose x is not a number
// compares with no one: it is in no run and counts for no one, so it stays out of the order.
// The order is framed by a position that is not a number at either end, where every walk
// stops.
struct FieldOrder {
    int32_t count;
    bool level;                  // two runners of the order share an x
    int8_t id[RUNNER_COUNT + 2]; // id[1..count]
    float x[RUNNER_COUNT + 2];
    float nose[RUNNER_COUNT + 2];
    float y[RUNNER_COUNT + 2]; // kept equal to the race's while the lanes move runners
    int8_t at[RUNNER_COUNT];   // where runner i stands in id, 0 when out of the order
};

// The order of the runners at `x` (and `y`), sorted from `hint` (any order of the ten
// indices; anything else counts as 0..9), which becomes the new order with the runners out of
// it at the end.
void orderField(const float (&x)[RUNNER_COUNT], const float (&y)[RUNNER_COUNT], RunnerMask inField,
                int8_t (&hint)[RUNNER_COUNT], FieldOrder& order) {
    int8_t out[RUNNER_COUNT];
    int outCount = 0;
    int n = 0;
    RunnerMask listed = 0;
    // Runners level are neighbours in the order, and the second of them to come in finds the
    // first just behind it.
    bool level = false;
    order.x[0] = -__builtin_inff(); // stops the sort at the back
    for (int p = 0; p < RUNNER_COUNT; ++p) {
        const int8_t i = hint[p];
        if (static_cast<uint8_t>(i) >= RUNNER_COUNT) {
            break;
        }
        listed |= 1u << i;
        const float xi = x[i];
        if (!(inField >> i & 1u) || xi != xi) {
            out[outCount++] = i;
            continue;
        }
        int q = ++n;
        for (; order.x[q - 1] > xi; --q) {
            order.x[q] = order.x[q - 1];
            order.id[q] = order.id[q - 1];
        }
        order.x[q] = xi;
        order.id[q] = i;
        level |= order.x[q - 1] == xi;
    }
    if (listed != WholeField) {
        // Not an order of the ten: start from theirs.
        for (int p = 0; p < RUNNER_COUNT; ++p) {
            hint[p] = static_cast<int8_t>(p);
        }
        orderField(x, y, inField, hint, order);
        return;
    }
    order.count = n;
    const float none = __builtin_nanf("");
    order.x[0] = order.x[n + 1] = none;
    order.id[0] = order.id[n + 1] = 0;
    for (int q = 0; q <= n + 1; ++q) {
        order.nose[q] = nose(order.x[q]); // the frame's are not numbers
    }
    order.y[0] = order.y[n + 1] = none;
    std::fill(order.at, order.at + RUNNER_COUNT, int8_t{0});
    for (int q = 1; q <= n; ++q) {
        const int8_t i = order.id[q];
        order.y[q] = y[i];
        order.at[i] = static_cast<int8_t>(q);
        hint[q - 1] = i;
    }
    order.level = level;
    for (int k = 0; k < outCount; ++k) {
        hint[n + k] = out[k];
    }
}

// Runners at x less than 5 beyond a's nose with the nose ahead of a's: those that can block
// it. `p` is where a stands in the order.
RunnerMask aheadOf(const FieldOrder& order, int p) {
    RunnerMask ahead = 0;
    const float noseA = order.nose[p];
    const float reach = noseA + 5.0f;
    for (int q = p + 1; order.x[q] < reach; ++q) {
        ahead |= order.nose[q] > noseA ? 1u << order.id[q] : 0u;
    }
    return ahead;
}

// No runner overlaps a along the track (behind a with the nose beyond a's x, or ahead of a
// with a's nose beyond its x; not level with a) and lies less than 15 nearer the rail or
// further out.
bool railClearAt(const FieldOrder& order, int p) {
    const float xa = order.x[p];
    const float noseA = order.nose[p];
    const float reach = order.y[p] - 15.0f;
    for (int q = p + 1; order.x[q] < noseA; ++q) {
        if ((order.x[q] != xa) & !(order.y[q] < reach)) {
            return false;
        }
    }
    for (int q = p - 1;; --q) {
        if (order.x[q] == xa) {
            continue;
        }
        if (!(order.nose[q] > xa)) {
            return true;
        }
        if (!(order.y[q] < reach)) {
            return false;
        }
    }
}

// Some runner that can block a lies within 14 across: the test most runners pass with no one
// to fear, asked before anything is worked out for the blockers.
bool anyBlockerAt(const FieldOrder& order, int p) {
    const float noseA = order.nose[p];
    const float reach = noseA + 5.0f;
    const float ya = order.y[p];
    for (int q = p + 1; order.x[q] < reach; ++q) {
        const float d = order.y[q] - ya;
        if ((order.nose[q] > noseA) & (d < 14.0f) & (d > -14.0f)) {
            return true;
        }
    }
    return false;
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

bool anyOutside(const float (&y)[RUNNER_COUNT], float ya, RunnerMask among) {
    for (; among; among &= among - 1) { // strictly outside, within 14
        const float d = y[lowestRunner(among)] - ya;
        if (d < 14.0f && d > 0.0f) {
            return true;
        }
    }
    return false;
}

// Runner a, standing at `p` in the order, with a blocker within 14 across. Every runner
// ahead of a's nose is tested in index order and blocks a when it lies within 14 across: a
// swings out once per blocker while the outside is clear, and moves nothing along the track.
// Once the outside is shut a no longer moves, so every blocker left boxes it in, and the last
// of them sets its pace.
void meetBlockers(RaceState& race, RaceField& field, FieldOrder& order, int a, int p) {
    const RunnerMask ahead = aheadOf(order, p);
    RunnerMask untested = ahead;
    while (untested) {
        const RunnerMask blockers = nearOf(race.y, race.y[a], untested);
        if (!blockers) {
            break;
        }
        if (!anyOutside(race.y, race.y[a], ahead)) {
            race.y[a] += 0.5f * StepFactor;
            const int k = lowestRunner(blockers);
            untested &= ~((2u << k) - 1); // k and everyone before it have had their test
        } else {
            const int k = highestRunner(blockers);
            currentPace(field[a], race.racePhase) = currentPace(field[k], race.racePhase) - 1.0f;
            break;
        }
    }
    order.y[p] = race.y[a];
}

// The lanes of the runners in `lanes`, in index order: each drifts toward the rail when
// nothing overlaps it there, then meets the runners ahead of it.
void updateLanesIn(RaceState& race, RaceField& field, FieldOrder& order, RunnerMask lanes) {
    const int32_t still = race.distanceLeft > 0.0f ? 1 : 0;
    for (; lanes; lanes &= lanes - 1) {
        const int a = lowestRunner(lanes);
        field[a].stillRunning = still;
        const int p = order.at[a];
        if (p == 0) {
            // Along the track no one overlaps or blocks a runner without a position.
            if (still && race.y[a] > RailY) {
                race.y[a] -= 0.5f * StepFactor;
            }
            continue;
        }
        if (still && order.y[p] > RailY && railClearAt(order, p)) {
            order.y[p] -= 0.5f * StepFactor;
            race.y[a] = order.y[p];
        }
        if (anyBlockerAt(order, p)) {
            meetBlockers(race, field, order, a, p);
        }
    }
}

// Runners behind and level, and places, from the order of the runners' trackX.
void rankIn(RaceState& race, RaceField& field, const FieldOrder& order) {
    std::fill(race.runnersBehind, race.runnersBehind + RUNNER_COUNT, 0);
    std::fill(race.runnersLevel, race.runnersLevel + RUNNER_COUNT, 0);
    // A nose at the post keeps the place it had: after the finish, the finishing place.
    const float post = race.finishX + 12.0f;
    if (!order.level) {
        for (int q = 1; q <= order.count; ++q) {
            const int j = order.id[q];
            race.runnersBehind[j] = q - 1;
            if (order.nose[q] < post) {
                field[j].place = race.fieldSize - (q - 1);
            }
        }
        return;
    }
    for (int p = 1; p <= order.count;) {
        int end = p + 1;
        while (order.x[end] == order.x[p]) {
            ++end;
        }
        for (int q = p; q < end; ++q) {
            const int j = order.id[q];
            race.runnersBehind[j] = p - 1;
            race.runnersLevel[j] = end - p - 1;
            if (order.nose[q] < post) {
                field[j].place = race.fieldSize - (p - 1);
            }
        }
        p = end;
    }
}

// The order for a rule asked on its own, from the race's last order, which stays as it was.
FieldOrder orderOf(const RaceState& race, const float (&x)[RUNNER_COUNT], const RaceField& field) {
    int8_t hint[RUNNER_COUNT];
    std::copy(race.order, race.order + RUNNER_COUNT, hint);
    FieldOrder order;
    orderField(x, race.y, fieldMask(field), hint, order);
    return order;
}
} // namespace

bool laneToRailClear(const RaceState& race, const RaceField& field, int a) {
    const FieldOrder order = orderOf(race, race.x, field);
    return order.at[a] == 0 || railClearAt(order, order.at[a]);
}

bool blockedBy(const RaceState& race, const RaceField& field, int a, int b) {
    const FieldOrder order = orderOf(race, race.x, field);
    return b != a && inRace(field[b]) && order.at[a] != 0 &&
           (aheadOf(order, order.at[a]) >> b & 1u) && (nearOf(race.y, race.y[a], 1u << b) != 0);
}

bool outsideClear(const RaceState& race, const RaceField& field, int a) {
    const FieldOrder order = orderOf(race, race.x, field);
    return order.at[a] == 0 || !anyOutside(race.y, race.y[a], aheadOf(order, order.at[a]));
}

void updateLanes(RaceState& race, RaceField& field, int a) {
    FieldOrder order = orderOf(race, race.x, field);
    updateLanesIn(race, field, order, fieldMask(field) & 1u << a);
}

void rankRunners(RaceState& race, RaceField& field) {
    float t[RUNNER_COUNT];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        t[i] = field[i].trackX;
    }
    rankIn(race, field, orderOf(race, t, field));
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

namespace {
// The follow step the race is run by: the leader is the runner followed, whatever the player
// watches, so the book's races and the one on screen are the same race.
void engineFollowStep(RaceState& race, RaceField& field) {
    const int32_t phase = race.racePhase;
    const RunnerMask inField = fieldMask(field);
    RunnerMask followed = 0;
    for (int k = 0; k < RUNNER_COUNT; ++k) {
        followed |= static_cast<RunnerMask>(field[k].place == 1) << k;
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
        return (inField >> j & 1u) && race.x[j] > 640.0f && race.x[j] < 645.0f;
    };
    // Ten rounds, each closing on the leader by a pixel.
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
    // Once a round finds the leader held between 638 and 640, nothing moves it again this
    // step: the brake only ever sets a runner to 640. The rounds left only brake, and which
    // runners they brake is known now.
    RunnerMask due = 0;
    for (int j = round; j < RUNNER_COUNT; ++j) {
        due |= static_cast<RunnerMask>(braking(j)) << j;
    }
    for (; due; due &= due - 1) {
        brakeAt(lowestRunner(due));
    }
}

// The player's view glides to the runner it follows as the field used to, a pixel a round for
// up to ten rounds, and back to no offset once it follows the leader again.
void viewFollowStep(RaceState& race, const RaceField& field) {
    int followed = -1;
    for (int k = 0; k < RUNNER_COUNT && followed < 0; ++k) {
        if (inRace(field[k]) && field[k].place == race.cameraTarget) {
            followed = k;
        }
    }
    if (race.cameraTarget == 1 || followed < 0) {
        // The leader is where the engine holds it: the offset eases back to none.
        const float back = std::min(std::fabs(race.viewOffset), 10.0f * StepFactor);
        race.viewOffset -= race.viewOffset > 0.0f ? back : -back;
        return;
    }
    for (int round = 0; round < RUNNER_COUNT; ++round) {
        const float at = race.x[followed] + race.viewOffset;
        if (at < 638.0f) {
            race.viewOffset += StepFactor;
        } else if (at > 640.0f) {
            race.viewOffset -= StepFactor;
        } else {
            break;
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
    engineFollowStep(race, field);
    viewFollowStep(race, field);
}

void finalApproach(RaceState& race) {
    race.finishX -= 4.0f * StepFactor;
    for (float& x : race.x) {
        x -= 30.0f * StepFactor;
    }
}

// ---- Paces ----

namespace {
constexpr int Lanes = 12; // ten runners and two spare lanes, three vectors of four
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
    const RunnerMask inField = fieldMask(field);
    FieldOrder order;
    orderField(race.x, race.y, inField, race.order, order);
    updateLanesIn(race, field, order, inField);
    if (race.distanceLeft > 0.0f) {
        race.distanceLeft -= StepFactor;
    }
    report.ended = endCheck(race, field);
    rankIn(race, field, order); // x is still every runner's trackX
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

void freshRunnerForRace(Runner& r) {
    r.place = 0;
    r.paceTimer = 0;
    r.trackX = 0.0f;
    r.stillRunning = 0;
    r.earlyPaceNow = r.earlyPace;
    r.midPaceNow = r.midPace;
    r.latePaceNow = r.latePace;
}

RaceState raceAtTheGate(const RaceField& card, uint32_t seed, RaceField& field) {
    std::copy(card, card + RUNNER_COUNT, field);
    for (Runner& r : field) {
        freshRunnerForRace(r);
    }
    RaceState race = freshRaceState();
    openGate(race, field, seed);
    return race;
}

FinishingOrder runWholeRace(const RaceField& field, uint32_t seed) {
    RaceField runners;
    RaceState race = raceAtTheGate(field, seed, runners);
    runRestOfRace(race, runners);
    FinishingOrder order{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        order.place[i] = inRace(runners[i]) ? runners[i].place : 0;
    }
    order.photoFinish = race.iPhotoFinishVar == 0;
    order.steps = race.steps;
    return order;
}
