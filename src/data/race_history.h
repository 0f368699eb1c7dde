// SPDX-License-Identifier: GPL-3.0-or-later
// Every horse's last runs: the lines of its past performances, kept for the pool horses in
// history.txt beside the pool and for the stable horses in game.sav, and the race notes the
// race screen takes from the engine's state so that the results can write them.
#pragma once

#include "data/horse_file.h"
#include "data/players.h"
#include "data/runners.h"

#include <cstdint>
#include <string>

// Runs kept a horse; an older one drops off as a new one comes in.
constexpr int HistoryRuns = 10;
// The longest odds text kept ("12/5", "3 - 1" is never stored: the list form is).
constexpr int HistoryOddsSize = 12;

// One run of one horse.
struct RunLine {
    int32_t day;
    int32_t month;
    int32_t year;
    int32_t race; // race number of the day
    int32_t fieldSize;
    int32_t saddle;   // 1..10
    int32_t place;    // 1..fieldSize, as settled
    int32_t deadHeat; // 1 when it crossed level with another runner and lots settled the place
    char odds[HistoryOddsSize]; // win odds at the off in the mode played, "5/1"
    int32_t marginTenths;       // beaten margin in tenths of a length (0 for the winner)
    int32_t earlyPlace;         // place at the end of the early phase, 1..fieldSize
};

// Newest first: runs[0] is the latest.
struct HorseHistory {
    int32_t count; // 0..HistoryRuns
    RunLine runs[HistoryRuns];
};

// Both live for the whole run. The pool's histories by horse number (index 0 unused) are read
// from history.txt at start and written after every race; the stable histories follow the
// stable slots and are saved with the players in game.sav.
extern HorseHistory poolHistories[HorseNumberLimit + 1];
extern HorseHistory stableHistories[PLAYER_COUNT_MAX][STABLE_SIZE];

// Puts a run at the front, dropping the oldest beyond HistoryRuns.
void addRun(HorseHistory& history, const RunLine& run);

// The running-style hint of an early place in a field: "led", "mid-field", "came from behind".
const char* runningStyle(int32_t earlyPlace, int32_t fieldSize);

// Places of the last runs, oldest first, for the form picture; returns how many.
int formPlaces(const HorseHistory& history, int32_t places[HistoryRuns]);

// The columns of one line of the form panel: date, race, place of field (dead heats marked),
// saddle number, odds, beaten margin ("won" for a clear winner), running style:
// "Mar 14 2002", "R3", "2nd/10 dh", "#4", "5/1", "1.3 L", "led".
constexpr int RunLineColumns = 7;
struct RunLineCells {
    std::string cell[RunLineColumns];
};
RunLineCells runLineCells(const RunLine& run);
// The same as one line of text, the cells two spaces apart.
std::string runLineText(const RunLine& run);

// ---- The race notes: what the engine's state said, read by the race screen ----

// Filled during a race on the screen (or its skip) from outside the engine's step; the results
// turn them into run lines. Live for one race: cleared when the gate opens.
struct RaceNotes {
    int32_t earlyPlace[RUNNER_COUNT];         // place when the early phase ended, 0 until then
    int32_t marginTenths[RUNNER_COUNT];       // gap to the winner when the winner reached the post
    int32_t engineOrder[RUNNER_COUNT];        // places as the race ended, before lots break ties
    char odds[RUNNER_COUNT][HistoryOddsSize]; // win odds at the off
    int32_t fieldSize;
    bool earlyTaken;
    bool marginsTaken;
    bool ended;
};
extern RaceNotes raceNotes;

// Called once the gate opens with the odds the field went off at.
void beginRaceNotes(const char odds[RUNNER_COUNT][HistoryOddsSize], int32_t fieldSize);
// Called after each step with the phase, the places and the positions as the step left them;
// takes the early places on the step the middle phase begins and the margins on the step the
// first runner's nose reaches the post (finishX + 12), each once. Cheap: a compare or two
// until a moment comes.
void noteRaceStep(int32_t racePhase, const Runner field[RUNNER_COUNT], const float x[RUNNER_COUNT],
                  float finishX);
// Called when the race ends, with the engine's places.
void endRaceNotes(const Runner field[RUNNER_COUNT]);

// The run line of slot `slot` of the field as settled (runners' places), dated by the
// calendar. False for an empty slot or a race without notes.
bool runLineOf(int slot, const Runner field[RUNNER_COUNT], RunLine& out);

// After the race: every pool runner's run added to its history and history.txt written; each
// stable horse entered (entry = slot + 1) gets its run in stableHistories. Called by the end of
// the results, after the places are settled and before the card changes.
void recordRaceHistories();

// ---- The form panel's subject ----

// Whose form the panel shows. Set by a screen's row (the card's right click, the stable's "Form"
// button), cleared when the panel closes; lives until then.
struct FormSubject {
    enum Kind : int32_t { None, Pool, Stable } kind;
    int32_t horseNumber; // Pool: 1..HorsePoolSize
    int32_t player;      // Stable: 0..PLAYER_COUNT_MAX - 1
    int32_t slot;        // Stable: 0..STABLE_SIZE - 1
    int32_t saddle;      // 1..10 when it is on the card, 0 otherwise
};
extern FormSubject formSubject;

// The subject for runner slot `slot` of the card: its pool horse, or the stable horse entered
// there. False (subject unchanged) for an empty slot or a horse of neither.
bool formSubjectOfRunner(int slot, FormSubject& out);
// The history and record of a subject; nullptr when it names nothing.
const HorseHistory* formHistory(const FormSubject& subject);

// ---- history.txt ----

inline constexpr const char* HistoryVersionLine = "stridemark race history 1";

// "history.txt" in the game folder, beside horses/.
std::string historyFilePath();

// The file's bytes for the pool's histories, and the histories read back. parseHistoryFile
// accepts only a whole file of this version with every value in range; otherwise false with
// `problem` saying what and where. Any bytes are safe to give it.
std::string formatHistoryFile(const HorseHistory (&histories)[HorseNumberLimit + 1]);
bool parseHistoryFile(const std::string& bytes, HorseHistory (&out)[HorseNumberLimit + 1],
                      std::string& problem);

// The lines of one history inside another file (game.sav's stable horses), at `indent`; and
// one "run ..." line read back (the key already taken).
std::string formatRunLine(const RunLine& run);
bool parseRunLine(const std::string& rest, RunLine& run, std::string& problem);

// Writes poolHistories atomically. Skipped when the game folder cannot be written or the file
// was damaged and could not be kept aside. Returns true when written.
bool saveHistoryFile();
// Reads history.txt into poolHistories; none is empty histories. A damaged file is kept as
// history.txt.bad and the histories start empty; the returned text (empty when all is well)
// is what the player is told, once. Called by the game folder's start-up.
std::string loadHistoryFile();

// The stakes renewal made new horses of the pool: every pool history starts afresh (and the
// file is written so).
void clearPoolHistories();

// A stable slot bought into starts empty; a sale moves the histories up with the horses.
void stableHorseBought(int playerIndex, int slot);
void stableHorseSold(int playerIndex, int slot, int stableCountBefore);

// Everything above back to its start, for test fixtures.
void resetRaceHistories();
