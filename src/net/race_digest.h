// SPDX-License-Identifier: GPL-3.0-or-later
// What PCs of an online race day compare to know they ran the same race: a digest of its
// finish, the first place at which two finishes part, and a check of the card it ran on.
#pragma once

#include "net/protocol.h"
#include "race/race_engine.h"

#include <cstdint>
#include <string>

// A 64-bit digest of the places of every slot and the step count. Equal finishes give equal
// digests on every PC; two finishes that differ anywhere almost never do.
uint64_t raceDigest(const int32_t (&place)[RUNNER_COUNT], int32_t steps);
uint64_t raceDigest(const FinishingOrder& finish);
uint64_t raceDigest(const DigestMessage& digest);

// The first place (1..10) at which the two finishes name different runners, 0 when every
// place names the same ones (a dead heat counts as the runners sharing it). The host's word to
// a PC whose digest differed from its own.
int32_t firstDifferingPlace(const int32_t (&host)[RUNNER_COUNT],
                            const int32_t (&other)[RUNNER_COUNT]);

// A check of everything of the card the race reads: which slots run, their pool numbers and
// their four attributes to the bit. Sent at the gate, so a PC whose horse files differ from
// the host's finds out before running another race.
uint32_t cardCheck(const RaceField& field);

// True when the gate's card is `field`: the same pool number in every slot and the same check.
// A joining PC that finds otherwise runs no race of its own and says so; the host's stands.
bool sameCard(const GateMessage& gate, const RaceField& field);

enum class DigestCheck {
    Same,      // the PC ran the host's race
    Desync,    // it finished otherwise: logged, and `report` is what the PC is told
    OtherRace, // a digest for a race other than `race` (a late one, after a rejoin): ignored
};

// The host's check of a PC's digest against its own finish of `race`. A desync is logged with
// the race, the PC (`pc`, the host's own words for it: its players' names and address) and the
// first differing place. The host's finish stands whatever the answer. Called by the host for
// each Digest it receives.
DigestCheck checkRaceDigest(const NetRace& race, const FinishingOrder& host,
                            const DigestMessage& digest, const std::string& pc,
                            DesyncMessage& report);
