// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random generator: 0..32767, the same sequence for a seed on every platform.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 32767;

// Seeded once at start-up from the time, by tests and replays with a fixed value.
void gameSrand(uint32_t seed);

// Next number 0..32767; the game writes its draws as gameRand() % n.
int gameRand();

// The seed last given to gameSrand, kept so a recording can start from it.
uint32_t gameRandSeed();

// Start-up's seeding from the time. A test or a replay that fixed the seed beforehand with
// fixRandomSeed keeps its own: the run then draws the same numbers as the one it repeats.
void seedRandomFromTime();
void fixRandomSeed(uint32_t seed);
void unfixRandomSeed();
