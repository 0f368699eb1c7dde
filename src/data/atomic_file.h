// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-safe whole-file writes for the game's saves (horse files, settings.stn, game.sav): a
// save either replaces the old file completely or leaves it as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Writes `size` bytes to a temporary file of its own beside `path` (a unique name, so two
// writers never write through the same one), flushes it to the disk, and renames it over
// `path`. Returns false when any step fails; the old file is then untouched and the temporary
// file removed, and `error` (optional) gets the errno of the failure (ENOSPC for a full disk).
// Called by every save of the game.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         int* error = nullptr);

// Whether `temp` is one of the temporary files writeFileAtomically makes for `path`
// ("<path>.tmp-" and six characters).
bool isAtomicTempOf(const std::string& temp, const std::string& path);
// The temporary files of `path` left beside it (by a writer that died before its rename).
std::vector<std::string> atomicTempsOf(const std::string& path);
// Removes every temporary file a dead writer left in `folder` (not in its sub-folders) and
// returns how many. Only safe while no other game writes there: called by the game folder's
// start-up once it holds the folder's lock.
int removeAtomicLeftovers(const std::string& folder);

// Tests only: called after the temporary file is complete and before the rename. Returning
// false abandons the write there, as a writer killed at that moment would, failing with the
// errno the hook set (a full disk: ENOSPC), EIO when it set none. Empty by default.
void setAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook);
// Tests only: false leaves out the flushes to the disk (the file's and its folder's). The
// rename still replaces the old file whole; only surviving a power cut is given up, which no
// test can see, and a test's hundreds of saves no longer wait on a disk that others share.
// True by default.
void setAtomicWritesFlushed(bool flushed);
