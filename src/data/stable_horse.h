// SPDX-License-Identifier: GPL-3.0-or-later
// What an owner's horse is worth on the track: its skill level, its entry fee, the running
// values it races with, and its place on the card of the race it is scheduled for.
#pragma once

#include "data/players.h"
#include "data/runners.h"

#include <cstdint>

// 1..10 from the mean of speed, acceleration and endurance (truncated): up to 15 is 1, then one
// level for every ten points, 96 and above is 10. The entry fee's measure.
int32_t skillLevel(const StableHorse& horse);
// The skill the stable screen shows: where the horse stands among the pool's horses on the
// scale its price was set by (a $15,000 horse wins as often as the pool's 25th percentile, a
// $25,000 one its median, $100,000 its 75th, $300,000 its 90th to 95th): one level for each
// tenth of the pool it beats, 1..10.
int32_t poolSkillLevel(const StableHorse& horse);

// What an owner pays when the horse joins a card: $500 a skill level.
constexpr int32_t EntryFeePerLevel = 500;
int32_t entryFee(const StableHorse& horse);
// What an owner who cannot pay it is told, under the title "Entry Fee", when the horse's card
// is drawn and when the "next race" heading is chosen without the money.
inline constexpr char EntryFeeText[] =
    "You are unable to pay the entry fee for this race. You can race your lower skill leveled "
    "horses in lower entry fee races, or you can sell any of your horses in order to get some "
    "money.";

// An entry fee an owner paid as a horse joined a card: who paid, for which horse and race, and
// how much. The betting screen tells the owner of it; a statement of the day can list them.
struct EntryFeePaid {
    int32_t player; // 1..4
    int32_t race;   // race number of the day
    int32_t day, month, year;
    int32_t fee;    // dollars
    int32_t runner; // the horse's runner number on that card, 1..10
    char horse[28];
};
constexpr int EntryFeesPerDay = 10 * PLAYER_COUNT_MAX; // one a player and race
// The fees paid on the current race day, in the order they were paid. Lives for the whole run
// (not saved); emptied when a fee of another day is paid. A card drawn again for the same race
// (a continued game) drops that race's fees first, then records what it takes.
extern EntryFeePaid entryFeesToday[EntryFeesPerDay];
extern int32_t entryFeesTodayCount;
// The fee player `number` paid for the current race on the current date, or nullptr.
const EntryFeePaid* entryFeeForCurrentRace(int number);
// No fee recorded, for start-up and test fixtures.
void resetEntryFees();

// A schedule counts only with a day, a month and a year.
bool isUnscheduled(const StableHorse& horse);
// True when the horse is scheduled for that race, or for the current race: day, month, year
// and race number.
bool scheduledFor(const StableHorse& horse, RaceKey race);
bool scheduledForCurrentRace(const StableHorse& horse);
// The owner's first horse scheduled for the current race, the one that may join its card (at
// most one a player); nullptr when there is none.
StableHorse* firstHorseForCurrentRace(Player& owner);

// The running value a stable value (speed, acceleration or endurance, 5 at $15,000 and 100 at
// $300,000 when bought) becomes on the track, on the scale of the pool's attributes: rising
// with the value, straight between the prices it is drawn through.
float stableRunningValue(float stableValue);
// What each of the three paces adds to its running value. The race draws a pace in whole
// numbers up to its whole part, so a horse would gain nothing until a value passed the next
// whole number and then a lump. The early and middle paces weigh most, so they lie half a
// point apart (the late pace between): one of them passes a whole number for every half a
// point, and the horse gains as its price rises.
extern const float StablePaceStagger[3];

// Fills a runner slot with the horse: its name and record, no pool file (fileNumber 0), and
// earlyPace from acceleration, midPace from speed, latePace from their mean (each with its
// stagger), stamina from endurance.
void stableHorseRunner(const StableHorse& horse, Runner& runner);

// Puts each owner's first horse scheduled for the current race on the card (at most one a
// player, players 1..playerCount, owner games only), in place of drawn pool horses from slot 10
// down, once its entry fee is paid; sets the horse's entry to its runner number. An owner who
// cannot pay is told ("Entry Fee") and the horse stays out. Called by the card builder once the
// field is drawn, for ordinary races only. Returns the number of horses entered.
int enterStableHorses();
