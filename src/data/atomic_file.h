// Whole-file reads and crash-safe whole-file writes for the game's saves (horse files,
// settings.stn): a save either replaces the old file completely or leaves it as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes `size` bytes to a temporary file beside `path`, flushes it to the disk, and renames it
// over `path`. Returns false when any step fails; the old file is then untouched and the
// temporary file removed. Called by every save of the game.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// Reads the whole file into `out`. False when it cannot be opened or read; `error` (optional)
// then gets the errno of the failure (ENOENT for a file that does not exist, EISDIR for a
// folder).
bool readWholeFile(const std::string& path, std::string& out, int* error = nullptr);

// The temporary file writeFileAtomically uses for `path` (a leftover of a crash is simply
// overwritten by the next save).
std::string atomicTempPath(const std::string& path);

// Tests only: called after the temporary file is complete and before the rename. Returning
// false abandons the write there, as a writer killed at that moment would. Empty by default.
void setAtomicWriteHook(std::function<bool(const std::string& tempPath)> hook);
