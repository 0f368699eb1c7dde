// SPDX-License-Identifier: GPL-3.0-or-later
// The game folder at start: made if needed, checked for writing, its horse pool made whole
// from the pristine one, settings.stn checked for reading; and what the player must hear about
// it, told once.
#pragma once

#include <string>

// Makes the game folder, opens the log in it (lines go to stderr when it cannot be written),
// checks that the folder can be written, checks that an existing settings.stn can be read, and
// makes the horse pool whole: a first start copies the pristine pool; a pool file missing
// later is restored from it as a fresh horse; a `horses` that is not a folder is kept aside
// as horses.bad and the pool copied afresh. When the pool cannot be made whole because the
// folder cannot be written, the game reads the pristine pool and writes no horse back.
// Called once by the entry, before the window opens; the messages wait for
// reportGameFolderProblems. Reads the game's own options (data/options_file.h) last.
// First of all it takes the folder's lock (stridemark.lock, an advisory lock the kernel drops
// when the game ends, however it ends) and clears the temporary files a killed game left.
// Returns false, having written nothing, when another game holds the lock: the log then goes
// to stderr and the entry says FolderInUseText and stops.
bool setUpGameFolder();

// What a second game on the same folder says before it stops.
constexpr const char* FolderInUseText = "Stridemark is already running with this game folder.";

// Shows what setUpGameFolder found, one message each at most: that nothing will be saved and
// why, naming the folder; that settings.stn cannot be read and will not be written over; how
// many horses were restored. Called by every frame once it is drawn (nothing to do after the
// first); problems found after the first call are told at once.
void reportGameFolderProblems();

// False when the game folder cannot be written: the player was told at start, so saves are
// skipped with a log line instead of a message box each.
bool gameFolderWritable();

// True once settings.stn was found to exist but could not be read: for the rest of the run it
// is never written over. protectSettingsFile records it (with the reason, for the message) and
// tells the player once, unless the caller has told them already (`tellPlayer` false). Called by
// the settings file's load and by setUpGameFolder.
bool settingsFileProtected();
void protectSettingsFile(const std::string& reason, bool tellPlayer = true);

// A save of `file` failed with `error` (ENOSPC for a full disk). The first failed save of a
// run that has `tellText` (the design's own message, "Unable to save game settings.") shows it
// once, titled "error", with the free space of the game folder's disk and the reason; every
// failure is logged, and `file` counts as not saved until a save of it works
// (saveSucceeded). Called by every save of the game.
void saveFailed(const std::string& file, int error, const char* tellText);
void saveSucceeded(const std::string& file);
// `file` is not saved, and will not be in this run, for a reason the player was told already
// (it could not be read and is kept as it was): logged, and "Not saved" shows, without a box.
void saveRefused(const std::string& file, const char* why);
// True while some file's last save failed: the screens show "Not saved".
bool somethingNotSaved();
// True while `file`'s last save failed or was refused.
bool fileNotSaved(const std::string& file);
// The free space of the disk holding `folder` as the player reads it ("0 bytes", "12 KB",
// "3.4 MB"), or "unknown" when it cannot be asked.
std::string freeSpaceText(const std::string& folder);

// Horses restored from the pristine pool by the last setUpGameFolder.
int horsesRestoredAtStart();

// Forgets everything above (writable, nothing protected or waiting) and lets go of the
// folder's lock, for test fixtures and a start of the game again in the same process.
void resetGameFolder();
