// SPDX-License-Identifier: GPL-3.0-or-later
// Honest-book cards of the shipped pool are drawn open, by the fitted strengths; Classic cards
// are drawn from the same seed exactly as ever.
#include "data/data_fixture.h"

#include "data/field_strength.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Drawn {
    std::array<int32_t, RUNNER_COUNT> horses;
    std::array<int32_t, RUNNER_COUNT> odds;
};

class OpenField : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        for (int n = 1; n <= HorsePoolSize; ++n) {
            fs::copy_file(fs::path(STRIDEMARK_ASSET_DIR) / "horses" / (std::to_string(n) + ".txt"),
                          horsePath(n), fs::copy_options::overwrite_existing);
        }
        settings.racesPerDay = 10;
        settings.daysUntilStakes = 5;
        settings.raceNumber = 1;
    }
    void TearDown() override {
        oddsMode = OddsMode::Classic;
        DataFixture::TearDown();
    }
    // `count` cards one after another from `seed`, in the mode given, each the first race of
    // its own day.
    static std::vector<Drawn> cards(OddsMode mode, uint32_t seed, int count) {
        oddsMode = mode;
        resetRaceCard();
        gameSrand(seed);
        std::vector<Drawn> out;
        for (int c = 0; c < count; ++c) {
            settings.day = 1 + c;
            resetCardForNextRace();
            buildRaceCard();
            Drawn d{};
            std::set<int> different;
            for (int s = 0; s < RUNNER_COUNT; ++s) {
                EXPECT_EQ(runners[s].filled, 1) << "card " << c << " slot " << s;
                d.horses[s] = runners[s].fileNumber;
                d.odds[s] = oddsCode[s];
                different.insert(runners[s].fileNumber);
            }
            EXPECT_EQ(different.size(), 10u) << "card " << c;
            out.push_back(d);
        }
        return out;
    }
    // The model's chances of the card on the runners, likeliest first.
    static std::array<double, RUNNER_COUNT> chances() {
        std::array<double, RUNNER_COUNT> p{};
        double total = 0.0;
        for (int s = 0; s < RUNNER_COUNT; ++s) {
            p[s] = std::exp(runnerStrength(runners[s]));
            total += p[s];
        }
        for (double& v : p) {
            v /= total;
        }
        std::sort(p.begin(), p.end(), [](double a, double b) { return a > b; });
        return p;
    }
};

// The first cards of a fixed seed in Classic mode, as the game has always drawn them: the
// horses and the odds codes.
TEST_F(OpenField, ClassicCardsAndPricesAreUnchangedForAFixedSeed) {
    const std::vector<Drawn> drawn = cards(OddsMode::Classic, 20240601u, 3);
    const Drawn expected[] = {
        {{5, 170, 1, 137, 101, 40, 104, 109, 21, 44},
         {402, 401, 400, 401, 401, 402, 402, 401, 400, 400}},
        {{101, 28, 68, 66, 128, 147, 142, 74, 115, 10},
         {400, 400, 400, 401, 400, 402, 400, 402, 402, 401}},
        {{53, 10, 58, 95, 119, 50, 25, 148, 160, 94},
         {402, 402, 401, 401, 400, 401, 400, 401, 402, 402}},
    };
    for (size_t c = 0; c < std::size(expected); ++c) {
        EXPECT_EQ(drawn[c].horses, expected[c].horses) << "card " << c;
        EXPECT_EQ(drawn[c].odds, expected[c].odds) << "card " << c;
    }
}

// Drawn open, no card of the shipped pool has a runner the model gives more than half the
// races or one it gives almost none; Classic cards of the same seeds have both.
TEST_F(OpenField, HonestBookCardsAreOpenWhereClassicCardsAreForegone) {
    for (OddsMode mode : {OddsMode::HonestBook, OddsMode::Classic}) {
        oddsMode = mode;
        resetRaceCard();
        gameSrand(77u);
        double likeliest = 0.0;
        double leastLikely = 1.0;
        double favourites = 0.0;
        constexpr int Cards = 40;
        for (int c = 0; c < Cards; ++c) {
            resetCardForNextRace();
            buildRaceCard();
            const std::array<double, RUNNER_COUNT> p = chances();
            likeliest = std::max(likeliest, p.front());
            leastLikely = std::min(leastLikely, p.back());
            favourites += p.front() / Cards;
        }
        if (mode == OddsMode::HonestBook) {
            EXPECT_LT(likeliest, 0.5);
            EXPECT_GT(leastLikely, 0.005);
            EXPECT_GT(favourites, 0.2);
            EXPECT_LT(favourites, 0.4);
        } else {
            EXPECT_GT(likeliest, 0.6);
            EXPECT_LT(leastLikely, 0.001);
        }
    }
}

// A stakes race runs its entries in either mode, in the same slots from the same seed, however
// far apart they are in strength.
TEST_F(OpenField, AStakesCardKeepsItsEntriesInHonestBookMode) {
    settings.daysUntilStakes = 0;
    for (int e = 0; e < 10; ++e) {
        settings.stakesRound4[e].horse = 1 + 17 * e; // 1, 18, ..., 154: strong and weak
    }
    std::array<int32_t, RUNNER_COUNT> slots[2];
    for (OddsMode mode : {OddsMode::Classic, OddsMode::HonestBook}) {
        oddsMode = mode;
        settings.stakesRound = 4;
        settings.stakesRace = 1;
        resetRaceCard();
        gameSrand(5u);
        buildRaceCard();
        for (int s = 0; s < RUNNER_COUNT; ++s) {
            slots[mode == OddsMode::HonestBook][s] = runners[s].fileNumber;
        }
    }
    EXPECT_EQ(slots[1], slots[0]);
    std::set<int32_t> entries(slots[1].begin(), slots[1].end());
    EXPECT_EQ(entries.size(), 10u);
    EXPECT_EQ(*entries.begin(), 1);
    EXPECT_EQ(*entries.rbegin(), 154);
}
} // namespace
