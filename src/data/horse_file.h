// SPDX-License-Identifier: GPL-3.0-or-later
// The pool horses' files horses/<n>.txt: reading one into a runner slot, writing the field back
// after a race, and renewing the whole pool after a stakes final.
#pragma once

#include "data/runners.h"

#include <cstdint>
#include <string>

// The number of horse files the game ships (assets/horses/1.txt .. 180.txt). Every draw, the
// stakes ranking and the regeneration run over exactly 1..HorsePoolSize.
constexpr int HorsePoolSize = 180;
constexpr int HorseNumberLimit = 200; // room in usedHorseNumbers
static_assert(HorsePoolSize >= 100 && HorsePoolSize <= HorseNumberLimit,
              "round 1 of the stakes needs 100 horses; usedHorseNumbers holds 200");

// One horse file as read: the name line's text before "~", the four attributes, the record.
struct HorseFile {
    char name[28];
    float earlyPace;
    float midPace;
    float latePace;
    float stamina;
    int32_t races;
    int32_t wins;
    int32_t places;
    int32_t shows;
};

// Lives for the whole run. One flag per horse number (index 0 unused): set for every horse
// loadRunner reads; the card builder clears 1..HorsePoolSize before each card.
extern int32_t usedHorseNumbers[HorseNumberLimit + 1];
// The purse of the running stakes round; 0 at start, set by loadRunner while a series runs.
extern int32_t stakesPurse;

// "horses\<n>.txt" in the game folder, or in the folder readPoolFrom names.
std::string horseFilePath(int horseNumber);

// Where the pool is read from: the game folder's horses/ (folder ""), or, when that cannot be
// made whole because the game folder cannot be written, the pristine pool with `readOnly` set:
// the game then plays with fresh horses and writes no horse file back. Set by the game
// folder's start-up (data/game_folder.h); reset to the game folder by resetHorseFiles.
void readPoolFrom(const std::string& folder, bool readOnly);

// What parseHorseFile had to put right, or found it cannot use.
enum HorseFileFlaw : unsigned {
    HorseNameCut = 1,        // a name of more than 23 characters, cut to 23
    HorseCountClamped = 2,   // a count outside 0..99,999,999, held to that range
    HorseNameUnreadable = 4, // no name, or one that is not printable text: not a horse
};

// Parses the bytes of a horse file: whole lines (CR LF or LF), the name is the text before the
// first "~" cut to 23 characters, numbers convert as strtod/strtol do and counts are held to
// 0..99,999,999, a missing line reads 0. `flaws` (optional) gets the HorseFileFlaw bits.
HorseFile parseHorseFile(const std::string& bytes, unsigned* flaws = nullptr);
// Reads horse n's file, logging a cut name or a clamped count; false when it cannot be opened
// or holds no readable name (the card then draws another horse, the stakes leave it out).
bool readHorseFile(int horseNumber, HorseFile& out);
// True when the last read of horse n opened its file and found no readable name in it: the
// reader has logged that, so the card draws another horse without the "File error" box that a
// file which will not open gets.
bool horseFileDamaged(int horseNumber);

// Raises paces below 1, a stamina below 1 and non-numbers to 1 (and cuts absurdly large
// values) so the race never divides by zero or takes a modulus of 0; logs each repair with
// the horse number. Returns true when something was repaired.
bool repairHorseAttributes(HorseFile& horse, int horseNumber);

// Reads horse n's file into a cleared runner slot, its attributes repaired, with its file
// number and the slot filled; false, leaving the slot untouched, when the file cannot be
// opened or holds no readable name. The card's plain draw and its stakes draw both read horses this
// way.
bool readRunnerFromFile(Runner& runner, int horseNumber);

// The bytes the game writes for a horse: name and "~", the attributes with one decimal, the
// four counts, CR LF between lines and after the last one only when `finalLineEnd`.
std::string formatHorseFile(const char* name, const float attributes[4], const int32_t counts[4],
                            bool finalLineEnd);

// Reads horse n into runner slot 0..9: clears the slot, fills name, attributes and record,
// sets fileNumber and filled, flags n in usedHorseNumbers and, during a stakes series, sets
// stakesPurse. Returns 0 (slot untouched) when the file cannot be opened or is not a horse's.
// Called by the card builder.
int loadRunner(int slot, int horseNumber);

// After a race: adds the race and the finishing place to every slot's record (a count at
// 99,999,999 stays there) and writes each
// slot that came from a file back to it. A file that cannot be written keeps its old content.
// Called by the end-of-race sequence after advanceRace.
void saveRunners();

// The regeneration's attribute step: a budget of 40 shared out, starting at a random attribute,
// as whole numbers of at least 5 (earlyPace, midPace, latePace, stamina).
void drawPoolAttributes(float attributes[4]);

// After a stakes final: forgets the field's file numbers and records, then gives every pool
// file new attributes, a new record and form, keeping its name line. Missing files stay
// missing. Called by the "OK" of the final's dialog.
void regenerateHorsePool();

// Clears usedHorseNumbers and stakesPurse and reads the game folder's pool again, for test
// fixtures.
void resetHorseFiles();
