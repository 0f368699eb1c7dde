// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks of a run: the game itself, its usage or version, or a developer's
// recorded or replayed session.
#pragma once

#include <string>

struct CommandLine {
    enum Action { Play, Help, Version, Refuse };
    Action action = Play;
    std::string recordPath; // --record FILE: capture this session
    std::string replayPath; // --replay FILE: repeat a captured session
    std::string problem;    // for Refuse: what was wrong, one line for the terminal
};

// Reads the options with getopt_long. Unknown options, a missing file name and stray words are
// refused rather than ignored, so a mistyped option never starts a game nobody asked for.
// Called once by the entry; tests call it again (it restarts getopt each time).
CommandLine parseCommandLine(int argc, char** argv);

// The text --help prints and --version prints, each ending in a newline.
std::string usageText(const char* program);
std::string versionText();
