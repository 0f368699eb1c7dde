// SPDX-License-Identifier: GPL-3.0-or-later
// The camera moves the picture only: a race stepped with random arrow keys, leader-button
// clicks, fast-forward and a skip part of the way finishes exactly as runWholeRace of its field
// and seed, while the view really does follow other runners.
#include "engine/race_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {
uint32_t nextDraw(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Attributes 5..25 as the pool has them, and now and then an empty slot.
void makeField(uint32_t seed, RaceField& field) {
    uint32_t state = seed ^ 0xca3e7a00u;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = field[i];
        r = Runner{};
        r.filled = seed % 9 == 4 && i == 9 ? 0 : 1;
        r.fileNumber = i + 1;
        float* attributes[] = {&r.earlyPace, &r.midPace, &r.latePace, &r.stamina};
        for (float* a : attributes) {
            *a = static_cast<float>(5 + nextDraw(state) % 21);
        }
    }
}

struct Watched {
    FinishingOrder order;
    bool followedAnotherRunner; // the view stood off the leader at some step
};

// The race as a player might watch it: frames of one step (four under fast-forward), arrows
// held for a while or tapped, a leader button clicked now and then (one step of a frame), and
// sometimes a skip that runs the rest at once.
Watched watchWithRandomCamera(const RaceField& card, uint32_t seed) {
    RaceField field;
    RaceState race = raceAtTheGate(card, seed, field);
    uint32_t hand = seed * 2654435761u + 1u;
    RaceInputs held{};
    int holdFrames = 0;
    bool fast = false;
    const int32_t skipAt =
        nextDraw(hand) % 3 == 0 ? static_cast<int32_t>(nextDraw(hand) % 5000) : -1;
    Watched watched{};
    while (race.raceRunning) {
        if (race.steps == skipAt) {
            runRestOfRace(race, field);
            break;
        }
        if (holdFrames-- <= 0) {
            const uint32_t pick = nextDraw(hand) % 10;
            held = RaceInputs{};
            held.leftDown = pick < 4;
            held.rightDown = pick == 4 || pick == 5;
            holdFrames = static_cast<int>(nextDraw(hand) % 40);
        }
        RaceInputs frame = held;
        if (nextDraw(hand) % 90 == 0) {
            frame.leaderButton = static_cast<int32_t>(nextDraw(hand) % 5);
        }
        if (nextDraw(hand) % 400 == 0) {
            fast = !fast;
        }
        for (int s = 0; s < (fast ? 4 : 1) && race.raceRunning; ++s) {
            raceStep(race, field, frame);
            frame.leaderButton = 0;
            watched.followedAnotherRunner |= std::fabs(race.viewOffset) > 20.0f;
        }
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        watched.order.place[i] = inRace(field[i]) ? field[i].place : 0;
    }
    watched.order.photoFinish = race.iPhotoFinishVar == 0;
    watched.order.steps = race.steps;
    return watched;
}
} // namespace

TEST(RaceCameraMovesThePictureOnly, EverySeedFinishesAsTheBooksRaceUnderRandomCameraInputs) {
    constexpr uint32_t Seeds = 2000;
    int followedOthers = 0;
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        RaceField card{};
        makeField(seed, card);
        const FinishingOrder book = runWholeRace(card, seed * 7919u);
        const Watched watched = watchWithRandomCamera(card, seed * 7919u);
        followedOthers += watched.followedAnotherRunner ? 1 : 0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            ASSERT_EQ(watched.order.place[i], book.place[i]) << "seed " << seed << " runner " << i;
        }
        ASSERT_EQ(watched.order.photoFinish, book.photoFinish) << "seed " << seed;
        ASSERT_EQ(watched.order.steps, book.steps) << "seed " << seed;
    }
    // Inputs that never took the view off the leader would prove nothing.
    EXPECT_GT(followedOthers, static_cast<int>(Seeds) / 2);
}

// The view glides onto the runner it follows and back: a runner far behind the leader is drawn
// near 640 after enough steps, and following the leader again brings the offset back to none.
TEST(RaceCameraMovesThePictureOnly, TheViewGlidesToTheFollowedRunnerAndBackToTheLeader) {
    RaceField field{};
    makeField(3, field);
    RaceState race = freshRaceState();
    openGate(race, field, 5);
    race.distanceLeft = 3000.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        race.x[i] = 639.0f - 30.0f * static_cast<float>(i);
        field[i].place = i + 1;
    }
    race.cameraTarget = 6;
    const float before = race.x[5];
    cameraStep(race, field, RaceInputs{});
    EXPECT_FLOAT_EQ(race.x[5], before); // the runner itself is not moved
    EXPECT_FLOAT_EQ(race.viewOffset, 10.0f);
    for (int s = 0; s < 20; ++s) {
        cameraStep(race, field, RaceInputs{});
    }
    EXPECT_GE(viewX(race, race.x[5]), 638.0f);
    EXPECT_LE(viewX(race, race.x[5]), 640.0f);
    race.cameraTarget = 1;
    for (int s = 0; s < 20; ++s) {
        cameraStep(race, field, RaceInputs{});
    }
    EXPECT_FLOAT_EQ(race.viewOffset, 0.0f);
}
