// SPDX-License-Identifier: GPL-3.0-or-later
// The debug log, buglog.txt in the game folder: one line per message, on disk when the call
// returns.
#include "platform/log.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
// Lives for the whole run; set when the folder belongs to another game.
bool stderrOnly = false;
// Set while the file takes no lines (a full disk), so stderr is told why only once.
bool writeFailed = false;

std::string logPath() {
    return gamePath("buglog.txt");
}
} // namespace

void bugLogToStderrOnly(bool on) {
    stderrOnly = on;
}

void bugLogOpen() {
    if (stderrOnly) {
        bugLogWrite("Opening BugLog\n");
        return;
    }
    // The last run's log is what a player sends with a report of what went wrong in it: it is
    // kept, one run back, as buglog.old.txt. A log that is not a plain file (a link to a device
    // or another disk) is where its owner wants the lines, so it stays.
    const std::string path = logPath();
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        std::rename(path.c_str(), gamePath("buglog.old.txt").c_str());
    }
    if (FILE* f = std::fopen(logPath().c_str(), "wb")) {
        std::fclose(f);
    }
    bugLogWrite("Opening BugLog\n");
}

void bugLogWrite(const char* message) {
    FILE* f = stderrOnly ? nullptr : std::fopen(logPath().c_str(), "ab");
    if (f) {
        errno = 0;
        bool written = std::fprintf(f, "%s\n", message) >= 0;
        written = std::fflush(f) == 0 && written;
        const int error = errno;
        written = std::fclose(f) == 0 && written;
        if (written) {
            writeFailed = false;
            return;
        }
        // A full disk takes the line, not the file: the log that explains it must still be read.
        if (!writeFailed) {
            writeFailed = true;
            std::fprintf(stderr, "%s cannot be written (%s); the log goes on here\n",
                         logPath().c_str(), std::strerror(error ? error : EIO));
        }
    }
    // A folder the game cannot write still gets its log read by someone.
    std::fprintf(stderr, "%s\n", message);
}

void bugLogWritef(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    bugLogWrite(text);
}
