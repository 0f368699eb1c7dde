// SPDX-License-Identifier: GPL-3.0-or-later
// The digest of a finish, where two finishes part, and the check of a card.
#include "net/race_digest.h"

#include "platform/log.h"

#include <cstring>

namespace {

// FNV-1a over the little-endian bytes of each value: the same on every PC whatever its byte
// order.
constexpr uint64_t FnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t FnvPrime = 0x100000001b3ull;

// Feeds the value in lowest byte first, and always as four bytes: 0x0102 goes in as 02, 01, 00,
// 00. A zero still multiplies the hash, so an empty slot holds its place in the sequence.
void mix(uint64_t& hash, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * FnvPrime;
    }
}

// Copies the float's bits instead of converting its value, so two attributes that differ only in
// the last bit still give different checks.
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// Places go in by slot and the steps last. The order is part of the result, so both sides of a
// comparison must come through this overload, as the two below do.
uint64_t raceDigest(const int32_t (&place)[RUNNER_COUNT], int32_t steps) {
    uint64_t hash = FnvOffset;
    for (int32_t p : place) {
        mix(hash, static_cast<uint32_t>(p));
    }
    mix(hash, static_cast<uint32_t>(steps));
    return hash;
}

uint64_t raceDigest(const FinishingOrder& finish) {
    return raceDigest(finish.place, finish.steps);
}

uint64_t raceDigest(const DigestMessage& digest) {
    return raceDigest(digest.place, digest.steps);
}

int32_t firstDifferingPlace(const int32_t (&host)[RUNNER_COUNT],
                            const int32_t (&other)[RUNNER_COUNT]) {
    // Walks places, not slots, so the answer is the best place in dispute. With slots finishing 1,
    // 2, 3 here and 1, 3, 2 there, place 1 agrees and place 2 is returned.
    for (int32_t place = 1; place <= RUNNER_COUNT; ++place) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if ((host[i] == place) != (other[i] == place)) {
                return place;
            }
        }
    }
    return 0;
}

uint32_t cardCheck(const RaceField& field) {
    uint64_t hash = FnvOffset;
    for (const Runner& r : field) {
        mix(hash, static_cast<uint32_t>(r.filled));
        mix(hash, static_cast<uint32_t>(r.fileNumber));
        for (float a : {r.earlyPace, r.midPace, r.latePace, r.stamina}) {
            mix(hash, bitsOf(a));
        }
    }
    // Folds the upper half into the lower, so all 64 bits count in the 32 sent: 0x1111111122222222
    // becomes 0x33333333.
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

bool sameCard(const GateMessage& gate, const RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (gate.fileNumbers[i] != field[i].fileNumber) {
            return false;
        }
    }
    return gate.cardCheck == cardCheck(field);
}

DigestCheck checkRaceDigest(const NetRace& race, const FinishingOrder& host,
                            const DigestMessage& digest, const std::string& pc,
                            DesyncMessage& report) {
    // Must come before the digests are compared: a late digest for another race would otherwise be
    // reported as a desync of this one.
    if (!(digest.race == race)) {
        return DigestCheck::OtherRace;
    }
    if (raceDigest(digest) == raceDigest(host)) {
        return DigestCheck::Same;
    }
    report = DesyncMessage{race, firstDifferingPlace(host.place, digest.place)};
    // Zero here means that every place agreed, so the digests can only have parted over the step
    // count.
    if (report.firstDifferingPlace) {
        bugLogWritef("Desync: race %i of %i/%i/%i on %s: first differing place %i", race.race,
                     race.month, race.day, race.year, pc.c_str(), report.firstDifferingPlace);
    } else {
        bugLogWritef("Desync: race %i of %i/%i/%i on %s: the same places after %i steps, not %i",
                     race.race, race.month, race.day, race.year, pc.c_str(), digest.steps,
                     host.steps);
    }
    return DigestCheck::Desync;
}
