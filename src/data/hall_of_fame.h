// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame: every stakes champion with its year, owner and prices, the best days by
// profit and the leading owners by purses won, kept in hall.txt in the game folder. It outlives
// every game: a new game never clears it; only deleting the game folder does.
#pragma once

#include <cstdint>
#include <string>

constexpr int HallChampionsKept = 100; // newest first
constexpr int HallBestDaysKept = 10;   // by profit, best first
constexpr int HallOwnersKept = 40;     // by purses, best first
constexpr int HallNameSize = 28;

struct HallChampion {
    int32_t year, month, day;
    char horse[HallNameSize];
    char owner[HallNameSize]; // "" for a pool horse
    char odds[12];            // win odds at the off, "5/1"
    int32_t winPriceCents;    // what $2 to win returned, in cents
};
struct HallDay {
    int32_t year, month, day;
    char player[HallNameSize];
    int32_t profit; // bankroll at the day's end less its start
};
struct HallOwner {
    char name[HallNameSize];
    int32_t purses; // every purse share won, held to the money range
};
struct HallOfFame {
    int32_t championCount;
    HallChampion champions[HallChampionsKept];
    int32_t dayCount;
    HallDay days[HallBestDaysKept];
    int32_t ownerCount;
    HallOwner owners[HallOwnersKept];
};

// Lives for the whole run: read at start, written whenever it changes.
extern HallOfFame hallOfFame;

// The champion at the front; the oldest beyond HallChampionsKept drops off.
void addChampion(HallOfFame& hall, const HallChampion& champion);
// A day with a profit takes its place among the best, ties keeping the earlier first; false
// when it is not among them (or made no profit).
bool addBestDay(HallOfFame& hall, const HallDay& day);
// Adds a purse share to the owner of that name (a new owner when none), kept in order.
void addOwnerPurse(HallOfFame& hall, const char* name, int32_t purse);

// The moments that write it are the day's ledger's (betting/day_ledger.h).

// ---- hall.txt ----

inline constexpr const char* HallVersionLine = "stridemark hall of fame 1";
std::string hallFilePath();
std::string formatHallFile(const HallOfFame& hall);
// Only a whole file of this version with every value in range; otherwise false with `problem`.
// Any bytes are safe to give it.
bool parseHallFile(const std::string& bytes, HallOfFame& out, std::string& problem);
// Writes hallOfFame atomically; skipped when the folder cannot be written or the file was
// damaged and could not be kept aside. True when written.
bool saveHallFile();
// Reads hall.txt; none is an empty hall. A damaged file is kept as hall.txt.bad and the hall
// starts empty; the returned text (empty when all is well) is told to the player once. Called
// by the game folder's start-up.
std::string loadHallFile();

// An empty hall, for test fixtures.
void resetHallOfFame();
