// SPDX-License-Identifier: GPL-3.0-or-later
// game.sav: the players with their bankrolls, tickets and stables, the game mode, the number
// of players and whose turn it is, and the card of the race they bet on with its gate, saved
// beside settings.stn (which it never touches) in a small text format a person can read, so a
// game outlives the program.
//
// The file, one "key value" per line (LF; CR LF is read too), indentation only for the eye:
//
//   stridemark saved game 2
//   gameMode 2001
//   playerCount 1
//   currentPlayer 1
//   player 1
//     name Ann
//     money 35000
//     stableCount 1
//     ridesOwnHorses 0
//     tickets 1
//     ticketsRace 3 / ticketsDay 1 / ticketsMonth 1 / ticketsYear 2002
//     ticket 1
//       horse 4 / type -1 / amount 100 / oddsTo 5 / oddsAgainst 1
//     horse 1
//       name Copper Lantern
//       price 15000 / speed 5 / acceleration 5 / endurance 5 / specialty 0
//       wins 0 / places 0 / shows 0 / races 0 / entry -1
//       schedDay 0 / schedMonth 0 / schedYear 2002 / schedRace 0
//       boughtDay 1 / boughtMonth 1 / boughtYear 2002
//       runs 1
//       run day 3 month 4 year 2002 race 2 field 10 saddle 10 place 4 deadheat 0 odds 9/1 ...
//   card 1
//     cardRace 3 / cardDay 1 / cardMonth 1 / cardYear 2002
//     gateOpened 1 / seed 123456789 / racePhase 3 / paceLeader 4
//     runner 1
//       name Blue Yonder
//       fileNumber 17 / filled 1 / races 4 / wins 1 / places 0 / shows 2
//       earlyPace 9 / midPace 8.5 / latePace 7 / stamina 10 / odds 402 / gateX 631 / gateY 300
//     (runners 2..10 the same)
//   end
//
// A player holding exotic tickets on the race has, after betYear, "exoticTickets N" and
// exoticDay / exoticMonth / exoticYear / exoticRace, then each ticket as "exotic K" with
// type (1 exacta .. 4 superfecta) / pick1 .. pick2-4 (its horses) / box / stake / orders /
// total / price1 .. priceN (hundredths to 1, one per order); a game saved without them reads
// with none.
// (each "a / b" above stands for one line per key, in that order). The three "bought" lines,
// the horse's purchase date, may be missing as a whole: a horse saved before they were kept
// reads with year 0 (its date not known). "runs" and its lines, the horse's past runs, come
// only for a horse that has run (a file from before they were kept reads with none). Players
// 1..playerCount, their tickets and their stable slots in use are written; "card 0" alone when
// no card is on the runners. Names keep printable text as it is and write a backslash as "\\"
// and any other byte, or a space at either end, as "\xNN". Version 1 (no tickets, no card: the
// design's one bet slot as betRace, betHorse, betType, betAmount, betDay, betMonth, betYear
// after ridesOwnHorses) is still read: its bet becomes a first ticket, its odds unknown (0 - 1).
#pragma once

#include "data/players.h"
#include "data/race_card.h"
#include "data/race_history.h"
#include "data/runners.h"

#include <cstdint>
#include <string>

// The first line of every saved game this version writes, and of the older one it reads.
inline constexpr const char* SavedGameVersionLine = "stridemark saved game 2";
inline constexpr const char* SavedGameVersion1Line = "stridemark saved game 1";

// The card on the runners as it was saved: the race it was drawn for, whether its gate had
// opened and the seed its race runs from, and each slot's horse with its record and odds.
struct SavedCard {
    int32_t present; // 0: no card was saved, the rest is empty
    RaceKey race;
    CardGate gate;
    Runner runners[RUNNER_COUNT]; // name, fileNumber, filled, the record and the four paces
    int32_t odds[RUNNER_COUNT];   // odds codes, 0 for an empty slot
};

// What game.sav holds. Players past playerCount are not saved and load as resetPlayers leaves
// them (all zero); stable slots past a player's stableCount are not saved either and load
// cleared (all zero, entry -1, schedYear 2002, as a new game and the per-race reset leave
// them).
struct SavedGame {
    Player players[PLAYER_COUNT_MAX];
    int32_t gameMode;      // GameMode
    int32_t playerCount;   // 1..4 (settings.playerCount while playing)
    int32_t currentPlayer; // 1..playerCount
    SavedCard card;
    CardAhead ahead; // the next race's card drawn ahead, saved only with the card
    HorseHistory histories[PLAYER_COUNT_MAX][STABLE_SIZE]; // the stable horses' past runs
};

// "game.sav" in the game folder.
std::string savedGamePath();

// The game as it stands (players, gameMode, settings.playerCount, currentPlayer, and the card
// on the runners with its gate when it was drawn for the race on the calendar), and the same
// put back into those globals (the card is the caller's to restore: restoreSavedCard).
SavedGame currentSavedGame();
void applySavedGame(const SavedGame& game);
// The saved card back on the runners, with its odds and its gate, as the card of the race on
// the calendar (cardRace). Called by Continue when the card's race is the calendar's.
void restoreSavedCard(const SavedCard& card);

// The file's bytes for a game, and the game read back from bytes. parseSavedGame accepts only
// a whole file of this version with every value in range; otherwise it returns false with
// `problem` saying what is wrong and where ("line 7: money -5 is outside 0..2147483647"),
// leaving `out` in an unspecified state. Any bytes at all are safe to give it.
std::string formatSavedGame(const SavedGame& game);
bool parseSavedGame(const std::string& bytes, SavedGame& out, std::string& problem);

// Writes the game as it stands to game.sav atomically, unless no game is under way
// (settings.playerCount outside 1..4) (data/atomic_file.h): the old file
// stays whole if the write fails, which logs "UNABLE TO SAVE GAME" and shows the settings
// save's message, "Unable to save game settings.". Skipped with a log line when the game
// folder cannot be written (the player was told at start), and skipped with "Not saved"
// showing when game.sav could not be read this run (it is never written over then) or when
// what would be written does not read back. Returns true when the file was written.
// To be called by the shell after every race (once the results are left), at the end of a
// day and when the game quits, by the betting screen as each ticket is placed or cancelled,
// and as the gate opens; it only reads the globals, so any of those moments is safe.
bool saveGame();
// False once a save of game.sav has failed or been refused in this run (and none has worked
// since), or when none can be made: what the quit question tells the player.
bool savedGameKept();

// What loadSavedGame found.
enum class SavedGameLoad {
    None,    // no game.sav: nothing changed
    Loaded,  // the saved players, mode, count and turn are now the game's
    Damaged, // the player was told; the players are reset for a fresh game
};

// Reads game.sav into the game. A damaged, truncated, empty or foreign file is answered with
// one message naming the file and what is wrong, kept aside as game.sav.bad (replacing an
// older one) and never deleted; a file that exists but cannot be read is left where it is
// and not written over for the rest of the run. Either way the players are reset
// (resetPlayers) and Damaged returned, so the caller starts a fresh game; it never crashes.
// To be called by the title screen's "Continue" (shell/continue_game.h), which decides what
// becomes of the saved card and the tickets on it.
SavedGameLoad loadSavedGame();

// The same reading, with the same answer to a damaged file, into `game` alone: no global is
// touched, whatever the file holds. Loaded means `game` holds the whole saved game. Called at
// start-up to know whether the title may offer "Continue".
SavedGameLoad readSavedGame(SavedGame& game);

// True when a game.sav is there to offer "Continue" for (it may still turn out damaged).
bool savedGameExists();

// Forgets that game.sav could not be read, for test fixtures.
void resetSavedGame();
