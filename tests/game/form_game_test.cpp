// The horses' form through the real game: thirty races run headless, and the past runs of a
// horse that ran three times checked against those races (places as settled, odds at the off,
// margins and early places as the race itself gave them), in memory and in history.txt.
#include "betting/book_odds.h"
#include "betting/results_screen.h"
#include "data/atomic_file.h"
#include "data/game_state.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "race/race.h"
#include "race/race_engine.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// What a race gave one runner, seen from outside the game.
struct Seen {
    int race;
    int slot;
    RunLine line;
};

class FormGame : public PlayedGame {
  protected:
    // The race as the engine runs it from the open gate, on a copy: each runner's place when
    // the early phase ends and its gap to the leader when the first nose reaches the post.
    struct Watched {
        int32_t early[RUNNER_COUNT] = {};
        float gap[RUNNER_COUNT] = {};
    };
    static Watched watch(RaceState race, const RaceField& start) {
        RaceField field;
        std::memcpy(field, start, sizeof field);
        Watched w;
        bool early = false;
        bool post = false;
        while (race.raceRunning) {
            raceStep(race, field);
            if (!early && race.racePhase == 2) {
                early = true;
                for (int i = 0; i < RUNNER_COUNT; ++i) {
                    w.early[i] = field[i].place;
                }
            }
            float lead = -1e9f;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                lead = std::max(lead, field[i].filled ? race.x[i] : -1e9f);
            }
            if (!post && lead + 106.0f >= race.finishX + 12.0f) {
                post = true;
                for (int i = 0; i < RUNNER_COUNT; ++i) {
                    w.gap[i] = (lead - race.x[i]) / 106.0f;
                }
            }
        }
        return w;
    }
};

TEST_F(FormGame, AHorseThatRanThreeTimesInThirtyRacesShowsThoseRunsNewestFirst) {
    startGame(IDM_RACE_DAY_MODE, 1);
    std::map<int, std::vector<Seen>> seen; // by horse number, oldest first
    Watched watched;
    int32_t engineOrder[RUNNER_COUNT] = {};
    onGateOpen = [&] { watched = watch(liveRace, runners); };
    for (int race = 1; race <= 30; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_TRUE(skipTheRace());
        std::memcpy(engineOrder, raceNotes.engineOrder, sizeof engineOrder);
        frames(3); // the tie pass settles a level finish
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            const Runner& r = runners[slot];
            if (!r.filled || r.fileNumber < 1) {
                continue;
            }
            RunLine l{};
            l.day = settings.day;
            l.month = settings.month;
            l.year = settings.year;
            l.race = settings.raceNumber;
            l.saddle = slot + 1;
            l.place = r.place;
            listOddsText(slot, l.odds, sizeof l.odds); // the odds stand still after the off
            l.earlyPlace = watched.early[slot];
            for (int j = 0; j < RUNNER_COUNT; ++j) {
                l.deadHeat |= j != slot && runners[j].filled && engineOrder[j] == engineOrder[slot];
                // Beaten by the winner's gap to it, or to any horse that finished ahead of it.
                if (runners[j].filled && runners[j].place <= r.place && r.place > 1) {
                    l.marginTenths = std::max(
                        l.marginTenths,
                        static_cast<int32_t>(std::lround(std::max(watched.gap[j], 0.0f) * 10)));
                }
            }
            seen[r.fileNumber].push_back({race, slot, l});
        }
        leaveResults();
        ASSERT_EQ(gameState, STATE_BETTING);
    }

    int horse = 0;
    for (const auto& [n, runs] : seen) {
        if (runs.size() == 3) {
            horse = n;
            break;
        }
    }
    ASSERT_NE(horse, 0) << "no horse ran exactly three times";
    const std::vector<Seen>& runs = seen[horse];
    std::string text;
    ASSERT_TRUE(readWholeFile((folder / "history.txt").string(), text));
    HorseHistory onDisk[HorseNumberLimit + 1];
    std::string problem;
    ASSERT_TRUE(parseHistoryFile(text, onDisk, problem)) << problem;
    for (const HorseHistory* h : {&poolHistories[horse], &onDisk[horse]}) {
        ASSERT_EQ(h->count, 3);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("run " + std::to_string(k));
            const RunLine& want = runs[2 - k].line; // newest first
            const RunLine& got = h->runs[k];
            EXPECT_EQ(got.race, want.race);
            EXPECT_EQ(got.day, want.day);
            EXPECT_EQ(got.saddle, want.saddle);
            EXPECT_EQ(got.fieldSize, 10);
            EXPECT_EQ(got.place, want.place);
            EXPECT_EQ(got.deadHeat, want.deadHeat);
            EXPECT_STREQ(got.odds, want.odds);
            EXPECT_EQ(got.marginTenths, want.marginTenths);
            EXPECT_EQ(got.earlyPlace, want.earlyPlace);
            EXPECT_GT(got.earlyPlace, 0);
        }
    }
}
} // namespace
