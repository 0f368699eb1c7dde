// SPDX-License-Identifier: GPL-3.0-or-later
// The race calendar: numbering the races of a day and moving the date on. Its fields live in
// the settings block (settings.day, settings.raceNumber, ...).
#pragma once

#include <cstdint>

// A new calendar: 1 January 2002, a full post time ahead, race announcing on.
// Called when an owner game starts, when settings.stn is created, and when a race-day game
// starts without a readable settings file.
void newCalendar();

// After a race is settled: the next race, or race 1 of the next day after the last race,
// with one race day fewer before the stakes.
void advanceRace();

// Between stakes rounds: one race day fewer before the stakes, race 1, the next date.
void advanceDay();

// The frame loop's roll-over once raceNumber has passed racesPerDay: race 1 and the next
// date, leaving daysUntilStakes alone. The caller draws the new card.
void rollOverDay();

// The date one day on. Every month has 31 days; 11 is a month without a name between October
// and November (12), and December is 13.
void advanceDate();
// The same step for any date: the day after day/month/year.
void nextCalendarDay(int32_t& day, int32_t& month, int32_t& year);

// "January".."December" for months 1..10, 12, 13; nullptr for 11 and anything else.
const char* monthName(int month);

// Days in a calendar year: thirteen months of 31 days.
constexpr int32_t DaysPerYear = 13 * 31;
// A date as a count of days, so two dates subtract to the days between them.
int64_t calendarDayNumber(int32_t day, int32_t month, int32_t year);
