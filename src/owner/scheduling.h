// SPDX-License-Identifier: GPL-3.0-or-later
// Race scheduling of stable horses: the pop-up's commands, the one-day-in-advance rule and the
// training that follows a scheduled race.
#pragma once

#include "data/players.h"

#include <cstdint>

// Applies a command of the scheduling pop-up to the current player's selected horse (the
// "Horses Ridden By Owner" command to the player). A horse command with no horse selected, or
// with the selection beyond the player's stable, changes nothing. Returns false when the id is
// not one of the pop-up's commands. Called by the window procedure for every menu command that
// is not a game mode.
bool applyScheduleCommand(uint32_t commandId);

// The one-day-in-advance rule, after a day or month command: a horse scheduled for today is
// told "Missed Deadline" and moved to the next calendar day. Returns true when it moved.
bool checkDeadline(StableHorse& horse);

// A horse scheduled for a race of today whose card is already drawn (the current card, or the
// next one drawn ahead for the daily double) without it, or for a race already run: the owner
// is told ("Card Drawn") and the horse is scheduled for the first race it can still enter, the
// race after the last drawn or tomorrow's first. True when it moved. Called after every date
// or race command for player `number`'s horse.
bool refuseDrawnCard(int number, StableHorse& horse);

// The scheduling dialog's OK: player `number`'s horse set for race `race` on day `day` of month
// `month` at once, this year or, for a date already past, the next. Out of range (race beyond
// the day's races, day 1..31, month 1..13) it is refused with ScheduleRangeText and nothing
// changes; then the deadline and a card already drawn move it as the menu's commands do.
inline constexpr const char* ScheduleRangeText =
    "Type a race from 1 to 10, a day from 1 to 31 and a month from 1 to 13.";
bool scheduleHorse(int number, StableHorse& horse, int32_t race, int32_t day, int32_t month);

// The "Entry Fee" refusal of the "next race" heading for a player with no money: every one of
// the player's horses becomes unscheduled.
void unscheduleStable(Player& owner);

// After a race, once per player: the player's first stable horse scheduled for this race gets
// its record and its training, provided it ran (entry 1..10). Called by the results screen every
// frame; acts once per player per race.
void ownerRaceUpdate();

// Once a race is settled its date is past: every stable horse scheduled for it, whether it ran
// or was kept out, is left unscheduled (as "Unschedule" leaves it, the race number kept) until
// its owner sets a new date. Called by the results screen as it is left, before the calendar
// moves on.
void endSchedulesOfCurrentRace();

// Arms ownerRaceUpdate for the next race (the four per-player flags back to 1). Part of the
// per-race reset.
void armOwnerRaceUpdate();

// The flags armed, as at start-up (the first race of a run counts too), for test fixtures.
void resetScheduling();
