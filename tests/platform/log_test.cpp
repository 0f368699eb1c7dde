// SPDX-License-Identifier: GPL-3.0-or-later
// buglog.txt: what cannot be printed is escaped, a line repeated straight after itself is
// counted, and a link planted in the log's place is moved aside, never written through.
#include "platform/log.h"
#include "platform/paths.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
class BugLog : public GameFixture {};

TEST_F(BugLog, EscapesWhatItCannotPrintAndCountsARepeatedLine) {
    bugLogWrite("Name: Zo\xC3\xAB\r\x01\xFF");
    for (int i = 0; i < 5; ++i) {
        bugLogWrite("Unable to open font Arial.");
    }
    bugLogWrite("Done");
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> last(lines.end() - 4, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{"Name: Zo\xC3\xAB\\x0D\\x01\\xFF",
                                              "Unable to open font Arial.",
                                              "(the line above 4 more times)", "Done"}));
}

TEST_F(BugLog, ALinkInTheLogsPlaceIsMovedAsideAndNotFollowed) {
    const fs::path other = folder / "letter.txt";
    std::ofstream(other) << "Dear Ann";
    fs::remove(gamePath("buglog.txt"));
    fs::create_symlink(other, gamePath("buglog.txt"));
    bugLogOpen();
    bugLogWrite("a line");
    std::stringstream kept;
    kept << std::ifstream(other).rdbuf();
    EXPECT_EQ(kept.str(), "Dear Ann");
    EXPECT_TRUE(fs::is_symlink(gamePath("buglog.old.txt")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(gamePath("buglog.txt"))));
    EXPECT_EQ(logLines().back(), "a line");
}
} // namespace
