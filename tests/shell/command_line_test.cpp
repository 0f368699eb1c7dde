// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each set of words asks of the run, and the words refused.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds an argument list like the one main receives. The words are taken by value because the
// program name is inserted and the parser gets writable pointers. Those pointers are collected
// after the insert, which may move the strings, and they are valid only until this function
// returns.
CommandLine parse(std::vector<std::string> words) {
    words.insert(words.begin(), "stridemark");
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    // The closing null follows the convention for main and is not counted in the size passed on.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

// The three strings are filled in the order record path, replay path, problem; problem stays empty
// unless the action is Refuse.
struct LineCase {
    std::vector<std::string> words;
    CommandLine::Action action;
    std::string record, replay, problem;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsWhatTheWordsAsk) {
    const LineCase& c = GetParam();
    const CommandLine line = parse(c.words);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.recordPath, c.record);
    EXPECT_EQ(line.replayPath, c.replay);
    EXPECT_EQ(line.problem, c.problem);
}

// Help wins over version when both are given, and a shortened option such as --rec is accepted for
// --record. An option that needs a file takes the next word whatever it looks like. When record
// and replay clash, the run is refused but both paths are still filled in, so the last case
// expects "a" and "b" beside the problem.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTest,
    ::testing::Values(
        LineCase{{}, CommandLine::Play, "", "", ""},
        LineCase{{"--help"}, CommandLine::Help, "", "", ""},
        LineCase{{"-h"}, CommandLine::Help, "", "", ""},
        LineCase{{"--version"}, CommandLine::Version, "", "", ""},
        LineCase{{"--version", "--help"}, CommandLine::Help, "", "", ""},
        LineCase{{"--record", "s.txt"}, CommandLine::Play, "s.txt", "", ""},
        LineCase{{"--replay=s.txt"}, CommandLine::Play, "", "s.txt", ""},
        // A session file named like an option is still the file the developer gave.
        LineCase{{"--replay", "--help"}, CommandLine::Play, "", "--help", ""},
        LineCase{{"--rec", "s.txt"}, CommandLine::Play, "s.txt", "", ""},
        LineCase{{"--record"}, CommandLine::Refuse, "", "", "option --record needs a file name"},
        LineCase{{"--fullscreen"}, CommandLine::Refuse, "", "", "unknown option --fullscreen"},
        LineCase{{"-x"}, CommandLine::Refuse, "", "", "unknown option -x"},
        LineCase{{"race.txt"}, CommandLine::Refuse, "", "", "unexpected argument race.txt"},
        LineCase{{"--record", "a", "--replay", "b"},
                 CommandLine::Refuse,
                 "a",
                 "b",
                 "--record and --replay cannot be used together"}));

TEST(CommandLineText, UsageNamesEveryOptionAndVersionTheRelease) {
    const std::string usage = usageText("stridemark");
    for (const char* option : {"--help", "--version", "--record FILE", "--replay FILE"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // rfind from position 0 can match only at the very start, so this is a starts-with test. The
    // newline after the version rules out a longer number that merely begins with the same digits.
    EXPECT_EQ(versionText().rfind("Stridemark " STRIDEMARK_TEST_VERSION "\n", 0), 0u);
}
} // namespace
