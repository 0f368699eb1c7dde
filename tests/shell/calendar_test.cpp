// SPDX-License-Identifier: GPL-3.0-or-later
// The race calendar and the player records: date roll-overs, race numbering, resets.
#include "data/calendar.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "support/game_fixture.h"

#include <tuple>

namespace {
struct Date {
    int day, month, year;
};

// Each parameter is a pair: the date before and the date expected one day later. The test works
// directly on the shared settings block and sets only its three date fields.
class DateAdvance : public ::testing::TestWithParam<std::tuple<Date, Date>> {};

TEST_P(DateAdvance, MovesOnOneDay) {
    auto [from, to] = GetParam();
    settings.day = from.day;
    settings.month = from.month;
    settings.year = from.year;
    advanceDate();
    EXPECT_EQ(settings.day, to.day);
    EXPECT_EQ(settings.month, to.month);
    EXPECT_EQ(settings.year, to.year);
}

// Months are numbered 1 to 13, with December as 13, so the year turns after month 13 and not after
// 12.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DateAdvance,
    ::testing::Values(std::make_tuple(Date{15, 3, 2002}, Date{16, 3, 2002}),
                      std::make_tuple(Date{31, 10, 2002}, Date{1, 11, 2002}), // unnamed month
                      std::make_tuple(Date{31, 11, 2002}, Date{1, 12, 2002}),
                      std::make_tuple(Date{30, 2, 2002}, Date{31, 2, 2002}), // 31 days always
                      std::make_tuple(Date{31, 13, 2002}, Date{1, 1, 2003})));

class CalendarTest : public GameFixture {
  protected:
    // The override replaces the base version, so that one has to be called, and first, so that its
    // set-up cannot undo these values. The date is the last day of the year: a single day's
    // advance changes day, month and year together, from 31/13/2004 to 1/1/2005.
    void SetUp() override {
        GameFixture::SetUp();
        settings.racesPerDay = 10;
        settings.day = 31;
        settings.month = 13;
        settings.year = 2004;
    }
};

TEST_F(CalendarTest, TheLastRaceOfTheDayStartsTheNextDay) {
    settings.raceNumber = 10;
    settings.daysUntilStakes = 3;
    advanceRace();
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.daysUntilStakes, 2);
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.month, 1);
    EXPECT_EQ(settings.year, 2005);

    // Race 4 of 10 is not the last, so only the race number moves and the date stays as the first
    // half left it.
    settings.raceNumber = 4;
    advanceRace();
    EXPECT_EQ(settings.raceNumber, 5);
    EXPECT_EQ(settings.day, 1);
}

TEST_F(CalendarTest, DaysUntilStakesNeverGoesBelowZero) {
    settings.daysUntilStakes = 0;
    settings.raceNumber = 10;
    advanceRace();
    EXPECT_EQ(settings.daysUntilStakes, 0);
    settings.raceNumber = 7;
    // advanceDay does not wait for the last race: called at race 7 of 10, it goes back to race 1.
    advanceDay();
    EXPECT_EQ(settings.daysUntilStakes, 0);
    EXPECT_EQ(settings.raceNumber, 1);
}

TEST_F(CalendarTest, FrameLoopRollOverLeavesTheStakesCountAlone) {
    // Race 11 is one past the 10 of the day. rollOverDay turns the date and restarts the
    // numbering, but unlike advanceRace it does not count the stakes days down.
    settings.raceNumber = 11;
    settings.daysUntilStakes = 5;
    rollOverDay();
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.daysUntilStakes, 5);
    EXPECT_EQ(settings.year, 2005);
}

TEST_F(CalendarTest, NewCalendarStartsOnTheFirstOfJanuary2002) {
    // The post-time length is a setting that survives and supplies the new countdown: 3 gives 3
    // minutes and 0 seconds. The announcer, switched off here, comes back on.
    settings.postTimeLength = 3;
    settings.announcerOn = 0;
    settings.postSeconds = 12.5f;
    newCalendar();
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.month, 1);
    EXPECT_EQ(settings.year, 2002);
    EXPECT_EQ(settings.postMinutes, 3);
    EXPECT_EQ(settings.postSeconds, 0.0f);
    EXPECT_EQ(settings.announcerOn, 1);
}

// The result is null for 11 and for the numbers tried outside 1 to 13, so a caller has to check it
// before using it as text.
TEST(MonthNames, ElevenHasNoName) {
    EXPECT_STREQ(monthName(1), "January");
    EXPECT_STREQ(monthName(10), "October");
    EXPECT_EQ(monthName(11), nullptr);
    EXPECT_STREQ(monthName(12), "November");
    EXPECT_STREQ(monthName(13), "December");
    EXPECT_EQ(monthName(0), nullptr);
    EXPECT_EQ(monthName(14), nullptr);
}

TEST_F(CalendarTest, PlayersStartWithTheBankrollOfTheirMode) {
    player(2).stableCount = 4;
    player(2).stable[3].schedYear = 2010;
    // The mode must be set before the reset, which picks the bankroll from it: 35000 for an owner,
    // 1000 for race day.
    gameMode = MODE_OWNER;
    resetPlayersForNewGame(2);
    EXPECT_EQ(player(2).money, 35000);
    EXPECT_EQ(player(2).stableCount, 0);
    // Slot 3 lies beyond the new stable count of 0, so this shows that the reset clears the slots
    // themselves and not just the count.
    EXPECT_EQ(player(2).stable[3].schedYear, 2002);
    EXPECT_EQ(player(1).money, 0); // only the player named is reset

    gameMode = MODE_RACE_DAY;
    resetProfits();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(player(n).money, 1000);
    }
}

TEST_F(CalendarTest, ClearingBetsLeavesNoBetAndNoEntry) {
    for (int n = 1; n <= 4; ++n) {
        player(n).tickets.count = 2;
        player(n).tickets.tickets[0].amount = 200;
        player(n).stable[0].entry = 3;
    }
    clearBetsForNextRace();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(player(n).tickets.count, 0);
        // The ticket slot is checked as well as the count, so setting the count to 0 alone would
        // not pass.
        EXPECT_EQ(player(n).tickets.tickets[0].amount, 0);
        EXPECT_EQ(player(n).stable[0].entry, -1);
    }
}
} // namespace
