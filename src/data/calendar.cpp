// The race calendar: numbering the races of a day and moving the date on.
#include "data/calendar.h"

#include "data/settings_block.h"

void newCalendar() {
    settings.day = 1;
    settings.month = 1;
    settings.year = 2002;
    settings.postMinutes = settings.postTimeLength;
    settings.postSeconds = 0.0f;
    settings.announcerOn = 1;
}

void advanceDate() {
    if (settings.day < 31) {
        ++settings.day;
        return;
    }
    settings.day = 1;
    if (settings.month < 13) {
        ++settings.month;
    } else {
        settings.month = 1;
        ++settings.year;
    }
}

void advanceRace() {
    if (settings.raceNumber < settings.racesPerDay) {
        ++settings.raceNumber;
        return;
    }
    settings.raceNumber = 1;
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

const char* monthName(int month) {
    static const char* const names[] = {nullptr,   "January", "February", "March",   "April",
                                        "May",     "June",    "July",     "August",  "September",
                                        "October", nullptr,   "November", "December"};
    if (month < 1 || month > 13) {
        return nullptr;
    }
    return names[month];
}
