// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options file: its text, a damaged file answered with the defaults and a log
// line, and the options screen's control saving the choice.
#include "support/game_fixture.h"

#include "data/game_folder.h"
#include "data/options_file.h"
#include "platform/paths.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace {
class OptionsFile : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setUpGameFolder();
    }
    void write(const std::string& text) {
        std::ofstream(gamePath("options.txt"), std::ios::binary) << text;
    }
    bool logged(const std::string& part) const {
        const auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
};

TEST_F(OptionsFile, IsHonestBookWithoutAFileAndKeepsTheChoiceOnceSaved) {
    newGameOddsMode = OddsMode::HonestBook; // the game's own default, not the fixture's
    oddsMode = OddsMode::Classic;
    loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::HonestBook);
    EXPECT_FALSE(logged("options.txt"));
    oddsMode = OddsMode::Classic;
    ASSERT_TRUE(saveOptions());
    oddsMode = OddsMode::HonestBook;
    loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::Classic);
}

TEST_F(OptionsFile, ReadsCrLfLineEnds) {
    write("stridemark options 1\r\nodds=honest book\r\n");
    loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::HonestBook);
}

class DamagedOptions : public OptionsFile, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedOptions, GiveTheDefaultsAndAreKeptAside) {
    write(GetParam());
    oddsMode = OddsMode::HonestBook;
    const std::string told = loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::Classic);
    EXPECT_NE(told.find("options.txt is damaged ("), std::string::npos) << told;
    EXPECT_TRUE(logged("options.txt is damaged"));
    EXPECT_TRUE(std::filesystem::exists(gamePath("options.txt.bad")));
    EXPECT_TRUE(saveOptions()); // the defaults take its place
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedOptions,
                         ::testing::Values("", "odds=honest book\n",
                                           "stridemark options 2\nodds=honest book\n",
                                           "stridemark options 1\n",
                                           "stridemark options 1\nodds=honest\n",
                                           "stridemark options 1\nodds=honest bo",
                                           std::string("stridemark options 1\nodds=\0\n", 29)));

TEST_F(OptionsFile, AFolderWhereTheFileShouldBeIsLoggedAndGivesTheDefaults) {
    std::filesystem::create_directory(gamePath("options.txt"));
    const std::string told = loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::Classic);
    EXPECT_NE(told.find("cannot read its options file"), std::string::npos) << told;
    EXPECT_NE(told.find("(Is a directory)"), std::string::npos) << told;
    EXPECT_FALSE(saveOptions()) << "an unreadable options.txt was written over";
}
} // namespace

// Classic's records carry their mark whole, however long the name, and Honest book's keep the
// name as it is.
TEST(RecordName, ClassicRecordsAreMarkedAndFitTheNameField) {
    const std::string longName(27, 'x');
    EXPECT_EQ(recordName("Ann", OddsMode::HonestBook), "Ann");
    EXPECT_EQ(recordName("Ann", OddsMode::Classic), "Ann (Classic)");
    const std::string marked = recordName(longName.c_str(), OddsMode::Classic);
    EXPECT_EQ(marked.size(), 27u);
    EXPECT_EQ(marked.substr(17), ClassicRecordMark);
    EXPECT_EQ(recordName(longName.c_str(), OddsMode::HonestBook), longName);
}
