// SPDX-License-Identifier: GPL-3.0-or-later
// The race rules over small fields: the move step's reference, places at the post, the lanes,
// the camera, the late charger, the photo finish, the end of the race, damaged values and
// empty slots, and races run on several threads at once.
#include "race/race_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {
// A field of `count` runners with the same attributes, in the first slots.
struct Fixture {
    RaceField field{};
    RaceState race = freshRaceState();

    explicit Fixture(int count = RUNNER_COUNT, uint32_t seed = 1) {
        for (int i = 0; i < count; ++i) {
            Runner& r = field[i];
            r.filled = 1;
            r.earlyPace = r.midPace = 12.0f;
            r.latePace = 9.7f;
            r.stamina = 20.0f;
            r.earlyPaceNow = r.midPaceNow = 12.0f;
            r.latePaceNow = 9.7f;
        }
        openGate(race, field, seed);
    }
    // Positions become the start-of-step trackX the ranking reads.
    void place(int i, float x, float y) {
        race.x[i] = x;
        race.y[i] = y;
        field[i].trackX = x;
    }
    // Pace timers far from running out, so a step draws no new paces; the field at x 0, so a
    // move shows to the last bit.
    void holdPaces() {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            field[i].paceTimer = 400;
            race.x[i] = 0.0f;
        }
    }
};

TEST(RaceMove, RunnersAtSeventyPercentOfTheReferenceStandStill) {
    Fixture f;
    f.race.racePhase = 1;
    f.race.distanceLeft = 4000.0f;
    f.holdPaces();
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.field[i].earlyPaceNow = 5.0f;
    }
    f.field[3].earlyPaceNow = 10.0f; // the reference: the best current pace early on
    f.field[6].earlyPaceNow = 7.0f;
    const RaceState before = f.race;
    paceStep(f.race, f.field);
    EXPECT_EQ(f.race.paceLeader, 3);
    EXPECT_EQ(f.race.x[6], before.x[6]);
    EXPECT_FLOAT_EQ(f.race.x[3] - before.x[3], 0.3f * 10.0f / 20.0f);
    EXPECT_FLOAT_EQ(f.race.x[0] - before.x[0], (5.0f - 7.0f) / 20.0f);
    // Then every current pace decays by its stamina, unscaled.
    EXPECT_FLOAT_EQ(f.field[3].earlyPaceNow, 10.0f - 10.0f / 75.0f / 20.0f);
}

// Later in the race the reference is the best base pace, not the best current one.
TEST(RaceMove, TheMiddleAndLatePhasesTakeTheReferenceFromTheBasePace) {
    for (int phase : {2, 3}) {
        Fixture f;
        f.race.racePhase = phase;
        f.race.distanceLeft = phase == 2 ? 2000.0f : 800.0f;
        f.race.lateCharger = -1;
        f.holdPaces();
        f.field[8].midPace = f.field[8].latePace = 30.0f; // the best base, running slowly now
        f.field[8].midPaceNow = f.field[8].latePaceNow = 2.0f;
        const float before = f.race.x[0];
        paceStep(f.race, f.field);
        EXPECT_EQ(f.race.paceLeader, 8) << "phase " << phase;
        const float now = phase == 2 ? 12.0f : 9.7f;
        EXPECT_FLOAT_EQ(f.race.x[0] - before, (now - 0.7f * 2.0f) / 20.0f) << "phase " << phase;
    }
}

TEST(RaceMove, APaceTimerPushedBelowZeroHasRunOut) {
    Fixture f;
    f.race.racePhase = 2;
    f.race.distanceLeft = 2000.0f;
    f.holdPaces();
    f.field[2].paceTimer = -3;
    f.field[2].midPaceNow = 100.0f; // no draw can give this
    paceStep(f.race, f.field);
    EXPECT_LE(f.field[2].midPaceNow, 12.0f);
    EXPECT_GE(f.field[2].paceTimer, -1);
    EXPECT_LT(f.field[2].paceTimer, 499);
}

TEST(RacePlaces, ANoseAtTheFinishPostPlusTwelveKeepsItsPlace) {
    Fixture f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.place(i, 100.0f + 10.0f * static_cast<float>(i), 301.0f);
        f.field[i].place = 7;
    }
    f.race.finishX = FinishPostStartX;
    f.place(0, FinishPostStartX + 12.0f - HorseWidth, 301.0f);        // nose at 813: kept
    f.place(1, FinishPostStartX + 12.0f - HorseWidth - 0.5f, 301.0f); // 812.5: placed
    f.place(4, 150.0f, 301.0f);                                       // level with runner 5
    rankRunners(f.race, f.field);
    EXPECT_EQ(f.field[0].place, 7);
    EXPECT_EQ(f.field[1].place, 2);
    EXPECT_EQ(f.field[4].place, f.field[5].place);
    EXPECT_EQ(f.race.runnersLevel[4], 1);
    EXPECT_EQ(f.field[2].place, 10);
}

TEST(RacePlaces, EmptySlotsAreNotPlacedAndTheLastPlaceIsTheFieldSize) {
    Fixture f(4);
    for (int i = 0; i < 4; ++i) {
        f.place(i, 300.0f + static_cast<float>(i), 301.0f);
    }
    rankRunners(f.race, f.field);
    EXPECT_EQ(f.field[0].place, 4);
    EXPECT_EQ(f.field[3].place, 1);
    EXPECT_EQ(f.field[6].place, 0);
    EXPECT_EQ(f.race.runnersBehind[0], 0);
}

// Runner 0 at (400, 320) against one other runner.
struct RailCase {
    float x, y;
    bool clear;
};
class RailTest : public ::testing::TestWithParam<RailCase> {};

TEST_P(RailTest, LaneToRailClear) {
    Fixture f(2);
    f.place(0, 400.0f, 320.0f);
    f.place(1, GetParam().x, GetParam().y);
    EXPECT_EQ(laneToRailClear(f.race, f.field, 0), GetParam().clear);
}

INSTANTIATE_TEST_SUITE_P(Overlaps, RailTest,
                         ::testing::Values(RailCase{400.0f, 330.0f, true},   // the same x
                                           RailCase{350.0f, 330.0f, false},  // behind, nose past
                                           RailCase{294.0f, 330.0f, true},   // nose exactly at x
                                           RailCase{450.0f, 330.0f, false},  // ahead, overlapped
                                           RailCase{506.0f, 330.0f, true},   // just clear ahead
                                           RailCase{450.0f, 305.0f, false},  // 15 nearer the rail
                                           RailCase{450.0f, 304.5f, true})); // further in

// The lane tests and the ranking, read straight from the rules, every runner against every
// other: the engine walks an order of the field instead, and must agree on crowded fields,
// runners level, noses that round across a power of two, positions that are not finite, empty
// slots, and whatever order the race remembers from its last step.
TEST(RaceLanes, TheWalksAlongTheOrderAgreeWithEveryPairOfRunners) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // 406.00003 + 106 rounds to 512: a runner ahead of one at 406 with the same nose.
    const float xs[] = {400.0f, 400.0f, 405.0f, 406.0f, 406.00003f, 450.0f, 506.0f,
                        510.0f, 511.0f, 300.0f, 294.0f, -inf,       inf,    nan};
    const float ys[] = {301.0f, 305.0f, 310.5f, 315.0f, 316.0f, 320.0f, 324.0f, 330.0f};
    uint32_t state = 99;
    auto draw = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int trial = 0; trial < 3000; ++trial) {
        Fixture f;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            f.place(i, xs[draw(std::size(xs))], ys[draw(std::size(ys))]);
            if (draw(8) == 0) {
                f.field[i] = Runner{};
            }
            f.field[i].place = 5;
        }
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            // A remembered order: a shuffle of the ten, or now and then nonsense.
            f.race.order[i] = static_cast<int8_t>(trial % 7 == 0 ? draw(12) : i);
        }
        for (int i = RUNNER_COUNT - 1; i > 0 && trial % 7 != 0; --i) {
            std::swap(f.race.order[i], f.race.order[draw(static_cast<uint32_t>(i + 1))]);
        }
        f.race.finishX = 400.0f;
        auto in = [&](int i) { return f.field[i].filled != 0; };
        auto nose = [&](int i) { return f.race.x[i] + 106.0f; };
        int size = 0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            size += in(i) ? 1 : 0;
        }
        f.race.fieldSize = size;
        for (int a = 0; a < RUNNER_COUNT; ++a) {
            const float xa = f.race.x[a];
            const float ya = f.race.y[a];
            bool rail = true;
            bool outside = true;
            int behind = 0;
            int level = 0;
            for (int b = 0; b < RUNNER_COUNT; ++b) {
                if (b == a || !in(b)) {
                    continue;
                }
                const float xb = f.race.x[b];
                const float yb = f.race.y[b];
                const bool overlaps = (xb < xa && nose(b) > xa) || (xb > xa && nose(a) > xb);
                rail = rail && !(overlaps && yb >= ya - 15.0f);
                const bool ahead = xb < nose(a) + 5.0f && nose(b) > nose(a);
                outside = outside && !(ahead && yb - ya > 0.0f && yb - ya < 14.0f);
                // An empty slot is blocked by no one.
                const bool blocks = in(a) && ahead && yb - ya < 14.0f && yb - ya > -14.0f;
                ASSERT_EQ(blockedBy(f.race, f.field, a, b), blocks) << trial << ": " << a << b;
                behind += xb < xa ? 1 : 0;
                level += xb == xa ? 1 : 0;
            }
            if (!in(a)) {
                continue;
            }
            ASSERT_EQ(laneToRailClear(f.race, f.field, a), rail) << trial << ": " << a;
            ASSERT_EQ(outsideClear(f.race, f.field, a), outside) << trial << ": " << a;
            RaceState ranked = f.race;
            RaceField field;
            std::copy(f.field, f.field + RUNNER_COUNT, field);
            rankRunners(ranked, field);
            ASSERT_EQ(ranked.runnersBehind[a], behind) << trial << ": " << a;
            ASSERT_EQ(ranked.runnersLevel[a], level) << trial << ": " << a;
            ASSERT_EQ(field[a].place, nose(a) < 412.0f ? size - behind : 5) << trial << ": " << a;
        }
    }
}

TEST(RaceLanes, ABlockedRunnerSwingsOutOncePerBlockerWhileTheOutsideIsClear) {
    Fixture f(3);
    f.race.racePhase = 2;
    f.race.distanceLeft = 2000.0f;
    f.place(0, 400.0f, 320.0f);
    f.place(1, 450.0f, 310.0f); // ahead, inside
    f.place(2, 460.0f, 315.0f); // ahead, inside
    updateLanes(f.race, f.field, 0);
    EXPECT_FLOAT_EQ(f.race.y[0], 321.0f);
    EXPECT_FLOAT_EQ(f.field[0].midPaceNow, 12.0f);
}

TEST(RaceLanes, ARunnerBoxedInTakesThePaceOfItsLastBlocker) {
    Fixture f(4);
    f.race.racePhase = 2;
    f.race.distanceLeft = 2000.0f;
    f.place(0, 400.0f, 320.0f);
    f.place(1, 450.0f, 310.0f);
    f.place(2, 460.0f, 325.0f); // ahead and just outside: the way out is shut
    f.place(3, 470.0f, 330.0f);
    f.field[1].midPaceNow = 8.0f;
    f.field[2].midPaceNow = 9.0f;
    f.field[3].midPaceNow = 11.0f;
    updateLanes(f.race, f.field, 0);
    EXPECT_FLOAT_EQ(f.race.y[0], 320.0f);
    EXPECT_FLOAT_EQ(f.field[0].midPaceNow, 10.0f);
    EXPECT_TRUE(blockedBy(f.race, f.field, 0, 3));
    EXPECT_FALSE(blockedBy(f.race, f.field, 0, 0));
    EXPECT_FALSE(outsideClear(f.race, f.field, 0));
}

TEST(RaceCamera, TheTargetStaysWithinOneToTenAndMovesOnePlacePerPress) {
    Fixture f;
    f.race.distanceLeft = 3000.0f;
    auto press = [&](bool left, bool right, int steps) {
        for (int s = 0; s < steps; ++s) {
            RaceInputs in;
            in.leftDown = left;
            in.rightDown = right;
            cameraStep(f.race, f.field, in);
        }
        cameraStep(f.race, f.field, RaceInputs{}); // released
    };
    press(true, false, 30); // held: one place
    EXPECT_EQ(f.race.cameraTarget, 2);
    for (int i = 0; i < 12; ++i) {
        press(true, false, 1);
    }
    EXPECT_EQ(f.race.cameraTarget, 10);
    press(true, true, 1); // both: 10 stays 10, then one back
    EXPECT_EQ(f.race.cameraTarget, 9);
    for (int i = 0; i < 12; ++i) {
        press(false, true, 1);
    }
    EXPECT_EQ(f.race.cameraTarget, 1);
}

TEST(RaceCamera, TheViewHoldsTheFollowedRunnerBetween638And640) {
    Fixture f;
    f.race.distanceLeft = 3000.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.place(i, 600.0f - 5.0f * static_cast<float>(i), 301.0f);
        f.field[i].place = i + 1;
    }
    cameraStep(f.race, f.field, RaceInputs{});
    EXPECT_FLOAT_EQ(f.race.x[0], 610.0f); // ten pixels a step at most
    EXPECT_FLOAT_EQ(f.race.x[9], 565.0f); // the whole field moves with it
    for (int s = 0; s < 5; ++s) {
        cameraStep(f.race, f.field, RaceInputs{});
    }
    EXPECT_GE(f.race.x[0], 638.0f);
    EXPECT_LE(f.race.x[0], 640.0f);
}

TEST(RaceCamera, ALeaderButtonIsDeadForAPlaceTwoRunnersShare) {
    Fixture f;
    f.race.distanceLeft = 3000.0f;
    f.race.buttonsShown = 1;
    f.field[2].place = 2;
    f.field[5].place = 2;
    f.race.runnersLevel[2] = f.race.runnersLevel[5] = 1;
    applyLeaderButton(f.race, f.field, 2);
    EXPECT_EQ(f.race.cameraTarget, 1);
    f.field[7].place = 3;
    applyLeaderButton(f.race, f.field, 3);
    EXPECT_EQ(f.race.cameraTarget, 3);
    f.race.distanceLeft = 1000.0f; // the buttons are gone from 1000 on
    applyLeaderButton(f.race, f.field, 1);
    EXPECT_EQ(f.race.cameraTarget, 3);
}

// Steps a field from 1251 left to the phase change, the runners spread out behind each other.
int lateChargerOf(Fixture& f) {
    f.race.racePhase = 2;
    f.race.distanceLeft = 1251.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.place(i, 300.0f + 20.0f * static_cast<float>(i), 301.0f + 14.0f * i);
    }
    raceStep(f.race, f.field);
    return f.race.lateCharger;
}

TEST(RaceLateCharger, IsPlacedEighthOrWorseAndGivesItsPaceBackExactly) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Fixture f(RUNNER_COUNT, seed);
        const int charger = lateChargerOf(f);
        ASSERT_GE(charger, 0);
        EXPECT_EQ(f.race.racePhase, 3);
        EXPECT_GE(f.field[charger].place, 8) << "seed " << seed;
        EXPECT_FLOAT_EQ(f.field[charger].latePace, 9.7f + 11.0f);
        runRestOfRace(f.race, f.field);
        EXPECT_TRUE(f.race.finished);
        EXPECT_EQ(f.race.lateCharger, -1);
        for (const Runner& r : f.field) {
            ASSERT_EQ(r.latePace, 9.7f) << "seed " << seed; // the file value, to the bit
        }
    }
}

// A short field has no eighth place: the charger is one of the three rearmost on the track.
TEST(RaceLateCharger, AShortFieldTakesOneOfTheThreeRearmost) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Fixture f(5, seed);
        const int charger = lateChargerOf(f);
        EXPECT_GE(charger, 0);
        EXPECT_LE(charger, 2) << "seed " << seed; // runners 0..2 are furthest back
    }
}

// The leader (runner 0) at finish x + `nose`, the second `gap` behind it, both after the post.
struct PhotoCase {
    float nose, gap;
    int calls;
};
class PhotoTest : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(PhotoTest, OnlyInItsWindowAndPausingOnce) {
    Fixture f(3);
    f.race.finishX = 700.0f;
    f.race.distanceLeft = 0.0f;
    f.place(0, 700.0f + GetParam().nose - HorseWidth, 301.0f);
    f.place(1, f.race.x[0] - GetParam().gap, 301.0f);
    f.place(2, 100.0f, 301.0f);
    f.field[0].place = 1;
    f.field[1].place = 2;
    f.field[2].place = 3;
    bool pause = false;
    EXPECT_EQ(photoFinishTest(f.race, f.field, &pause), GetParam().calls);
    EXPECT_EQ(pause, GetParam().calls > 0);
    EXPECT_EQ(photoFinishTest(f.race, f.field, &pause), GetParam().calls);
    EXPECT_FALSE(pause); // the line again, never the pause
}

INSTANTIATE_TEST_SUITE_P(Window, PhotoTest,
                         ::testing::Values(PhotoCase{19.0f, 10.0f, 0}, PhotoCase{20.0f, 10.0f, 10},
                                           PhotoCase{50.0f, 40.0f, 10}, PhotoCase{50.5f, 10.0f, 0},
                                           PhotoCase{30.0f, 40.5f, 0}));

TEST(RacePhoto, NoPhotoFinishWhileDistanceIsLeft) {
    Fixture f(2);
    f.race.finishX = 700.0f;
    f.race.distanceLeft = 5.0f;
    f.place(0, 700.0f + 30.0f - HorseWidth, 301.0f);
    f.place(1, f.race.x[0] - 5.0f, 301.0f);
    f.field[0].place = 1;
    f.field[1].place = 2;
    EXPECT_EQ(raceStep(f.race, f.field).photoFinishCalls, 0);
    EXPECT_EQ(f.race.iPhotoFinishVar, PhotoFinishArmed);
}

// The field galloped off, the distance used up: the race waits for its next end check.
TEST(RaceEnd, ComesOnlyOnAnEndCheckAfterTheDistanceIsUsedUp) {
    Fixture f;
    f.race.distanceLeft = 0.0f;
    f.race.finishX = 1000.0f; // no one at the post yet, so runner 0 is placed 10th
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.place(i, 810.0f + static_cast<float>(i), 301.0f + 14.0f * i);
    }
    rankRunners(f.race, f.field);
    ASSERT_EQ(f.field[0].place, 10);
    f.race.endCheckCounter = 48;
    EXPECT_FALSE(raceStep(f.race, f.field).ended);
    EXPECT_TRUE(raceStep(f.race, f.field).ended);
    EXPECT_EQ(f.race.raceRunning, 0);

    Fixture g;
    g.race.distanceLeft = 2.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        g.place(i, 810.0f + static_cast<float>(i), 301.0f + 14.0f * i);
    }
    g.race.endCheckCounter = 49;
    EXPECT_FALSE(raceStep(g.race, g.field).ended); // distance 1 left at the check
    EXPECT_EQ(g.race.buttonsShown, 1);
}

// Places frozen at the post can leave no one in last place; the race still ends once every
// runner has stopped past the edge.
TEST(RaceEnd, EndsWhenEveryoneIsOffEvenWithNoOneInLastPlace) {
    Fixture f;
    f.race.distanceLeft = 0.0f;
    f.race.finishX = 700.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.place(i, 805.0f, 301.0f + 14.0f * i);
        f.field[i].place = i < 9 ? i + 1 : 9; // frozen at the post
    }
    f.race.endCheckCounter = 49;
    EXPECT_TRUE(raceStep(f.race, f.field).ended);
}

TEST(RaceEnd, AWholeRaceEndsOnACheckOnceTheLastPlacedRunnerIsOff) {
    Fixture f(RUNNER_COUNT, 99);
    RaceStepReport report{};
    int distanceGoneAt = 0;
    while (f.race.raceRunning && f.race.steps < RaceStepLimit) {
        report = raceStep(f.race, f.field);
        if (distanceGoneAt == 0 && f.race.distanceLeft <= 0.0f) {
            distanceGoneAt = f.race.steps;
        }
    }
    ASSERT_TRUE(report.ended);
    EXPECT_EQ(f.race.steps % EndCheckInterval, 0);
    EXPECT_EQ(distanceGoneAt, 5000);
    EXPECT_GT(f.race.steps, distanceGoneAt); // the field still had to gallop off
    bool lastOff = false;
    for (const Runner& r : f.field) {
        lastOff = lastOff || (r.place == 10 && r.trackX > 800.0f);
    }
    EXPECT_TRUE(lastOff);
}

// A damaged record: base paces below 1 and no stamina must neither take a modulus of zero nor
// divide by zero, and the race still ends with finite positions.
TEST(RaceBadInput, PacesBelowOneAndNoStaminaStillRunARace) {
    Fixture f;
    const float paces[] = {0.0f, 0.5f, -3.0f, 0.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        Runner& r = f.field[i];
        r.earlyPace = r.midPace = r.latePace = paces[i];
        r.earlyPaceNow = r.midPaceNow = r.latePaceNow = paces[i];
        r.stamina = i % 2 == 0 ? 0.0f : -2.0f;
    }
    runRestOfRace(f.race, f.field);
    EXPECT_TRUE(f.race.finished);
    EXPECT_LT(f.race.steps, RaceStepLimit);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_TRUE(std::isfinite(f.race.x[i]) && std::isfinite(f.race.y[i])) << i;
        EXPECT_GE(f.field[i].place, 1);
        EXPECT_LE(f.field[i].place, 10);
    }
}

TEST(RaceBadInput, EmptySlotsRunAndPlaceNothingAndTheRaceEnds) {
    Fixture full;
    RaceField field{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        field[i] = full.field[i];
    }
    field[3] = Runner{};
    field[7] = Runner{};
    const FinishingOrder order = runWholeRace(field, 7);
    EXPECT_EQ(order.place[3], 0);
    EXPECT_EQ(order.place[7], 0);
    int winners = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (i != 3 && i != 7) {
            EXPECT_GE(order.place[i], 1);
            EXPECT_LE(order.place[i], 8);
            winners += order.place[i] == 1 ? 1 : 0;
        }
    }
    EXPECT_GE(winners, 1);
    const FinishingOrder none = runWholeRace(RaceField{}, 7);
    EXPECT_LT(none.steps, RaceStepLimit);
}

// Nothing of a race lives outside its records: the same seeds on four threads at once give
// the orders of the same seeds run one after another.
TEST(RaceThreads, RacesOnSeveralThreadsAtOnceMatchOneAfterAnother) {
    Fixture f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        f.field[i].midPace = 8.0f + static_cast<float>(i);
        f.field[i].stamina = 30.0f - static_cast<float>(i);
    }
    constexpr int Races = 12;
    std::vector<FinishingOrder> serial(Races);
    for (int s = 0; s < Races; ++s) {
        serial[s] = runWholeRace(f.field, 1000u + s);
    }
    std::vector<FinishingOrder> parallel(Races);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int s = t; s < Races; s += 4) {
                parallel[s] = runWholeRace(f.field, 1000u + s);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    int different = 0;
    for (int s = 0; s < Races; ++s) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            EXPECT_EQ(parallel[s].place[i], serial[s].place[i]) << "seed " << 1000 + s;
        }
        different += serial[s].place[0] != serial[0].place[0] ? 1 : 0;
    }
    EXPECT_GT(different, 0); // the seed matters
}
} // namespace
