// SPDX-License-Identifier: GPL-3.0-or-later
// The debug log, buglog.txt in the game folder: one line per message, on disk when the call
// returns.
#include "platform/log.h"

#include "platform/paths.h"
#include "platform/utf8.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// All live for the whole run.
// Set when the folder belongs to another game.
bool stderrOnly = false;
// Set while the file takes no lines (a full disk), so stderr is told why only once.
bool writeFailed = false;
// Tests only: every write fails with this errno.
int failWritesWith = 0;
// The last line written and how many times it came again since, so a line repeated every frame
// is one line and a count.
std::string lastLine;
long repeats = 0;

std::string logPath() {
    return gamePath("buglog.txt");
}

// The message as the log may hold it: printable text, tabs and line feeds as they are, and any
// other byte (a control character, broken UTF-8 from a name) as \xNN.
std::string escaped(const char* message) {
    std::string out;
    const std::size_t size = std::strlen(message);
    for (std::size_t i = 0; i < size;) {
        const std::size_t n = printableCharacterAt(message, size, i);
        if (n > 0 || message[i] == '\n' || message[i] == '\t') {
            out.append(message + i, n > 0 ? n : 1);
            i += n > 0 ? n : 1;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(message[i]));
        out += hex;
        ++i;
    }
    return out;
}

// Opens the log for one line: a link in its place is not followed (it may point anywhere), and
// a new log is for its player alone.
int openLog(int flags) {
    return ::open(logPath().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
}

// One line to the file, or to stderr when the file takes none.
void writeLine(const std::string& line) {
    const int fd = stderrOnly ? -1 : openLog(O_APPEND | O_CREAT);
    if (fd >= 0) {
        const std::string text = line + "\n";
        errno = 0;
        bool written = failWritesWith == 0 &&
                       ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const int error = failWritesWith ? failWritesWith : errno;
        written = ::close(fd) == 0 && written;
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
    std::fprintf(stderr, "%s\n", line.c_str());
}

void writeRepeats() {
    if (repeats > 0) {
        writeLine("(the line above " + std::to_string(repeats) + " more " +
                  (repeats == 1 ? "time)" : "times)"));
        repeats = 0;
    }
}
} // namespace

void bugLogToStderrOnly(bool on) {
    stderrOnly = on;
}

void bugLogFailWritesForTests(int error) {
    failWritesWith = error;
}

void bugLogOpen() {
    lastLine.clear();
    repeats = 0;
    if (stderrOnly) {
        bugLogWrite("Opening BugLog\n");
        return;
    }
    // The last run's log is what a player sends with a report of what went wrong in it: it is
    // kept, one run back, as buglog.old.txt. Whatever stands in the log's place (a link
    // included, which is moved, not followed) goes there, and the new log is a file of its own.
    const std::string path = logPath();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::rename(path.c_str(), gamePath("buglog.old.txt").c_str());
    }
    const int fd = openLog(O_CREAT | O_TRUNC);
    if (fd >= 0) {
        ::close(fd);
    }
    bugLogWrite("Opening BugLog\n");
}

void bugLogWrite(const char* message) {
    const std::string line = escaped(message);
    if (!lastLine.empty() && line == lastLine) {
        ++repeats;
        return;
    }
    writeRepeats();
    lastLine = line;
    writeLine(line);
}

void bugLogWritef(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    bugLogWrite(text);
}
