// SPDX-License-Identifier: GPL-3.0-or-later
// The odds of the ten runners: ratings, rank bands, codes and their readings.
#include "data/odds_table.h"

#include "platform/random.h"

#include <cstdio>

namespace {
// Bands by rank: they overlap, widen down the field and step by 2 from rank 5 on; the last is
// wider still, so an outsider can be quoted anywhere from 17/1 to 46/1.
constexpr OddsBand bands[RUNNER_COUNT] = {{400, 3},  {401, 6},  {402, 8},  {403, 10}, {404, 12},
                                          {406, 14}, {408, 16}, {410, 18}, {412, 20}, {414, 30}};
} // namespace

OddsBand oddsBand(int rank) {
    return bands[rank];
}

void computeOdds(int slot) {
    oddsRating[slot] = ratingOf(runners[slot]);
    int rank = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (oddsRating[i] > oddsRating[slot]) {
            ++rank;
        }
    }
    const OddsBand band = bands[rank];
    oddsCode[slot] = band.first + gameRand() % band.width;
}

int32_t oddsToOne(int slot) {
    return oddsNumber(oddsCode[slot]);
}

double classicReturn(int32_t oddsN, int kind, int64_t amount) {
    // The place and show shares of the bets; the $2 table once used others of its own, and so
    // quoted a price no ticket paid.
    const double factor = kind == 2 ? 0.75 : kind == 3 ? 0.66 : 1.0;
    return static_cast<double>(static_cast<int64_t>(oddsN) * amount + amount) * factor;
}

double twoDollarReturn(int slot, int kind) {
    return classicReturn(oddsToOne(slot), kind, 2);
}

void oddsListText(int32_t code, char* out, int size) {
    if (!oddsCodeValid(code)) {
        std::snprintf(out, size, "%s", "");
        return;
    }
    std::snprintf(out, size, "%i/1", oddsNumber(code));
}

void oddsCardText(int32_t code, char* out, int size) {
    if (!oddsCodeValid(code)) {
        std::snprintf(out, size, "%s", "");
        return;
    }
    std::snprintf(out, size, "%i - 1", oddsNumber(code));
}
