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
// Writes options.txt by hand or through saveOptions, loads it, and checks what arrives in oddsMode
// and gameOptions, what is logged and which files remain. The fixture sets up the game folder
// first, since the paths come from gamePath. Other tests use optionsText and parseOptions directly
// on strings and need no folder. Because the options are globals, a test first sets a value
// different from the one it expects, so that a load that did nothing would fail.
class OptionsFile : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setUpGameFolder();
    }
    void write(const std::string& text) {
        // Binary mode keeps the line ends and zero bytes exactly as the test gives them.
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
    // A missing file is the normal first start, not damage, so nothing is logged about it.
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
    // The fixture's default is Classic, so this value can only come from the file.
    EXPECT_EQ(oddsMode, OddsMode::HonestBook);
}

class DamagedOptions : public OptionsFile, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedOptions, GiveTheDefaultsAndAreKeptAside) {
    write(GetParam());
    // The opposite of the fixture's default, so that Classic below shows that the defaults were
    // really put in place.
    oddsMode = OddsMode::HonestBook;
    const std::string told = loadOptions();
    EXPECT_EQ(oddsMode, OddsMode::Classic);
    EXPECT_NE(told.find("options.txt is damaged ("), std::string::npos) << told;
    EXPECT_TRUE(logged("options.txt is damaged"));
    EXPECT_TRUE(std::filesystem::exists(gamePath("options.txt.bad")));
    EXPECT_TRUE(saveOptions()); // the defaults take its place
}

// In order: an empty file, no version line, another version, no odds line, an unknown value, a
// value cut short, and a zero byte as the value. The last needs its explicit length, or the string
// would end at that byte.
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
    // A damaged file is moved aside and may be replaced, but one that cannot be read stays where
    // it is, so saving is refused.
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
    // The mark " (Classic)" takes 10 of the 27 bytes, which leaves 17 for the name. It is the name
    // that gets cut, not the mark.
    EXPECT_EQ(marked.substr(17), ClassicRecordMark);
    EXPECT_EQ(recordName(longName.c_str(), OddsMode::HonestBook), longName);
}

namespace {
// The sound, the focus pause, the scaling and the window: each as the file writes it, read
// back to the same options; a later version's option passed over; a bad value a damaged file.
TEST(OptionsText, EveryOptionComesBackAsWritten) {
    GameOptions o;
    // These values differ from the defaults (volume 100, sound on, pause on, even scaling), so an
    // option lost on the way would show.
    o.odds = OddsMode::HonestBook;
    o.volume = 35;
    o.muted = true;
    o.pauseWhenAway = false;
    o.scaling = Scaling::Smooth;
    // The four places cover full screen with and without a remembered window, and a window with
    // and without a position, one of them left of the screen's origin.
    for (const WindowPlace& w :
         {WindowPlace{true, 0, 0, false, 0, 0}, WindowPlace{false, 1200, 700, true, -40, 16},
          WindowPlace{true, 1000, 640, true, 10, 20}, WindowPlace{false, 1024, 768, false, 0, 0}}) {
        o.window = w;
        // A fresh object for each place, so that nothing read in the round before can fill a gap.
        GameOptions back;
        ASSERT_TRUE(parseOptions(optionsText(o), back)) << optionsText(o);
        EXPECT_EQ(back.odds, o.odds);
        EXPECT_EQ(back.volume, 35);
        EXPECT_TRUE(back.muted);
        EXPECT_FALSE(back.pauseWhenAway);
        EXPECT_EQ(back.scaling, Scaling::Smooth);
        EXPECT_TRUE(sameWindowPlace(back.window, w)) << optionsText(o);
    }
}

TEST(OptionsText, AFileOfTheOddsAloneGivesTheDefaultsForTheRest) {
    GameOptions o;
    // The parser must start from the defaults, not from what the caller passed in, so this 3 has
    // to become 100.
    o.volume = 3;
    ASSERT_TRUE(parseOptions("stridemark options 1\nodds=classic\n", o));
    EXPECT_EQ(o.volume, 100);
    EXPECT_FALSE(o.muted);
    EXPECT_TRUE(o.pauseWhenAway);
    EXPECT_EQ(o.scaling, Scaling::Even);
    EXPECT_TRUE(o.window.fullScreen);
}

TEST(OptionsText, ALaterVersionsOptionIsPassedOver) {
    GameOptions o;
    // The unknown line stands before volume, which shows that reading goes on after it.
    ASSERT_TRUE(parseOptions(
        "stridemark options 1\nodds=honest book\ncolour blind palette=on\nvolume=40\n", o));
    EXPECT_EQ(o.odds, OddsMode::HonestBook);
    EXPECT_EQ(o.volume, 40);
}

class BadOptionValue : public ::testing::TestWithParam<const char*> {};

TEST_P(BadOptionValue, MakesTheFileDamaged) {
    GameOptions o;
    o.volume = 55;
    // The odds line is valid, so the added line alone causes the failure. The result is handed
    // over only when the whole text is good, which is why the volume stays 55.
    EXPECT_FALSE(parseOptions(std::string("stridemark options 1\nodds=classic\n") + GetParam(), o));
    EXPECT_EQ(o.volume, 55); // left alone
}

// The cases cover numbers just outside 0 to 100, text left over after a value, unknown words,
// window sizes too small or too large, incomplete positions and a line without "=".
INSTANTIATE_TEST_SUITE_P(Lines, BadOptionValue,
                         ::testing::Values("volume=101\n", "volume=-1\n", "volume=5x\n",
                                           "volume=\n", "sound=maybe\n", "pause when away=1\n",
                                           "scaling=blurry\n", "window=big\n", "window=100x100\n",
                                           "window=1200x700 at 5\n", "window=99999x700\n",
                                           "window=full screen, 800x600\n",
                                           "window=1200x700 at 1,2 and more\n",
                                           "no equals sign\n"));

TEST_F(OptionsFile, TheWindowAndSoundLoadFromTheFile) {
    write("stridemark options 1\nodds=classic\nvolume=20\nsound=off\nwindow=900x650 at 30,40\n");
    // Unlike the parser tests, this goes from the file on disk to the global gameOptions;
    // "sound=off" arrives as muted.
    loadOptions();
    EXPECT_EQ(gameOptions.volume, 20);
    EXPECT_TRUE(gameOptions.muted);
    EXPECT_FALSE(gameOptions.window.fullScreen);
    EXPECT_EQ(gameOptions.window.width, 900);
    EXPECT_EQ(gameOptions.window.x, 30);
}
} // namespace
