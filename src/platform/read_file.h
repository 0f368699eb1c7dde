// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads of anything from outside the program (the game folder's files, the assets,
// a recorded session): regular files only, and never more than a file of their kind can hold.
#pragma once

#include <cstddef>
#include <string>

// The read errors of readWholeFile beyond errno's own: the path names a device, a pipe or a
// socket, which could block or never end; or the file holds more than its kind may.
constexpr int NotAPlainFile = -1;
constexpr int FileTooLarge = -2;

// The most a sound or a recorded session may hold: many times the largest the game has.
constexpr std::size_t SoundFileBytesMax = 16 * 1024 * 1024;
constexpr std::size_t SessionFileBytesMax = 64 * 1024 * 1024;

// Reads the whole regular file at `path`, at most `maxBytes`, into `out`, without blocking on a
// pipe or reading a device. False when it cannot: `error` (optional) then gets errno (ENOENT for
// a file that does not exist, EISDIR for a folder) or NotAPlainFile or FileTooLarge.
// Called by every reader of a file: the game folder's, the assets', a session's.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out,
                   int* error = nullptr);
// A read error as the player reads it ("Permission denied", "not a plain file").
std::string readErrorText(int error);
