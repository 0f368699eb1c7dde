// SPDX-License-Identifier: GPL-3.0-or-later
// Odds: the rank bands, one draw per runner, the readings of every code and the refresh timer.
#include "support/game_fixture.h"

#include "betting/odds.h"
#include "data/runners.h"
#include "platform/framerate.h"
#include "platform/random.h"

#include <algorithm>
#include <cstring>

namespace {
// Checks how ratings become odds codes, how a code reads as odds, returns and text, and when the
// field is redrawn. The drawing tests set ratings with rate(), draw through computeOdds() or
// refreshOdds(), and read the shared oddsCode array. As the codes are drawn at random, the band
// tests repeat the draw many times and compare the lowest and highest codes seen with the ends of
// each band. The reading tests draw nothing and work from codes they choose themselves.
class Odds : public GameFixture {
  protected:
    void rate(int slot, float rating) {
        runners[slot].earlyPace = rating;
        runners[slot].midPace = rating;
        runners[slot].latePace = rating;
        runners[slot].stamina = rating;
    }
    void drawField() {
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            computeOdds(slot);
        }
    }
    // The lowest and highest code each slot was given over many refreshes.
    void sampleRanges(int draws, int (&low)[RUNNER_COUNT], int (&high)[RUNNER_COUNT]) {
        // Both starting values lie outside the codes in use (399 to 447), so the first draw
        // replaces them.
        std::fill(std::begin(low), std::end(low), 10000);
        std::fill(std::begin(high), std::end(high), 0);
        for (int i = 0; i < draws; ++i) {
            drawField();
            for (int s = 0; s < RUNNER_COUNT; ++s) {
                low[s] = std::min(low[s], oddsCode[s]);
                high[s] = std::max(high[s], oddsCode[s]);
            }
        }
    }
};

TEST_F(Odds, AnEvenFieldIsAllQuotedAtThreeToFiveToOne) {
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        rate(s, 12.5f);
    }
    int low[RUNNER_COUNT], high[RUNNER_COUNT];
    sampleRanges(300, low, high);
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        // A code less 397 is the n of n to 1, so 400 to 402 is 3/1 to 5/1. With equal ratings no
        // runner stands above another, and all ten share the best band.
        EXPECT_EQ(low[s], 400) << "slot " << s;
        EXPECT_EQ(high[s], 402) << "slot " << s;
    }
}

TEST_F(Odds, AnOrderedFieldDrawsEachRankFromItsWholeBand) {
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        // Ratings fall with the slot, so slot number and rank agree, and drawField() has stored
        // every better rating before it reaches a slot, even on the first pass.
        rate(s, 30.0f - 2.0f * s);
    }
    // code ranges by rank: 3/1..5/1 for the best, 17/1..46/1 for the worst
    const int band[RUNNER_COUNT][2] = {{400, 402}, {401, 406}, {402, 409}, {403, 412}, {404, 415},
                                       {406, 419}, {408, 423}, {410, 427}, {412, 431}, {414, 443}};
    int low[RUNNER_COUNT], high[RUNNER_COUNT];
    // The worst band holds 30 codes (414 to 443) against the even field's three, so seeing both of
    // its ends takes many more draws.
    sampleRanges(3000, low, high);
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        EXPECT_EQ(low[s], band[s][0]) << "rank " << s;
        EXPECT_EQ(high[s], band[s][1]) << "rank " << s;
    }
}

TEST_F(Odds, TiedRunnersShareTheBetterRank) {
    rate(0, 20.0f);
    rate(1, 20.0f);
    for (int s = 2; s < RUNNER_COUNT; ++s) {
        rate(s, 10.0f);
    }
    int low[RUNNER_COUNT], high[RUNNER_COUNT];
    sampleRanges(1000, low, high);
    EXPECT_EQ(high[0], 402);
    // Rank 1's own band would reach 406; a highest code of 402 shows that the tie gave slot 1 the
    // best band.
    EXPECT_EQ(high[1], 402);
    EXPECT_EQ(low[2], 402); // rank 2: two runners are rated above it
    EXPECT_EQ(high[2], 409);
}

TEST_F(Odds, TheFirstOddsOfACardRankAgainstTheLastCardsRatings) {
    // Slots 1..9 still hold last card's ratings, all better than the new runner's.
    for (int s = 1; s < RUNNER_COUNT; ++s) {
        oddsRating[s] = 50.0f;
    }
    rate(0, 10.0f);
    computeOdds(0);
    EXPECT_EQ(oddsRating[0], 10.0f);
    // All nine stored ratings beat 10, so the runner ranks last, where the band starts at 414
    // (17/1).
    EXPECT_GE(oddsCode[0], 414);
}

TEST_F(Odds, EachRunnerTakesExactlyOneRandomNumber) {
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        rate(s, 5.0f + s);
    }
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        gameSrand(4242);
        computeOdds(s);
        const int next = gameRand();
        // The same seed repeats the same sequence, so the number drawn after computeOdds() must
        // equal the seed's second number.
        gameSrand(4242);
        gameRand();
        EXPECT_EQ(gameRand(), next) << "slot " << s;
    }
}

struct Reading {
    int32_t code;
    int32_t n;
    double win, place, show;
    const char* list;
    const char* card;
};
void PrintTo(const Reading& r, std::ostream* os) {
    *os << "code " << r.code;
}

class OddsReadings : public Odds, public ::testing::WithParamInterface<Reading> {};

TEST_P(OddsReadings, ReadEveryValidCode) {
    const Reading& r = GetParam();
    oddsCode[3] = r.code;
    EXPECT_EQ(oddsToOne(3), r.n);
    // The second argument picks win, place or show. At 3/1 a $2 win returns 2 * 3 + 2 = 8; place
    // is 75% of that (6.00) and show 66% (5.28).
    EXPECT_DOUBLE_EQ(twoDollarReturn(3, 1), r.win);
    EXPECT_DOUBLE_EQ(twoDollarReturn(3, 2), r.place);
    EXPECT_DOUBLE_EQ(twoDollarReturn(3, 3), r.show);
    char text[16];
    oddsListText(r.code, text, sizeof text);
    EXPECT_STREQ(text, r.list);
    oddsCardText(r.code, text, sizeof text);
    EXPECT_STREQ(text, r.card);
}

INSTANTIATE_TEST_SUITE_P(Codes, OddsReadings,
                         ::testing::Values(Reading{399, 2, 6.0, 4.5, 3.96, "2/1", "2 - 1"},
                                           Reading{400, 3, 8.0, 6.0, 5.28, "3/1", "3 - 1"},
                                           Reading{443, 46, 94.0, 70.5, 62.04, "46/1", "46 - 1"},
                                           Reading{444, 47, 96.0, 72.0, 63.36, "47/1", "47 - 1"},
                                           Reading{445, 48, 98.0, 73.5, 64.68, "48/1", "48 - 1"},
                                           Reading{446, 49, 100.0, 75.0, 66.0, "49/1", "49 - 1"},
                                           Reading{447, 50, 102.0, 76.5, 67.32, "50/1", "50 - 1"}));

TEST(OddsTexts, CodesOutsideTheRangeReadAsNothing) {
    for (int32_t code : {0, 398, 448, -1}) {
        // The buffer starts non-empty, so an empty result proves that the function wrote to it.
        char text[16] = "x";
        oddsListText(code, text, sizeof text);
        EXPECT_STREQ(text, "") << code;
        oddsCardText(code, text, sizeof text);
        EXPECT_STREQ(text, "") << code;
    }
}

// The same wall-clock period whatever the frame rate.
TEST_F(Odds, TheFieldIsRefreshedEvery500FramesAtSixtyAnd250AtThirty) {
    for (auto [factor, frames] : {std::pair{1.0f, 500}, std::pair{2.0f, 250}}) {
        frameFactor = factor;
        resetOddsTimer();
        int refreshedAt = 0;
        for (int frame = 1; frame <= 1000 && refreshedAt == 0; ++frame) {
            refreshOdds();
            // A timer standing at exactly 15 marks the refresh. Covering 15 in 500 frames is about
            // 0.03 a frame, and factor 2 doubles the step.
            if (oddsTimer == 15.0f) {
                refreshedAt = frame;
            }
        }
        EXPECT_NEAR(refreshedAt, frames, 1) << "frame factor " << factor;
    }
}

TEST_F(Odds, TheRefreshRedrawsTheWholeField) {
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        rate(s, 10.0f + s);
    }
    oddsTimer = 0.01f;
    // Zero is not a valid code, so a slot the refresh passed over would fail the check below.
    std::memset(oddsCode, 0, sizeof(int32_t) * RUNNER_COUNT);
    refreshOdds();
    for (int s = 0; s < RUNNER_COUNT; ++s) {
        EXPECT_TRUE(oddsCodeValid(oddsCode[s])) << "slot " << s;
    }
    EXPECT_EQ(oddsTimer, 15.0f);
}
} // namespace
