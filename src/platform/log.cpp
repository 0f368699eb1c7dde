// The debug log, buglog.txt in the game folder: one line per message, on disk when the call
// returns.
#include "platform/log.h"

#include "platform/paths.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::string logPath() {
    return gamePath("buglog.txt");
}
} // namespace

void bugLogOpen() {
    // The last run's log is what a player sends with a report of what went wrong in it: it is
    // kept, one run back, as buglog.old.txt.
    const std::string path = logPath();
    if (FILE* last = std::fopen(path.c_str(), "rb")) {
        std::fclose(last);
        std::rename(path.c_str(), gamePath("buglog.old.txt").c_str());
    }
    if (FILE* f = std::fopen(logPath().c_str(), "wb")) {
        std::fclose(f);
    }
    bugLogWrite("Opening BugLog\n");
}

void bugLogWrite(const char* message) {
    FILE* f = std::fopen(logPath().c_str(), "ab");
    if (!f) {
        // A folder the game cannot write still gets its log read by someone.
        std::fprintf(stderr, "%s\n", message);
        return;
    }
    std::fprintf(f, "%s\n", message);
    std::fclose(f);
}

void bugLogWritef(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    bugLogWrite(text);
}
