// SPDX-License-Identifier: GPL-3.0-or-later
// The debug log, buglog.txt in the game folder: one line per message, on disk when the call
// returns.
#pragma once

// Keeps the last run's log as buglog.old.txt (replacing the one before; a link in the log's
// place is moved there, never followed), starts an empty log of the player's alone and writes
// its opening line. Called once by the entry before anything else
// (and by test fixtures after they point the game folder at a temporary place).
void bugLogOpen();

// Appends the message and a line feed, opening and closing the file each time so the log is
// complete up to the last call even if the game then dies. When the log cannot be opened the
// line goes to stderr instead. What is not printable text (a control character, broken UTF-8)
// is written as \xNN; a line that comes again straight after itself is counted, and the count
// written as "(the line above N more times)" before the next other line. Called by start-up,
// loading and the rare events that the log records.
void bugLogWrite(const char* message);

// While on, every line goes to stderr and the file is left alone: the game that owns the
// folder owns its log. Set by the game folder's start-up when another game holds the folder.
void bugLogToStderrOnly(bool on);

// Tests only: every write of the log fails with `error` (ENOSPC, as a full disk does), 0 for
// none; the lines then go to stderr.
void bugLogFailWritesForTests(int error);

// printf-style convenience over bugLogWrite.
void bugLogWritef(const char* format, ...) __attribute__((format(printf, 1, 2)));
