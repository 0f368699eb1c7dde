// SPDX-License-Identifier: GPL-3.0-or-later
// settings.stn: the settings block saved and loaded whole, in the text-mode stored form (every
// 0x0A byte of the block stored as 0x0D 0x0A), and made safe to run with after a load.
#pragma once

#include "data/settings_block.h"

#include <string>

// "settings.stn" in the game folder.
std::string settingsFilePath();

// The stored form of a block, and the block read back from stored bytes: a pair 0x0D 0x0A
// becomes 0x0A, every other byte is taken as it is, and a short file fills only the start of
// `block` (the rest keeps its values). Returns the number of block bytes filled.
std::string encodeSettings(const SettingsBlock& block);
std::size_t decodeSettings(const std::string& stored, SettingsBlock& block);

// Writes the block to settings.stn unless no game has started (day or month not above 0), the
// game folder cannot be written or settings.stn could not be read (the player was told of
// both at start; a log line says why nothing was written). A failed write keeps the old file,
// logs and shows "Unable to save game settings.". Called by the game-mode choice, the end of
// the day, the options screen's OK and the new-game button.
void saveSettings();

// Reads settings.stn into the block, repairs what the game cannot run with, and restarts the
// post time. A damaged file (cut off, or holding values the game cannot use) is first copied
// to settings.stn.bad and the player told once, naming both. A file shorter than the block
// fills its start; the rest takes the first-run
// calendar and options (day 1/1/2002, race 1, ten days to the stakes, announcing and trees
// on) and keeps every other value. Returns 1 when the file was read, 0 when it cannot be (block
// unchanged); a file that exists but cannot be read is protected for the rest of the run
// (data/game_folder.h), which tells the player once, naming the file and the reason.
int loadSettings();

// Forgets that a damaged settings.stn was kept aside and told this run, for test fixtures.
void resetSettingsFile();

// Only the high scores of settings.stn into the block, for the title screen's TOP PLAYERS
// before a game has loaded the rest: an entry that is not a name of printable text with its
// money is left out. Says nothing when the file cannot be read (the game's own load tells).
// Returns 1 when the file was read. Called once at start-up.
int loadHighScores();

// Puts right every field of the block the game cannot run with (a damaged or foreign file),
// logging one line per repaired field. Returns the number of repairs. Run by loadSettings.
int repairSettings(SettingsBlock& block);

// The new-game button's opening of the settings: race-day mode, the saved calendar, or a new
// calendar when none can be read, saved as a new settings.stn unless the file is protected or
// the folder cannot be written (the new calendar holds in memory all the same). Logs each step. The
// shell's openSettingsForNewGame wraps it with the pointer and the plates the screens need.
void openSettings();
