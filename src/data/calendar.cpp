// SPDX-License-Identifier: GPL-3.0-or-later
// The race calendar: numbering the races of a day and moving the date on.
#include "data/calendar.h"

#include "data/horse_value.h"
#include "data/settings_block.h"

// Keeps the race number, the date and the countdown to the stakes, all in the shared settings
// block. A settled race moves the race number on, and the end of a day goes through advanceDate,
// which charges the horses' keep before the date changes. Stepping, day counting and month names
// share one calendar of thirteen 31-day months.
void newCalendar() {
    settings.day = 1;
    settings.month = 1;
    settings.year = 2002;
    settings.postMinutes = settings.postTimeLength;
    settings.postSeconds = 0.0f;
    settings.announcerOn = 1;
}

void nextCalendarDay(int32_t& day, int32_t& month, int32_t& year) {
    if (day < 31) {
        ++day;
        return;
    }
    day = 1;
    // Month 13 is the last: 31/13/2002 is followed by 1/1/2003.
    if (month < 13) {
        ++month;
    } else {
        month = 1;
        ++year;
    }
}

void advanceDate() {
    // The day just ended is paid for: every owned horse's keep.
    chargeKeepCosts();
    nextCalendarDay(settings.day, settings.month, settings.year);
}

void advanceRace() {
    if (settings.raceNumber < settings.racesPerDay) {
        ++settings.raceNumber;
        return;
    }
    settings.raceNumber = 1;
    // The countdown stops at zero.
    if (settings.daysUntilStakes > 0) {
        --settings.daysUntilStakes;
    }
    advanceDate();
}

void advanceDay() {
    if (settings.daysUntilStakes > 0) {
        --settings.daysUntilStakes;
    }
    settings.raceNumber = 1;
    advanceDate();
}

void rollOverDay() {
    settings.raceNumber = 1;
    advanceDate();
}

int64_t calendarDayNumber(int32_t day, int32_t month, int32_t year) {
    // Gives consecutive numbers across a month's end: 31/1/2002 is 806836 and 1/2/2002 is 806837.
    return (static_cast<int64_t>(year) * 13 + (month - 1)) * 31 + (day - 1);
}

const char* monthName(int month) {
    static const char* const names[] = {nullptr,   "January", "February", "March",   "April",
                                        "May",     "June",    "July",     "August",  "September",
                                        "October", nullptr,   "November", "December"};
    if (month < 1 || month > 13) {
        return nullptr;
    }
    return names[month];
}
