// SPDX-License-Identifier: GPL-3.0-or-later
// The horses' form through the real game: thirty races run headless, and the past runs of a
// horse that ran three times checked against those races (places as settled, odds at the off,
// margins and early places as the race itself gave them), in memory and in history.txt.
#include "betting/book_odds.h"
#include "betting/form_panel_screen.h"
#include "betting/results_screen.h"
#include "data/atomic_file.h"
#include "data/calendar.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "platform/events.h"
#include "platform/input.h"
#include "race/race.h"
#include "race/race_engine.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    // A first start has run the season before: every horse of the first card has a full form
    // guide, all of it before the game's first day.
    const int64_t firstDay = calendarDayNumber(settings.day, settings.month, settings.year);
    for (const Runner& r : runners) {
        ASSERT_TRUE(r.filled);
        const HorseHistory& h = poolHistories[r.fileNumber];
        ASSERT_EQ(h.count, HistoryRuns) << r.fileNumber;
        EXPECT_LT(calendarDayNumber(h.runs[0].day, h.runs[0].month, h.runs[0].year), firstDay);
    }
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
    ASSERT_TRUE(readWholeFile((folder / "history.txt").string(), HistoryFileBytesMax, text));
    HorseHistory onDisk[HorseNumberLimit + 1];
    std::string problem;
    ASSERT_TRUE(parseHistoryFile(text, onDisk, problem)) << problem;
    for (const HorseHistory* h : {&poolHistories[horse], &onDisk[horse]}) {
        // Its three runs in front of the seven newest of the season before.
        ASSERT_EQ(h->count, HistoryRuns);
        EXPECT_LT(calendarDayNumber(h->runs[3].day, h->runs[3].month, h->runs[3].year), firstDay);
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

// The card's right click opens a runner's form over the card, newest run first with its
// record; a click closes it without pressing what lies under it, and so does Escape.
TEST_F(FormGame, ARightClickOnTheCardShowsTheFormAndAClickOrEscapeClosesIt) {
    startGame(IDM_RACE_DAY_MODE, 1);
    for (int race = 1; race <= 30; ++race) {
        ASSERT_TRUE(skipTheRace());
        leaveResults();
    }
    frames(2);
    int slot = -1;
    int most = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (poolHistories[runners[i].fileNumber].count > most) {
            most = poolHistories[runners[i].fileNumber].count;
            slot = i;
        }
    }
    ASSERT_GE(slot, 0) << "no runner of the card has run before";
    const HorseHistory& history = poolHistories[runners[slot].fileNumber];
    const int rowY = 250 + 28 * slot + 8;
    {
        DrawnText drawn;
        rightClick(300, rowY);
        frames(2);
        ASSERT_TRUE(formPanelOpen());
        const RunLineCells newest = runLineCells(history.runs[0]);
        for (const std::string& cell : newest.cell) {
            EXPECT_TRUE(cell.empty() || drawn.has(cell)) << cell;
        }
        EXPECT_EQ(drawn.at(140 + 100, 205 + 56), "R" + std::to_string(history.runs[0].race));
        bool record = false;
        for (const DrawnText::Line& line : drawn.lines) {
            record |=
                line.text.rfind("At this track: " + std::to_string(runners[slot].races) + " start",
                                0) == 0;
        }
        EXPECT_TRUE(record);
    }
    shot("form_panel");
    // The horse number's button lies under the panel's edge: the click only closes the panel,
    // however long the button is held (a person's click lasts a few frames).
    moveTo(170, 250 + 28 * slot + 10);
    injectButton(0, true);
    frames(6);
    injectButton(0, false);
    frames(3);
    EXPECT_FALSE(formPanelOpen());
    EXPECT_FALSE(wasShown("PLACE_BET_DIALOG"));

    rightClick(300, rowY);
    frames(2);
    ASSERT_TRUE(formPanelOpen());
    tapKey(KEY_ESCAPE);
    frames(2);
    EXPECT_FALSE(formPanelOpen());
    EXPECT_EQ(gameState, STATE_BETTING);
}
} // namespace

namespace {
// In owner mode the stable row's "Form" button opens the same panel for the owner's horse.
TEST_F(FormGame, TheStableRowsFormButtonOpensTheOwnersHorsesForm) {
    startGame(IDM_OWNER_MODE, 1);
    Player& owner = player(1);
    owner.stableCount = 2;
    for (int k = 0; k < 2; ++k) {
        std::snprintf(owner.stable[k].name, sizeof owner.stable[k].name, "Stable %i", k + 1);
        owner.stable[k].entry = -1;
        owner.stable[k].races = 3 + k;
    }
    RunLine run{};
    run.day = run.month = run.race = run.saddle = 1;
    run.year = 2002;
    run.fieldSize = 10;
    run.place = 4;
    run.earlyPlace = 9;
    std::strcpy(run.odds, "7/1");
    addRun(stableHistories[0][1], run);
    click(625, 552); // the stable
    ASSERT_EQ(gameState, STATE_OWNER);
    DrawnText drawn;
    click(750, 240 + 25 + 8); // "Form" on the second row
    frames(2);
    ASSERT_TRUE(formPanelOpen());
    EXPECT_EQ(formSubject.kind, FormSubject::Stable);
    EXPECT_EQ(formSubject.slot, 1);
    EXPECT_TRUE(drawn.has("Stable 2 - form"));
    EXPECT_TRUE(drawn.has("came from behind"));
    shot("form_panel_stable");
    click(400, 300);
    frames(1);
    EXPECT_FALSE(formPanelOpen());
    EXPECT_EQ(gameState, STATE_OWNER);
}
} // namespace
