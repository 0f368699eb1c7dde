// SPDX-License-Identifier: GPL-3.0-or-later
// The horses' past runs: history.txt read back to the same lines, a damaged one kept aside with
// one message and empty histories, the ten-run window, and the race notes' margins and early
// places taken from the race at the right moments.
#include "data/data_fixture.h"

#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"

#include <cstring>

namespace {
RunLine aRun(int32_t place, int32_t race) {
    RunLine r{};
    r.day = 14;
    r.month = 3;
    r.year = 2002;
    r.race = race;
    r.fieldSize = 10;
    r.saddle = 4;
    r.place = place;
    r.deadHeat = place == 2 ? 1 : 0;
    std::strcpy(r.odds, "12/5");
    r.marginTenths = place == 1 ? 0 : 13 * place;
    r.earlyPlace = 11 - place;
    return r;
}

class HistoryFile : public DataFixture {
  protected:
    std::filesystem::path path() const { return folder / "history.txt"; }
};

TEST_F(HistoryFile, SavedHistoriesReadBackTheSameAndKeepTheLastTenNewestFirst) {
    for (int race = 1; race <= 13; ++race) {
        addRun(poolHistories[7], aRun(race % 10 + 1, race));
    }
    addRun(poolHistories[HorsePoolSize], aRun(1, 1));
    ASSERT_EQ(poolHistories[7].count, HistoryRuns);
    EXPECT_EQ(poolHistories[7].runs[0].race, 13);
    EXPECT_EQ(poolHistories[7].runs[9].race, 4); // races 1..3 dropped off
    ASSERT_TRUE(saveHistoryFile());

    HorseHistory before[HorseNumberLimit + 1];
    std::memcpy(before, poolHistories, sizeof before);
    resetRaceHistories();
    EXPECT_EQ(loadHistoryFile(), "");
    EXPECT_EQ(std::memcmp(before, poolHistories, sizeof before), 0);
    const std::string text = readBytes(path());
    EXPECT_EQ(text.rfind("stridemark race history 1\nhorse 7\n  run day 14 month 3 year 2002 "
                         "race 13 field 10 saddle 4 place 4 deadheat 0 odds 12/5 margin 52 "
                         "early 7\n",
                         0),
              0u)
        << text;
}

struct BadHistory {
    const char* what;
    std::string bytes;
    const char* problem;
};
void PrintTo(const BadHistory& b, std::ostream* os) {
    *os << b.what;
}
class DamagedHistory : public HistoryFile, public ::testing::WithParamInterface<BadHistory> {};

std::string goodRun() {
    return "  " + formatRunLine(aRun(3, 2)) + "\n";
}
std::string file(const std::string& body) {
    return std::string(HistoryVersionLine) + "\n" + body;
}

TEST_P(DamagedHistory, IsKeptAsideWithOneMessageAndTheHistoriesStartEmpty) {
    addRun(poolHistories[3], aRun(1, 1)); // what was in memory must not survive
    writeBytes(path(), GetParam().bytes);
    const std::string told = loadHistoryFile();
    EXPECT_NE(told.find(GetParam().problem), std::string::npos) << told;
    EXPECT_NE(told.find("history.txt.bad"), std::string::npos) << told;
    EXPECT_EQ(readBytes(folder / "history.txt.bad"), GetParam().bytes);
    EXPECT_FALSE(std::filesystem::exists(path()));
    for (const HorseHistory& h : poolHistories) {
        EXPECT_EQ(h.count, 0);
    }
    // The game plays on and writes a whole new file.
    addRun(poolHistories[5], aRun(2, 3));
    EXPECT_TRUE(saveHistoryFile());
    EXPECT_EQ(loadHistoryFile(), "");
    EXPECT_EQ(poolHistories[5].count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedHistory,
    ::testing::Values(
        BadHistory{"empty", "", "empty"},
        BadHistory{"foreign", "hello\n", "not a Stridemark race history"},
        BadHistory{"newer", "stridemark race history 9\nend\n", "another version"},
        BadHistory{"truncated", file("horse 3\n" + goodRun()), "ends before \"end\""},
        BadHistory{"cut mid-line", file("horse 3\n" + goodRun().substr(0, 30)), "line 3"},
        BadHistory{"no such horse", file("horse 181\n" + goodRun() + "end\n"), "no pool horse"},
        BadHistory{"run before a horse", file(goodRun() + "end\n"), "before any horse"},
        BadHistory{"place 11",
                   file("horse 3\n  run day 1 month 1 year 2002 race 1 field 10 saddle 1 place 11 "
                        "deadheat 0 odds 2/1 margin 0 early 1\nend\n"),
                   "place outside"},
        BadHistory{"eleven runs",
                   file("horse 3\n" +
                        [] {
                            std::string s;
                            for (int i = 0; i < 11; ++i) {
                                s += goodRun();
                            }
                            return s;
                        }() +
                        "end\n"),
                   "more than 10 runs"},
        BadHistory{"more after end", file("end\nhorse 3\n"), "more after"},
        BadHistory{"odds with a NUL in them",
                   file("horse 3\n  run day 1 month 1 year 2002 race 1 field 10 saddle 1 place 2 "
                        "deadheat 0 odds 2/" +
                        std::string(3, '\0') + "1 margin 5 early 1\nend\n"),
                   "odds"}));

// The notes of a made-up race: the early places on the step the middle phase begins, the
// margins on the step the first nose reaches the post, and a dead heat from the engine's order.
TEST(RaceNotes, TakeEarlyPlacesAndMarginsOnceAtTheirMomentsAndMarkDeadHeats) {
    resetRaceHistories();
    Runner field[RUNNER_COUNT] = {};
    float x[RUNNER_COUNT] = {};
    char odds[RUNNER_COUNT][HistoryOddsSize] = {};
    for (int i = 0; i < 4; ++i) {
        field[i].filled = 1;
        field[i].place = 4 - i; // runner 3 leads early
        std::snprintf(odds[i], HistoryOddsSize, "%i/1", i + 2);
    }
    beginRaceNotes(odds, 4);
    const float post = 700.0f;
    noteRaceStep(1, field, x, post);
    EXPECT_FALSE(raceNotes.earlyTaken);
    noteRaceStep(2, field, x, post);
    field[3].place = 1; // the places change later; the early ones stay
    field[0].place = 2;
    noteRaceStep(2, field, x, post);
    EXPECT_EQ(raceNotes.earlyPlace[3], 1);
    EXPECT_EQ(raceNotes.earlyPlace[0], 4);

    // One pixel short of the post: no margins yet. Then runner 0 reaches it, 2.5 lengths
    // clear of runner 1 and level with runner 2.
    const float length = 106.0f; // a horse sprite's length
    const float atPost = post + 12.0f - length;
    x[0] = atPost - 1;
    x[1] = atPost - 1 - 2.5f * length;
    x[2] = atPost - 1;
    x[3] = atPost - 1 - 7.0f * length;
    noteRaceStep(3, field, x, post);
    EXPECT_FALSE(raceNotes.marginsTaken);
    for (float& v : x) {
        v += 1.0f;
    }
    noteRaceStep(3, field, x, post);
    x[1] += 500.0f; // later steps change nothing
    noteRaceStep(3, field, x, post);
    EXPECT_EQ(raceNotes.marginTenths[0], 0);
    EXPECT_EQ(raceNotes.marginTenths[1], 25);
    EXPECT_EQ(raceNotes.marginTenths[3], 70);

    // Runners 0 and 2 crossed level (both 1 in the engine's order); lots gave runner 2 second.
    field[0].place = 1;
    field[2].place = 1;
    field[1].place = 3;
    field[3].place = 4;
    endRaceNotes(field);
    field[2].place = 2;
    settings.raceNumber = 6;
    RunLine second;
    RunLine third;
    RunLine winner;
    ASSERT_TRUE(runLineOf(2, field, second));
    ASSERT_TRUE(runLineOf(1, field, third));
    ASSERT_TRUE(runLineOf(0, field, winner));
    EXPECT_FALSE([&] { // an empty slot has no line
        RunLine none;
        return runLineOf(5, field, none);
    }());
    EXPECT_EQ(second.place, 2);
    EXPECT_EQ(second.deadHeat, 1);
    EXPECT_EQ(second.marginTenths, 0);
    EXPECT_EQ(winner.deadHeat, 1);
    EXPECT_EQ(third.deadHeat, 0);
    EXPECT_EQ(third.marginTenths, 25);
    EXPECT_EQ(third.saddle, 2);
    EXPECT_EQ(third.fieldSize, 4);
    EXPECT_EQ(third.race, 6);
    EXPECT_STREQ(third.odds, "3/1");
    EXPECT_EQ(third.earlyPlace, 3);
    EXPECT_STREQ(runningStyle(third.earlyPlace, 4), "came from behind");
    EXPECT_STREQ(runningStyle(2, 4), "mid-field");
    EXPECT_STREQ(runningStyle(1, 10), "led");
    EXPECT_STREQ(runningStyle(8, 10), "came from behind");
}
} // namespace

namespace {
// A writer killed after the temporary file was complete and before the rename leaves the
// last whole file, which reads back to the histories it held.
TEST_F(HistoryFile, ASaveCutShortLeavesTheLastWholeFile) {
    addRun(poolHistories[9], aRun(2, 1));
    ASSERT_TRUE(saveHistoryFile());
    const std::string whole = readBytes(path());
    addRun(poolHistories[9], aRun(1, 2));
    setAtomicWriteHook([](const std::string&) { return false; });
    EXPECT_FALSE(saveHistoryFile());
    setAtomicWriteHook(nullptr);
    EXPECT_EQ(readBytes(path()), whole);
    EXPECT_EQ(loadHistoryFile(), "");
    EXPECT_EQ(poolHistories[9].count, 1);
}
} // namespace
