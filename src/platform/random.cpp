// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random generator: 0..32767, the same sequence for a seed on every platform.
#include "platform/random.h"

#include <ctime>

namespace {
// Lives for the whole run; reseeded only by gameSrand.
uint32_t state = 1;
uint32_t lastSeed = 1;
} // namespace

void gameSrand(uint32_t seed) {
    state = seed;
    lastSeed = seed;
}

// The classic linear congruential generator of the C standard's example: small, fast and
// identical everywhere, which is all a seeded race needs.
int gameRand() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

uint32_t gameRandSeed() {
    return lastSeed;
}

namespace {
bool seedFixed = false;
}

void seedRandomFromTime() {
    if (seedFixed) {
        gameSrand(lastSeed);
        return;
    }
    gameSrand(static_cast<uint32_t>(std::time(nullptr)));
}

void fixRandomSeed(uint32_t seed) {
    seedFixed = true;
    gameSrand(seed);
}

void unfixRandomSeed() {
    seedFixed = false;
}
