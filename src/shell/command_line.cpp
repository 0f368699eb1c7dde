// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks of a run: the game itself, its usage or version, or a developer's
// recorded or replayed session.
#include "shell/command_line.h"

#include <getopt.h>

namespace {
// The null flag field makes getopt_long return the last field, which the switch below tests. 'r'
// and 'p' are missing from the short option string, so -r and -p are refused as unknown. The zero
// row marks the end of the table.
const option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"record", required_argument, nullptr, 'r'},
    {"replay", required_argument, nullptr, 'p'},
    {nullptr, 0, nullptr, 0},
};
} // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    // getopt keeps its place in globals: 0 starts it over, and it stays quiet so that the
    // message is ours and says which word was wrong.
    optind = 0;
    opterr = 0;
    int c;
    // The leading colon makes a missing file name come back as ':' instead of '?', which gives it
    // a message of its own.
    while ((c = getopt_long(argc, argv, ":hV", longOptions, nullptr)) != -1) {
        switch (c) {
        case 'h':
            line.action = CommandLine::Help;
            break;
        case 'V':
            // Help wins over the version in either order: -h -V and -V -h both give Help.
            if (line.action != CommandLine::Help) {
                line.action = CommandLine::Version;
            }
            break;
        case 'r':
            line.recordPath = optarg;
            break;
        case 'p':
            line.replayPath = optarg;
            break;
        case ':':
            line.action = CommandLine::Refuse;
            // getopt has already stepped past the option, so the word before optind is the one
            // lacking its file name, as in a final --record.
            line.problem = std::string("option ") + argv[optind - 1] + " needs a file name";
            return line;
        default:
            line.action = CommandLine::Refuse;
            // An unknown short letter is left in optopt. It is named from there because in -xh
            // getopt is still inside the word, and optind - 1 would point at the word before it.
            // An unknown long option leaves optopt at 0 and is quoted whole.
            line.problem = optopt ? std::string("unknown option -") + static_cast<char>(optopt)
                                  : std::string("unknown option ") + argv[optind - 1];
            return line;
        }
    }
    // Options may follow stray words, since getopt_long moves those to the end and leaves optind
    // at the first, the one named here. This check comes after the loop, so a stray word overrides
    // even --help.
    if (optind < argc) {
        line.action = CommandLine::Refuse;
        line.problem = std::string("unexpected argument ") + argv[optind];
    } else if (!line.recordPath.empty() && !line.replayPath.empty()) {
        line.action = CommandLine::Refuse;
        line.problem = "--record and --replay cannot be used together";
    }
    return line;
}

std::string usageText(const char* program) {
    return std::string("Usage: ") + program +
           " [OPTION]...\n"
           "A horse-racing betting game for one to four players.\n"
           "\n"
           "  -h, --help           show this help and exit\n"
           "  -V, --version        show the version and exit\n"
           "\n"
           "For developers:\n"
           "      --record FILE    record this session (seed, input, answers) into FILE\n"
           "      --replay FILE    play back a session recorded with --record\n"
           "\n"
           "The game keeps its horses, settings and log in $XDG_DATA_HOME/stridemark\n"
           "(~/.local/share/stridemark) and its screenshots (F12) in\n"
           "$XDG_PICTURES_DIR/Stridemark (~/Pictures/Stridemark).\n";
}

std::string versionText() {
    // The version macro has to expand to a string literal, because it is joined to its neighbours
    // at compile time.
    return "Stridemark " STRIDEMARK_VERSION "\n"
           "Copyright (C) 2026 The Stridemark developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
