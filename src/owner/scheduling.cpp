// SPDX-License-Identifier: GPL-3.0-or-later
// Race scheduling of stable horses: the pop-up's choices, the deadline and the training.
#include "owner/scheduling.h"

#include "data/calendar.h"
#include "data/horse_value.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "owner/stable.h"
#include "platform/problem.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// One per player: 1 until the player's horse of the current race has been updated. Armed by
// the per-race reset; armed at start-up too, so the first race of a run counts.
int32_t updateDue[PLAYER_COUNT_MAX] = {1, 1, 1, 1};

// The record and training of a horse that has just run as runner number `entry`.
void updateAfterRace(StableHorse& horse) {
    const int32_t place = runners[horse.entry - 1].place;
    if (place == 1) {
        ++horse.wins;
    } else if (place == 2) {
        ++horse.places;
    } else if (place == 3) {
        ++horse.shows;
    }
    ++horse.races;
    // Training: up to three points in the horse's specialty, and at even odds one point in each
    // of the others (all three when it has none), never past the best horse money can buy.
    const int32_t speed = horse.speed;
    const int32_t acceleration = horse.acceleration;
    const float endurance = horse.endurance;
    const int32_t gain = gameRand() % 4;
    if (horse.specialty == 2) {
        horse.speed += gain;
    } else if (horse.specialty == 1) {
        horse.acceleration += gain;
    } else if (horse.specialty == 4) {
        horse.endurance += static_cast<float>(gain);
    }
    if (gameRand() % 2 == 1) {
        if (horse.specialty != 2) {
            ++horse.speed;
        }
        if (horse.specialty != 1) {
            ++horse.acceleration;
        }
        if (horse.specialty != 4) {
            horse.endurance += 1.0f;
        }
    }
    horse.speed = std::max(speed, std::min(horse.speed, TrainingCeiling));
    horse.acceleration = std::max(acceleration, std::min(horse.acceleration, TrainingCeiling));
    horse.endurance =
        std::max(endurance, std::min(horse.endurance, static_cast<float>(TrainingCeiling)));
}
// The last race of today whose card is drawn: the current one once its card is up, the next
// one once it is drawn ahead for the daily double; 0 when none is.
int32_t lastDrawnRaceToday() {
    int32_t last = settings.cardRace == settings.raceNumber ? settings.raceNumber : 0;
    if (cardAhead.present && cardAhead.race.day == settings.day &&
        cardAhead.race.month == settings.month && cardAhead.race.year == settings.year) {
        last = cardAhead.race.race;
    }
    return last;
}

bool onCardAhead(int number, const StableHorse& horse) {
    return cardAhead.present && cardAhead.entry[number - 1] != 0 &&
           std::strncmp(cardAhead.entryName[number - 1], horse.name,
                        sizeof cardAhead.entryName[number - 1]) == 0;
}
} // namespace

bool refuseDrawnCard(int number, StableHorse& horse) {
    if (isUnscheduled(horse) || horse.schedDay != settings.day ||
        horse.schedMonth != settings.month || horse.schedYear != settings.year) {
        return false;
    }
    const int32_t last = lastDrawnRaceToday();
    if (horse.schedRace > last || (horse.schedRace == settings.raceNumber && horse.entry >= 1) ||
        (horse.schedRace == last && last != settings.raceNumber && onCardAhead(number, horse))) {
        return false;
    }
    // A race run already or drawn without it: the first race it can still enter.
    const int32_t first = std::max(last, settings.raceNumber) + 1;
    const int32_t drawn = horse.schedRace;
    char text[200];
    if (first <= settings.racesPerDay) {
        horse.schedRace = first;
        std::snprintf(text, sizeof text,
                      "Race %i's card is already drawn. %.27s is scheduled for race %i, the "
                      "first race it can still enter.",
                      drawn, horse.name, first);
    } else {
        nextCalendarDay(horse.schedDay, horse.schedMonth, horse.schedYear);
        horse.schedRace = 1;
        std::snprintf(text, sizeof text,
                      "Race %i's card is already drawn. %.27s is scheduled for race 1 tomorrow, "
                      "the first race it can still enter.",
                      drawn, horse.name);
    }
    reportProblem("Card Drawn", text);
    return true;
}

bool scheduleHorse(int number, StableHorse& horse, int32_t race, int32_t day, int32_t month) {
    if (race < 1 || race > std::min<int32_t>(settings.racesPerDay, 10) || day < 1 || day > 31 ||
        month < 1 || month > 13) {
        return false;
    }
    horse.schedRace = race;
    horse.schedDay = day;
    horse.schedMonth = month;
    horse.schedYear = settings.year;
    // A day already past this year is next year's.
    if (calendarDayNumber(day, month, settings.year) <
        calendarDayNumber(settings.day, settings.month, settings.year)) {
        ++horse.schedYear;
    }
    checkDeadline(horse);
    refuseDrawnCard(number, horse);
    return true;
}

void applyScheduleChoice(const ScheduleChoice& choice) {
    using Kind = ScheduleChoice::Kind;
    if (choice.kind == Kind::RiddenByOwner) {
        if (currentPlayer >= 1 && currentPlayer <= PLAYER_COUNT_MAX) {
            Player& owner = player(currentPlayer);
            owner.ridesOwnHorses = owner.ridesOwnHorses ? 0 : 1;
        }
        return;
    }
    StableHorse* horse = choice.kind == Kind::None ? nullptr : selectedStableHorse();
    if (!horse) {
        return;
    }
    switch (choice.kind) {
    case Kind::Race:
        horse->schedRace = choice.value;
        break;
    case Kind::Day:
        horse->schedDay = choice.value;
        checkDeadline(*horse);
        break;
    case Kind::Month:
        horse->schedMonth = choice.value;
        checkDeadline(*horse);
        break;
    case Kind::Specialty:
        horse->specialty = choice.value;
        break;
    case Kind::Unschedule:
        horse->schedYear = settings.year;
        horse->schedDay = 0;
        horse->schedMonth = 0;
        break;
    case Kind::PreviousYear:
        if (horse->schedYear > settings.year) {
            --horse->schedYear;
        }
        break;
    case Kind::NextYear:
        if (horse->schedYear < INT32_MAX) {
            ++horse->schedYear;
        }
        break;
    default:
        break;
    }
    if (choice.kind == Kind::Race || choice.kind == Kind::Day || choice.kind == Kind::Month ||
        choice.kind == Kind::PreviousYear || choice.kind == Kind::NextYear) {
        refuseDrawnCard(currentPlayer, *horse);
    }
}

bool checkDeadline(StableHorse& horse) {
    // The year is not compared: today's day and month in any year count as today.
    if (horse.schedMonth != settings.month || horse.schedDay != settings.day) {
        return false;
    }
    reportProblem("Missed Deadline", "You must schedule your horse's race at least one day in "
                                     "advance.");
    // Every owner's horse goes to the first day it can still be entered for: tomorrow, with the
    // calendar's own month and year roll-over.
    int32_t day = settings.day;
    int32_t month = settings.month;
    int32_t year = settings.year;
    nextCalendarDay(day, month, year);
    horse.schedDay = day;
    horse.schedMonth = month;
    horse.schedYear = year;
    return true;
}

void unscheduleStable(Player& owner) {
    for (StableHorse& horse : owner.stable) {
        horse.schedDay = 0;
    }
}

void ownerRaceUpdate() {
    for (int p = 1; p <= PLAYER_COUNT_MAX; ++p) {
        if (!updateDue[p - 1]) {
            continue;
        }
        StableHorse* horse = firstHorseForCurrentRace(player(p));
        if (!horse) {
            continue;
        }
        // Only a horse that ran gets a race and its training: one kept out (no money for its
        // fee, a stakes day, or a schedule set after the card was drawn) trains nothing.
        if (horse->entry >= 1 && horse->entry <= RUNNER_COUNT) {
            chargeTraining(p, *horse);
            updateAfterRace(*horse);
        }
        updateDue[p - 1] = 0;
    }
}

void endSchedulesOfCurrentRace() {
    for (Player& owner : players) {
        const int owned = owner.stableCount < STABLE_SIZE ? owner.stableCount : STABLE_SIZE;
        for (int k = 0; k < owned; ++k) {
            StableHorse& horse = owner.stable[k];
            if (scheduledForCurrentRace(horse)) {
                horse.schedYear = settings.year;
                horse.schedDay = 0;
                horse.schedMonth = 0;
            }
        }
    }
}

void armOwnerRaceUpdate() {
    for (int32_t& due : updateDue) {
        due = 1;
    }
}

void resetScheduling() {
    armOwnerRaceUpdate();
}
