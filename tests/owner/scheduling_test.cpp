// SPDX-License-Identifier: GPL-3.0-or-later
// Scheduling: what each command of the pop-up does when the window procedure receives it, the
// one-day-in-advance rule, and the record and training after a race.
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "owner/scheduling.h"
#include "owner/stable.h"
#include "platform/modal.h"
#include "platform/random.h"
#include "platform/window.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Sends the schedule menu's commands straight to the window procedure and checks what they change,
// then checks the record and training that a race gives a horse. The commands act on the current
// player's selected horse and compare its date with today's in `settings`. SetUp gives two players
// two horses each and selects the second row, so the other rows can show that nothing else was
// touched. The race tests place a horse in the current race, arm the update and then call it,
// since one arming is good for one update.
class Scheduling : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        gameMode = MODE_OWNER;
        settings.playerCount = 2;
        settings.day = 5;
        settings.month = 3;
        // The date has to be set before the purchases: a new horse takes its schedule year from
        // here, and untouched horses are later expected to show 2002.
        settings.year = 2002;
        settings.raceNumber = 4;
        for (int p = 1; p <= 2; ++p) {
            resetPlayersForNewGame(p);
            // Pays for both purchases at 30000 each. The reset must come first, as it sets the
            // player's money and empties the stable.
            player(p).money = 100000;
            buyStableHorse(player(p), "Alpha", 30000);
            buyStableHorse(player(p), "Bravo", 30000);
        }
        currentPlayer = 1;
        selectedHorse = 2;
    }
    // Rows count from 1 as selectedHorse does, while the array starts at 0. The defaults name the
    // horse that SetUp leaves selected.
    StableHorse& horse(int p = 1, int row = 2) { return player(p).stable[row - 1]; }
    // Writes the fields directly, so the deadline rule does not run and a test can set up a date
    // that a command would move. The specialty is left alone.
    void schedule(StableHorse& h, int day, int month, int year, int race) {
        h.schedDay = day;
        h.schedMonth = month;
        h.schedYear = year;
        h.schedRace = race;
    }
    // Calls the procedure itself and posts nothing, so the horse can be checked as soon as this
    // returns.
    static void command(uint32_t id) { mainWindowProc(MSG_COMMAND, id, 0); }
};

// Holds the fields the menu can change in a horse. Comparing them together also catches a command
// that alters a field it should leave alone.
struct Schedule {
    int32_t day, month, year, race, specialty;
};
bool operator==(const Schedule& a, const Schedule& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && a.race == b.race &&
           a.specialty == b.specialty;
}
// GoogleTest finds this by its name and argument type and uses it in failure messages, which would
// otherwise show the struct's raw bytes.
void PrintTo(const Schedule& s, std::ostream* os) {
    *os << s.day << "/" << s.month << "/" << s.year << " #" << s.race << " specialty "
        << s.specialty;
}
Schedule scheduleOf(const StableHorse& h) {
    return {h.schedDay, h.schedMonth, h.schedYear, h.schedRace, h.specialty};
}

struct CommandCase {
    uint32_t id;
    Schedule before, after;
};

// Today is 5 March 2002; none of these dates meets the deadline rule.
TEST_F(Scheduling, EachCommandChangesTheSelectedHorseAsItSays) {
    const Schedule start{10, 6, 2003, 2, 0};
    // Race, day and month ids end in the number they set: 105 sets race 5, 3310 day 10 and 111
    // January, but race 1 is 100. The last two months are stored one higher, 1111 as 12 and 1112
    // as 13. Unscheduling clears day and month and keeps year and race. The previous year stops at
    // the current one, 2002. The training ids store 2 for speed, 1 for acceleration and 4 for
    // endurance.
    const CommandCase cases[] = {
        {IDM_UNSCHEDULE, start, {0, 0, 2002, 2, 0}},
        {IDM_PREVIOUS_YEAR, start, {10, 6, 2002, 2, 0}},
        {IDM_PREVIOUS_YEAR, {10, 6, 2002, 2, 0}, {10, 6, 2002, 2, 0}},
        {IDM_NEXT_YEAR, start, {10, 6, 2004, 2, 0}},
        {100, start, {10, 6, 2003, 1, 0}},
        {105, start, {10, 6, 2003, 5, 0}},
        {1010, start, {10, 6, 2003, 10, 0}},
        {331, start, {1, 6, 2003, 2, 0}},
        {339, start, {9, 6, 2003, 2, 0}},
        {3310, start, {10, 6, 2003, 2, 0}},
        {3331, start, {31, 6, 2003, 2, 0}},
        {111, start, {10, 1, 2003, 2, 0}},
        {1110, start, {10, 10, 2003, 2, 0}},
        {1111, start, {10, 12, 2003, 2, 0}},
        {1112, start, {10, 13, 2003, 2, 0}},
        {2251, start, {10, 6, 2003, 2, 2}},
        {2252, start, {10, 6, 2003, 2, 1}},
        {2253, start, {10, 6, 2003, 2, 4}},
    };
    for (const CommandCase& c : cases) {
        StableHorse& h = horse();
        // The whole starting state is written again for each case, so no case depends on what the
        // one before it left.
        schedule(h, c.before.day, c.before.month, c.before.year, c.before.race);
        h.specialty = c.before.specialty;
        command(c.id);
        EXPECT_EQ(scheduleOf(h), c.after) << "command " << c.id;
        // Neither the same player's other horse nor the other player's horse in the same row may
        // change from its state at purchase.
        EXPECT_EQ(scheduleOf(horse(1, 1)), (Schedule{0, 0, 2002, 0, 0})) << "command " << c.id;
        EXPECT_EQ(scheduleOf(horse(2, 2)), (Schedule{0, 0, 2002, 0, 0})) << "command " << c.id;
    }
    EXPECT_TRUE(messages.empty());
}

// The fault seen: a horse moved to the next race of today did not run, held no entry and paid
// no fee, because that card had been drawn ahead already. Now the owner is told, and the horse
// goes to the first race it can still enter. Race 4's card is up and race 5's drawn ahead.
TEST_F(Scheduling, ARaceWhoseCardIsDrawnSendsTheHorseToTheFirstItCanEnter) {
    std::vector<std::string> told;
    setModalResponder([&told](const ModalRequest& request) {
        told.push_back(request.name + ": " + request.text);
        return ModalAnswer{};
    });
    settings.racesPerDay = 10;
    settings.cardRace = 4;
    cardAhead = CardAhead{};
    cardAhead.present = 1;
    cardAhead.race = {5, 5, 3, 2002};
    const struct {
        int32_t race;      // the race chosen, today
        int32_t aheadRace; // the race drawn ahead (0: none)
        Schedule after;
        bool told;
    } cases[] = {
        {5, 5, {5, 3, 2002, 6, 0}, true},  // the card drawn ahead
        {4, 5, {5, 3, 2002, 6, 0}, true},  // the current card
        {2, 5, {5, 3, 2002, 6, 0}, true},  // a race already run
        {6, 5, {5, 3, 2002, 6, 0}, false}, // not drawn yet: it stands
        {10, 0, {6, 3, 2002, 1, 0}, true}, // the day's last, drawn: tomorrow's first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race));
        told.clear();
        settings.raceNumber = c.aheadRace ? 4 : 10;
        settings.cardRace = settings.raceNumber;
        cardAhead.present = c.aheadRace ? 1 : 0;
        schedule(horse(), 5, 3, 2002, 1);
        command(IDM_RACE[c.race]);
        EXPECT_EQ(scheduleOf(horse()), c.after);
        ASSERT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(told[0].find("Card Drawn: Race " + std::to_string(c.race) +
                                   "'s card is already drawn"),
                      std::string::npos)
                << told[0];
            EXPECT_NE(told[0].find(c.after.race == 1 ? "race 1 tomorrow" : "race 6"),
                      std::string::npos)
                << told[0];
        }
    }
}

// The fault seen: three sub-menus, and "Unscheduled" until all three were set. The dialog sets
// the race, the day and the month at once, opens on the schedule as it stands, and refuses
// what no race can be with the rule, the dialog staying open for the next try.
TEST_F(Scheduling, OneDialogSetsRaceDayAndMonthTogether) {
    settings.racesPerDay = 10;
    std::vector<std::string> told;
    std::vector<std::string> opened;
    const struct {
        const char* race;
        const char* day;
        const char* month;
        bool refused;
    } tries[] = {{"11", "9", "3", true},
                 {"3", "0", "3", true},
                 {"3", "9", "14", true},
                 {"x", "9", "3", true},
                 {"3", "9", "3", false}};
    size_t next = 0;
    setModalResponder([&](const ModalRequest& request) {
        ModalAnswer answer;
        if (request.kind != ModalKind::Dialog) {
            told.push_back(request.name + ": " + request.text);
            return answer;
        }
        opened.push_back(request.name);
        for (; next < std::size(tries); ++next) {
            answer.actions.push_back({ModalAction::SetText, IDC_SCHED_RACE, tries[next].race});
            answer.actions.push_back({ModalAction::SetText, IDC_SCHED_DAY, tries[next].day});
            answer.actions.push_back({ModalAction::SetText, IDC_SCHED_MONTH, tries[next].month});
            answer.actions.push_back({ModalAction::Press, IDC_SCHED_OK, ""});
        }
        return answer;
    });
    ASSERT_TRUE(isUnscheduled(horse()));
    command(IDM_SCHEDULE_DIALOG);
    EXPECT_EQ(opened, std::vector<std::string>{"SCHEDULE_DIALOG"});
    EXPECT_EQ(told, std::vector<std::string>(4, std::string("Schedule: ") + ScheduleRangeText));
    EXPECT_EQ(scheduleOf(horse()), (Schedule{9, 3, 2002, 3, 0}));
    // A date before today is next year's; today itself is the deadline's.
    told.clear();
    next = 0;
    setModalResponder([&](const ModalRequest& request) {
        ModalAnswer answer;
        if (request.kind == ModalKind::Dialog) {
            answer.actions = {{ModalAction::SetText, IDC_SCHED_RACE, "2"},
                              {ModalAction::SetText, IDC_SCHED_DAY, "1"},
                              {ModalAction::SetText, IDC_SCHED_MONTH, "2"},
                              {ModalAction::Press, IDC_SCHED_OK, ""}};
        }
        return answer;
    });
    command(IDM_SCHEDULE_DIALOG);
    EXPECT_EQ(scheduleOf(horse()), (Schedule{1, 2, 2003, 2, 0}));
}

TEST_F(Scheduling, TheListShowsUnscheduledNovemberAndDecember) {
    StableHorse& h = horse();
    schedule(h, 4, 3, 2002, 7);
    command(IDM_UNSCHEDULE);
    EXPECT_EQ(h.schedRace, 7);
    EXPECT_EQ(nextRaceLabel(h), "Unscheduled");
    // Unscheduling cleared the day and month, so the date is restored before the month commands
    // are tried; each of those replaces the month alone.
    schedule(h, 4, 3, 2002, 7);
    command(1111);
    EXPECT_EQ(nextRaceLabel(h), "November 4, 2002(#7)");
    command(1112);
    EXPECT_EQ(nextRaceLabel(h), "December 4, 2002(#7)");
    command(1110);
    EXPECT_EQ(nextRaceLabel(h), "October 4, 2002(#7)");
}

TEST_F(Scheduling, WithNoHorseSelectedTheHorseCommandsChangeNothing) {
    for (int selection : {0, 3, 11}) { // none, an empty row, beyond the stable
        selectedHorse = selection;
        Player before[PLAYER_COUNT_MAX];
        // Comparing the bytes of the whole array catches a write to any field of any player, also
        // past the rows in use.
        std::memcpy(before, players, sizeof players);
        for (uint32_t id :
             {9999u, 1100u, 1101u, 100u, 1010u, 331u, 3331u, 111u, 1112u, 2251u, 2252u, 2253u}) {
            command(id);
        }
        EXPECT_EQ(std::memcmp(before, players, sizeof players), 0) << "selection " << selection;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Scheduling, RiddenByOwnerFlipsTheCurrentPlayersOption) {
    selectedHorse = 0; // a player's option: no horse needed
    // Player 2 is made current so that a command which always changed player 1 would fail here.
    currentPlayer = 2;
    command(IDM_RIDDEN_BY_OWNER);
    EXPECT_EQ(player(2).ridesOwnHorses, 1);
    EXPECT_EQ(player(1).ridesOwnHorses, 0);
    command(IDM_RIDDEN_BY_OWNER);
    EXPECT_EQ(player(2).ridesOwnHorses, 0);
}

// In `before` the day or the month is still 0, and the command fills it in. The date is thus
// complete only after the command, which is when the rule is applied. `missed` tells whether the
// message is expected.
struct DeadlineCase {
    const char* what;
    int today[3];      // day, month, year
    Schedule before;   // specialty unused
    uint32_t command;  // a day or month command
    Schedule expected; // specialty unused
    bool missed;
};

class Deadline : public Scheduling, public ::testing::WithParamInterface<DeadlineCase> {};

// Every player's horse moves to the next calendar day: the day after the 31st is the 1st of the
// next month, and after 31 December (13) comes 1 January of the next year.
TEST_P(Deadline, MovesAHorseScheduledForTodayToTheNextDay) {
    const DeadlineCase& c = GetParam();
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        // Both players run within one SetUp, so the first player's message must be removed before
        // the second player's turn.
        messages.clear();
        currentPlayer = p;
        settings.day = c.today[0];
        settings.month = c.today[1];
        settings.year = c.today[2];
        StableHorse& h = horse(p);
        schedule(h, c.before.day, c.before.month, c.before.year, c.before.race);
        command(c.command);
        EXPECT_EQ(scheduleOf(h), c.expected);
        if (c.missed) {
            EXPECT_EQ(messages, std::vector<std::string>{
                                    "Missed Deadline: You must schedule your horse's race at "
                                    "least one day in advance."});
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

// Day and month are compared with today, not the year: 5 March 2004 counts as today and becomes 6
// March 2002. In the first case 335 completes 5 March, so the horse moves to the 6th and the
// message appears. On 31 December, stored as month 13, command 1112 completes today's date and the
// result is 1 January 2003. Dates that differ from today, earlier or later, stay as chosen with no
// message.
INSTANTIATE_TEST_SUITE_P(
    Days, Deadline,
    ::testing::Values(
        DeadlineCase{
            "day of today", {5, 3, 2002}, {0, 3, 2002, 3, 0}, 335, {6, 3, 2002, 3, 0}, true},
        DeadlineCase{
            "month of today", {5, 3, 2002}, {5, 0, 2002, 3, 0}, 113, {6, 3, 2002, 3, 0}, true},
        DeadlineCase{
            "year not compared", {5, 3, 2002}, {0, 3, 2004, 1, 0}, 335, {6, 3, 2002, 1, 0}, true},
        DeadlineCase{
            "end of October", {31, 10, 2002}, {0, 10, 2002, 2, 0}, 3331, {1, 11, 2002, 2, 0}, true},
        DeadlineCase{
            "end of the year", {31, 13, 2002}, {31, 0, 2002, 9, 0}, 1112, {1, 1, 2003, 9, 0}, true},
        DeadlineCase{"tomorrow", {5, 3, 2002}, {0, 3, 2002, 3, 0}, 336, {6, 3, 2002, 3, 0}, false},
        DeadlineCase{
            "yesterday", {5, 3, 2002}, {0, 3, 2002, 3, 0}, 334, {4, 3, 2002, 3, 0}, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            // Test names may hold only letters, digits and underscores, so "day of today" becomes
            // "day_of_today". The cast is needed because isalnum is undefined for negative char
            // values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

class RaceUpdate : public Scheduling {
  protected:
    // Player 1's second horse ran in the current race as runner 4 and finished `place`.
    StableHorse& ran(int place, int32_t specialty) {
        StableHorse& h = horse();
        // Matches the day and race number in SetUp, which makes this the horse of the current
        // race.
        schedule(h, 5, 3, 2002, 4);
        h.specialty = specialty;
        // An entry counts from 1 and the runners from 0, so entry 4 is runners[3].
        h.entry = 4;
        runners[3].place = place;
        return h;
    }
};

TEST_F(RaceUpdate, TheRecordCountsThePlaceOnceARace) {
    struct Row {
        int place;
        int32_t wins, places, shows;
    };
    for (Row row :
         {Row{1, 1, 0, 0}, Row{2, 0, 1, 0}, Row{3, 0, 0, 1}, Row{4, 0, 0, 0}, Row{10, 0, 0, 0}}) {
        StableHorse& h = ran(row.place, 0);
        // The same horse serves all five rows, so its counters start again from 0 each time.
        h.wins = h.places = h.shows = h.races = 0;
        armOwnerRaceUpdate();
        ownerRaceUpdate();
        ownerRaceUpdate(); // every frame of the results screen calls it; it acts once
        EXPECT_EQ(h.wins, row.wins) << "place " << row.place;
        EXPECT_EQ(h.places, row.places) << "place " << row.place;
        EXPECT_EQ(h.shows, row.shows) << "place " << row.place;
        EXPECT_EQ(h.races, 1) << "place " << row.place;
    }
    EXPECT_EQ(horse(1, 1).races, 0); // the first horse was not scheduled for this race
}

// The specialty gains 0..3 (plus the general point when it has none); the others one point
// each, all together, half of the time.
TEST_F(RaceUpdate, TrainingGainsFollowTheSpecialty) {
    for (int32_t specialty : {0, 1, 2, 4}) {
        SCOPED_TRACE("specialty " + std::to_string(specialty));
        // Counts how often each gain from 0 to 3 came up for the specialty.
        std::vector<int> seenGain(5, 0);
        int generalPoints = 0;
        const int trials = 400;
        for (int t = 0; t < trials; ++t) {
            StableHorse& h = ran(2, specialty);
            // Back to 10 for each trial, so the gain is simply the value minus 10 and does not
            // build up over the trials.
            h.speed = h.acceleration = 10;
            h.endurance = 10.0f;
            armOwnerRaceUpdate();
            ownerRaceUpdate();
            const int gains[3] = {h.speed - 10, h.acceleration - 10,
                                  static_cast<int>(h.endurance) - 10};
            // Turns the specialty code into an index in `gains`: 2 is speed at 0, 1 is
            // acceleration at 1, 4 is endurance at 2. Code 0 gives -1, which matches no index, so
            // all three attributes are then checked as general ones.
            const int own = specialty == 2 ? 0 : specialty == 1 ? 1 : specialty == 4 ? 2 : -1;
            int general = -1;
            for (int a = 0; a < 3; ++a) {
                if (a == own) {
                    ASSERT_GE(gains[a], 0);
                    ASSERT_LE(gains[a], 3);
                    ++seenGain[gains[a]];
                } else {
                    ASSERT_TRUE(gains[a] == 0 || gains[a] == 1);
                    // -1 means no general attribute has been seen yet. The first one sets the
                    // value and the others must equal it, so a trial in which only one of them
                    // gained a point fails.
                    ASSERT_TRUE(general == -1 || general == gains[a]) << "all or none";
                    general = gains[a];
                }
            }
            generalPoints += general;
        }
        if (specialty != 0) {
            for (int g = 0; g <= 3; ++g) {
                // Four equally likely gains would each come up about 100 times in 400 trials, so a
                // bound of 50 leaves wide room for chance.
                EXPECT_GT(seenGain[g], 50) << "gain " << g;
            }
        }
        // Half of 400 trials is 200, with 50 allowed either way. For an even chance the standard
        // deviation is 10, so a correct update practically never falls outside.
        EXPECT_NEAR(generalPoints, trials / 2, trials / 8);
    }
}

TEST_F(RaceUpdate, AHorseThatDidNotRunKeepsItsRecordAndTraining) {
    StableHorse& h = ran(1, 2);
    h.entry = -1; // kept out of the race: no fee paid, or a stakes day
    // Copied after the entry is set to -1, so any difference comes from the update. The runner in
    // slot 4 has place 1, yet no win may be counted for this horse.
    const StableHorse before = h;
    armOwnerRaceUpdate();
    ownerRaceUpdate();
    EXPECT_EQ(std::memcmp(&before, &h, sizeof h), 0);
}

TEST_F(RaceUpdate, OnlyTheFirstScheduledHorseOfEachPlayerIsUpdated) {
    for (int p = 1; p <= 2; ++p) {
        for (int row = 1; row <= 2; ++row) {
            StableHorse& h = horse(p, row);
            schedule(h, 5, 3, 2002, 4);
            // Player 1's first horse gets entry 10 and player 2's gets 9, matching the two runners
            // below. The second horses have the same date and a valid entry, so only the stop at
            // each player's first match keeps them from being counted.
            h.entry = row == 1 ? 10 - p + 1 : 3;
        }
    }
    runners[9].place = 1;
    runners[8].place = 2;
    armOwnerRaceUpdate();
    ownerRaceUpdate();
    EXPECT_EQ(horse(1, 1).wins, 1);
    EXPECT_EQ(horse(2, 1).places, 1);
    EXPECT_EQ(horse(1, 2).races, 0);
    EXPECT_EQ(horse(2, 2).races, 0);
}
} // namespace
