// SPDX-License-Identifier: GPL-3.0-or-later
// settings.stn: the stored form, saving and loading, the first-run file, failed writes and the
// repair of damaged or foreign files.
#include "data/data_fixture.h"
#include "data/game_folder.h"

#include "data/players.h"
#include "data/settings_file.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/menu_screens.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

namespace {
// Exercises the settings file by setting the global settings block, saving or loading it, and then
// looking at three things: the bytes in the test folder, the log, and the messages meant for the
// player. The fixture fills in the start-up options before a test runs, and goodBlock supplies a
// block that should load without any repair. The repair cases reuse both: they damage a copy of
// that block, encode it to disk and let loadSettings put it right.
class SettingsFile : public DataFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the options below are the last word on these fields when
        // a test begins.
        DataFixture::SetUp();
        // What start-up gives the options before any file is read.
        settings.postTimeLength = 1;
        // Ten is a line feed byte, so this field alone makes a full file one byte longer than the
        // block.
        settings.racesPerDay = 10;
        settings.announcerOn = 1;
        settings.treesOn = 1;
        settings.playerCount = 1;
    }
    std::filesystem::path path() const { return folder / "settings.stn"; }

    // A block a game in progress would save: every field in range, post time restarted.
    static SettingsBlock goodBlock() {
        // The braces zero whatever is not set below. An unused high score is then an empty,
        // terminated name with no money, which the repair leaves alone, so a test that damages one
        // field sees one repair.
        SettingsBlock b{};
        b.day = 14;
        b.month = 12;
        b.year = 2004;
        b.daysUntilStakes = 3;
        b.raceNumber = 6;
        b.cardRace = 6;
        std::strcpy(b.highScores[0].name, "Ada");
        b.highScores[0].money = 5210;
        b.stakesRound1[0] = {4.0f, 17, 1};
        // Horse 180 still counts as in range, while the repair cases show 181 being refused. A
        // tighter limit would make the undamaged block log repairs of its own.
        b.stakesRound4[9] = {2.0f, 180, 0};
        b.stakesRound = 2;
        b.stakesRace = 3;
        // A filler that is neither a carriage return nor a line feed, so these bytes are stored
        // one for one and do not disturb the size counted in the year 2570 test.
        std::memset(b.rankingWork, 0x5A, sizeof b.rankingWork);
        b.announcerOn = 1;
        b.racesPerDay = 10;
        b.treesOn = 0;
        b.postSeconds = 0.0f;
        // Must equal postTimeLength, with postSeconds at zero, because loading restarts the post
        // time from that length. With other values a saved block would not compare equal to itself
        // after a load.
        b.postMinutes = 3;
        b.postTimeLength = 3;
        b.playerCount = 4;
        return b;
    }
};

// Follows one value through the stored form. 2570 is the bytes 0A 0A 00 00 in memory, and each 0A
// is written as 0D 0A, so the year takes six bytes instead of four. With the 10 in racesPerDay the
// file is three bytes longer than the block.
TEST_F(SettingsFile, AYearOf2570IsStoredWithTwoCarriageReturnsAndReadBackEqual) {
    settings = goodBlock();
    settings.year = 2570; // 0x0A0A in its two low bytes
    const SettingsBlock saved = settings;
    saveSettings();

    const std::string stored = readBytes(path());
    // racesPerDay's 10 is a line feed of its own.
    ASSERT_EQ(stored.size(), sizeof(SettingsBlock) + 3);
    // The day and month hold no line feed and take four bytes each, which puts the year at offset
    // 8. The explicit length 6 keeps the two zero bytes, where a plain C string would end at the
    // first.
    EXPECT_EQ(stored.substr(8, 6), std::string("\r\n\r\n\0\0", 6));

    // Clears the block in memory, so the comparison below cannot pass on values left over from
    // before the save.
    resetSettingsBlock();
    ASSERT_EQ(loadSettings(), 1);
    EXPECT_EQ(std::memcmp(&settings, &saved, sizeof saved), 0);
    EXPECT_FALSE(logHas("Repaired settings"));
}

// Checks the two conversions without a file. The eight stored bytes 0D 0A, 0D, 41, 0D, 0D 0A, 0A
// decode to six: a pair becomes one line feed, while a carriage return with no line feed after it,
// and a line feed with none before it, stay as they are.
TEST(SettingsStoredForm, PairsBecomeLineFeedsAndAShortFileFillsOnlyTheStart) {
    SettingsBlock block;
    std::memset(&block, 0xEE, sizeof block);
    const std::string stored("\x0D\x0A\x0D\x41\x0D\x0D\x0A\x0A", 8);
    EXPECT_EQ(decodeSettings(stored, block), 6u);
    const auto* b = reinterpret_cast<const unsigned char*>(&block);
    // The seventh byte is the 0xEE filler. It shows that decoding stops where the input does and
    // does not clear the rest of the block, which the caller has to fill.
    const unsigned char expected[] = {0x0A, 0x0D, 0x41, 0x0D, 0x0A, 0x0A, 0xEE};
    EXPECT_EQ(std::memcmp(b, expected, sizeof expected), 0);

    SettingsBlock whole;
    // The longest stored form there can be: every byte is a line feed and doubles. A buffer of the
    // block's own size would not hold it.
    std::memset(&whole, 0x0A, sizeof whole);
    std::string encoded = encodeSettings(whole);
    EXPECT_EQ(encoded.size(), 2 * sizeof whole);
    SettingsBlock back{};
    // Input beyond a full block is ignored. The return value is the number of block bytes filled,
    // not the number of stored bytes handed in, and nothing may be written past the end of the
    // block.
    EXPECT_EQ(decodeSettings(encoded + "extra", back), sizeof back);
    EXPECT_EQ(std::memcmp(&back, &whole, sizeof back), 0);
}

TEST_F(SettingsFile, NothingIsSavedBeforeAGameHasADate) {
    // Day and month must both be above zero for a save. The pairs break one of them at a time,
    // once with a negative day, and the refusal is silent: no file and no message to the player.
    for (auto [day, month] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 5}}) {
        settings.day = day;
        settings.month = month;
        saveSettings();
        EXPECT_FALSE(std::filesystem::exists(path())) << day << "/" << month;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsFile, LoadingRestartsThePostTimeAndAMissingFileLoadsNothing) {
    // With no file the return value is 0, and loadSettings itself does not make one. Creating the
    // first file is left to openSettings.
    EXPECT_EQ(loadSettings(), 0);
    settings = goodBlock();
    settings.postMinutes = 0;
    settings.postSeconds = 12.5f;
    saveSettings();
    // Differs from the 3 that was saved, so postMinutes can only come out as 3 below if the
    // restart uses the length read from the file.
    settings.postTimeLength = 1;
    ASSERT_EQ(loadSettings(), 1);
    EXPECT_EQ(settings.postMinutes, 3);
    EXPECT_EQ(settings.postSeconds, 0.0f);
}

// A cut-off file gives its start; the rest is what a first run has, never the zeroes the
// block holds before a game (year 0, race 0, a stakes series due at once).
TEST_F(SettingsFile, AShortFileFillsTheStartAndTheRestStartsAsAFirstRun) {
    // Two little-endian whole numbers, day 9 and month 2. Neither contains a line feed, so the
    // eight stored bytes are also the eight block bytes named in the log line.
    writeBytes(path(), std::string("\x09\0\0\0\x02\0\0\0", 8));
    settings.year = 0;
    // High scores are not part of the fresh start. The file ends before them, so the 40 already in
    // memory has to survive the load, while the zero year set above has to become 2002.
    settings.highScores[0].money = 40;
    ASSERT_EQ(loadSettings(), 1);
    EXPECT_EQ(settings.day, 9);
    EXPECT_EQ(settings.month, 2);
    EXPECT_EQ(settings.year, 2002);
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.highScores[0].money, 40);
    EXPECT_TRUE(logHas("settings.stn holds 8 of 2516 bytes; the rest starts afresh"));
}

TEST_F(SettingsFile, TheFirstRunCreatesAFileWithANewCalendar) {
    openSettingsForNewGame();
    EXPECT_EQ(gameMode, MODE_RACE_DAY);
    EXPECT_EQ(mouseX, 10);
    ASSERT_TRUE(std::filesystem::exists(path()));

    SettingsBlock stored;
    // The filler makes a field the file failed to supply show up as a wrong value instead of a
    // harmless zero.
    std::memset(&stored, 0xEE, sizeof stored);
    ASSERT_EQ(decodeSettings(readBytes(path()), stored), sizeof stored);
    EXPECT_EQ(stored.day, 1);
    EXPECT_EQ(stored.month, 1);
    EXPECT_EQ(stored.year, 2002);
    EXPECT_EQ(stored.raceNumber, 1);
    EXPECT_EQ(stored.daysUntilStakes, 10);
    EXPECT_EQ(stored.announcerOn, 1);
    EXPECT_EQ(stored.treesOn, 1);
    EXPECT_EQ(stored.postMinutes, 1);
    const SettingsBlock zero{};
    // The high scores, and the bytes from stakesRound4 up to stakesRound, are compared as raw
    // memory with a zeroed block. The second range is measured with offsetof, so it depends on
    // stakesRound4 coming before stakesRound in the layout.
    EXPECT_EQ(std::memcmp(stored.highScores, zero.highScores, sizeof zero.highScores), 0);
    EXPECT_EQ(
        std::memcmp(stored.stakesRound4, zero.stakesRound4,
                    offsetof(SettingsBlock, stakesRound) - offsetof(SettingsBlock, stakesRound4)),
        0);

    const std::vector<std::string> log = logLines();
    const std::vector<std::string> expected = {
        "Setting gameMode and mouseX=10",
        "Success",
        "Settings file doesn't exist, attempting to make one",
        "Success creating settings.stn",
        "Done with loading/creating settings.",
        "Setting sprite position for sTrack,sBet, and sPostTimeText sprites",
        "Set sprite position success"};
    // The seven lines must appear together and in this order. Other lines may come before or after
    // them, but one logged in between would make the search fail.
    auto at = std::search(log.begin(), log.end(), expected.begin(), expected.end());
    EXPECT_NE(at, log.end());
    EXPECT_TRUE(messages.empty());

    // The second opening reads the file it made.
    settings.day = 0;
    openSettings();
    EXPECT_EQ(settings.day, 1);
}

// The game always plays: the first-run calendar holds in memory whether or not it reaches the
// disk, and the player hears about it once.
TEST_F(SettingsFile, AFirstRunThatCannotWriteKeepsTheNewCalendarAndSaysSoOnce) {
    // The hook makes the write report failure without needing a full disk. It sets errno because
    // the message ends with the system's text for that error.
    setAtomicWriteHook([](const std::string&) {
        errno = ENOSPC; // a disk that is full
        return false;
    });
    openSettings();
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The amount of free space differs between machines, so the text on either side of it
    // is checked and the amount is not.
    EXPECT_EQ(messages[0].rfind("error: Unable to save the initial settings to disk. The disk of " +
                                    folder.string() + " has ",
                                0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find(" free (No space left on device)"), std::string::npos);
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.month, 1);
    EXPECT_EQ(settings.year, 2002);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// A settings.stn that is there but will not read is never taken for a missing one: the player
// is told which file and why, the game starts afresh in memory, and no save in this run
// replaces the file.
TEST_F(SettingsFile, AFileThatCannotBeReadIsToldOnceAndNeverWrittenOver) {
    // A folder under the file's name exists but cannot be read as a file, whatever rights the user
    // running the tests has. Taking away read permission would not stop root.
    std::filesystem::create_directory(path());
    openSettings();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Settings file error: Stridemark cannot read its settings file " +
                                    path().string() + " (Is a directory)",
                                0),
              0u)
        << messages[0];
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.year, 2002);

    messages.clear();
    saveSettings();
    // Opening a second time in the same run must stay quiet, as must the save before it. The
    // refusal has to be remembered between calls, and it shows only in the log.
    openSettings();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_TRUE(logHas("Settings not saved: settings.stn could not be read"));
}

// A full disk: the first failed save is told once with the disk's free space; the failures
// after it are logged and marked, and the mark goes when a save works again.
TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileAndIsToldOnce) {
    settings = goodBlock();
    saveSettings();
    const std::string before = readBytes(path());
    // Changed after the first save, so the old file and the block in memory now differ. The value
    // must outlast two failed saves and reach the disk with the one that works.
    settings.day = 20;

    setAtomicWriteHook([](const std::string&) { return false; });
    saveSettings();
    EXPECT_EQ(readBytes(path()), before);
    // A write goes to a temporary file first, and a failed one must not leave that file behind in
    // the game folder.
    EXPECT_TRUE(atomicTempsOf(path().string()).empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("error: Unable to save game settings. The disk of ", 0), 0u);
    EXPECT_TRUE(logHas("UNABLE TO SAVE GAME SETTINGS"));
    EXPECT_TRUE(somethingNotSaved());

    // A folder in the way of the rename fails the same way, and is only logged.
    setAtomicWriteHook(nullptr);
    // Emptied so that the check below sees only what the second failure says. The first failure
    // has already been told, so nothing may be added.
    messages.clear();
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    saveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(logHas("Not saved: " + path().string() + " (Is a directory;"));
    EXPECT_TRUE(somethingNotSaved());

    std::filesystem::remove(path());
    saveSettings();
    EXPECT_FALSE(somethingNotSaved());
    SettingsBlock saved{};
    decodeSettings(readBytes(path()), saved);
    EXPECT_EQ(saved.day, 20);
}

// One damaged field: how to spoil a good block, how to recognise the repair, and the exact line it
// must log. The what text becomes part of the test's name, so it must be unique and made only of
// letters, digits or underscores.
struct Damage {
    const char* what;
    std::function<void(SettingsBlock&)> damage;
    std::function<bool(const SettingsBlock&)> repaired;
    const char* logLine;
    // False for the two cases that damage the year or the first high score, since the repair
    // replaces the very values the shared check expects. The default lets the other entries leave
    // it out.
    bool checkOthers = true; // the year and the best high score are not the damaged field
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure reports. Without it
// the parameter would be printed as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.what;
}

class SettingsRepair : public SettingsFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsRepair, ADamagedFieldIsPutRightAndLoggedOnce) {
    const Damage& d = GetParam();
    SettingsBlock block = goodBlock();
    d.damage(block);
    writeBytes(path(), encodeSettings(block));
    ASSERT_EQ(loadSettings(), 1);
    EXPECT_TRUE(d.repaired(settings));
    int repairs = 0;
    bool found = false;
    for (const std::string& line : logLines()) {
        // The comparison counts as 0 or 1, so this adds up repair lines of any kind. A total of
        // one proves that the damaged field was logged and that no sound field was touched.
        repairs += line.rfind("Repaired settings: ", 0) == 0;
        found |= line == d.logLine;
    }
    EXPECT_EQ(repairs, 1);
    EXPECT_TRUE(found) << "expected log line: " << d.logLine;

    // Everything else loads as it was stored.
    if (d.checkOthers) {
        EXPECT_EQ(settings.year, 2004);
        EXPECT_EQ(settings.highScores[0].money, 5210);
    }
    // Checked in all cases because none of them damages entry 0 of the first round.
    EXPECT_EQ(settings.stakesRound1[0].horse, 17);
}

// The log counts high scores from one, so highScores[2] is high score 3, but gives stakes entries
// by their index, so stakesRound1[42] is entry 42. Fields are also judged against their
// neighbours' good values: raceNumber 11 is refused beside racesPerDay 10, and stakesRace 5 beside
// stakesRound 2.
INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsRepair,
    ::testing::Values(
        Damage{"unterminatedHighScore",
               [](SettingsBlock& b) {
                   // Fills the name to its last byte and leaves no terminator. The money is set as
                   // well, so the case can tell a fully cleared entry from one that only lost its
                   // name.
                   std::memset(b.highScores[2].name, 'Z', 28);
                   b.highScores[2].money = 77;
               },
               [](const SettingsBlock& b) {
                   return b.highScores[2].name[0] == 0 && b.highScores[2].money == 0;
               },
               "Repaired settings: high score 3 cleared (name not terminated)"},
        Damage{"binaryHighScoreName",
               [](SettingsBlock& b) {
                   // Five characters and the terminator make six bytes, so the name is properly
                   // ended and fails only for what it contains. The literal is split because a hex
                   // escape takes in all hex digits that follow, and a and b would join the 80.
                   std::memcpy(b.highScores[1].name,
                               "\x01\xFE\x80"
                               "ab",
                               6);
               },
               [](const SettingsBlock& b) {
                   return b.highScores[1].name[0] == 0 && b.highScores[1].money == 0;
               },
               "Repaired settings: high score 2 cleared (name not printable text)"},
        Damage{"negativeHighScore", [](SettingsBlock& b) { b.highScores[0].money = -42; },
               [](const SettingsBlock& b) {
                   return b.highScores[0].name[0] == 0 && b.highScores[0].money == 0;
               },
               "Repaired settings: high score 1 cleared (negative money)", false},
        Damage{"year", [](SettingsBlock& b) { b.year = -1229815605; },
               [](const SettingsBlock& b) { return b.year == 2002; },
               "Repaired settings: year -1229815605 out of range, set to 2002", false},
        Damage{"daysUntilStakes", [](SettingsBlock& b) { b.daysUntilStakes = 766388160; },
               [](const SettingsBlock& b) { return b.daysUntilStakes == 10; },
               "Repaired settings: daysUntilStakes 766388160 out of range, set to 10"},
        Damage{"raceNumberZero", [](SettingsBlock& b) { b.raceNumber = 0; },
               [](const SettingsBlock& b) { return b.raceNumber == 1; },
               "Repaired settings: raceNumber 0 out of range, set to 1"},
        Damage{"stakesRaceOutsideTheRound", [](SettingsBlock& b) { b.stakesRace = 5; },
               [](const SettingsBlock& b) { return b.stakesRace == 1; },
               "Repaired settings: stakesRace 5 out of range, set to 1"},
        Damage{"playerCountHigh", [](SettingsBlock& b) { b.playerCount = 9; },
               [](const SettingsBlock& b) { return b.playerCount == 1; },
               "Repaired settings: playerCount 9 out of range, set to 1"},
        Damage{"playerCountZero", [](SettingsBlock& b) { b.playerCount = 0; },
               [](const SettingsBlock& b) { return b.playerCount == 1; },
               "Repaired settings: playerCount 0 out of range, set to 1"},
        Damage{"racesPerDay", [](SettingsBlock& b) { b.racesPerDay = 0; },
               [](const SettingsBlock& b) { return b.racesPerDay == 10; },
               "Repaired settings: racesPerDay 0 out of range, set to 10"},
        Damage{"dayZero", [](SettingsBlock& b) { b.day = 0; },
               [](const SettingsBlock& b) { return b.day == 1; },
               "Repaired settings: day 0 out of range, set to 1"},
        Damage{"day32", [](SettingsBlock& b) { b.day = 32; },
               [](const SettingsBlock& b) { return b.day == 1; },
               "Repaired settings: day 32 out of range, set to 1"},
        Damage{"month14", [](SettingsBlock& b) { b.month = 14; },
               [](const SettingsBlock& b) { return b.month == 1; },
               "Repaired settings: month 14 out of range, set to 1"},
        Damage{"raceNumber", [](SettingsBlock& b) { b.raceNumber = 11; },
               [](const SettingsBlock& b) { return b.raceNumber == 1; },
               "Repaired settings: raceNumber 11 out of range, set to 1"},
        Damage{"cardRace", [](SettingsBlock& b) { b.cardRace = -1; },
               [](const SettingsBlock& b) { return b.cardRace == 0; },
               "Repaired settings: cardRace -1 out of range, set to 0"},
        Damage{"stakesRound", [](SettingsBlock& b) { b.stakesRound = 5; },
               [](const SettingsBlock& b) { return b.stakesRound == 0; },
               "Repaired settings: stakesRound 5 out of range, set to 0"},
        Damage{"stakesRace", [](SettingsBlock& b) { b.stakesRace = 11; },
               [](const SettingsBlock& b) { return b.stakesRace == 1; },
               "Repaired settings: stakesRace 11 out of range, set to 1"},
        Damage{"stakesHorseHigh", [](SettingsBlock& b) { b.stakesRound1[42].horse = 181; },
               [](const SettingsBlock& b) { return b.stakesRound1[42].horse == 0; },
               "Repaired settings: stakes round 1 entry 42 horse 181 out of range, set to 0"},
        Damage{"stakesHorseNegative", [](SettingsBlock& b) { b.stakesRound3[19].horse = -4; },
               [](const SettingsBlock& b) { return b.stakesRound3[19].horse == 0; },
               "Repaired settings: stakes round 3 entry 19 horse -4 out of range, set to 0"},
        Damage{"postTimeLength", [](SettingsBlock& b) { b.postTimeLength = 6; },
               [](const SettingsBlock& b) {
                   // The length must be repaired before the post time is restarted from it. The
                   // minutes then become 1, neither the 6 from the damaged field nor the 3 that
                   // was stored, and this adds no second repair line.
                   return b.postTimeLength == 1 && b.postMinutes == 1 && b.postSeconds == 0.0f;
               },
               "Repaired settings: postTimeLength 6 out of range, set to 1"}),
    [](const auto& info) { return std::string(info.param.what); });

// Hands the block straight to repairSettings, because loadSettings restarts the post time and
// would hide bad values in these two fields. The return value counts the repairs, and the minutes
// go back to the block's own postTimeLength of 3.
TEST_F(SettingsFile, TheRepairAlsoCatchesAPostTimeItWasGiven) {
    SettingsBlock b = goodBlock();
    b.postMinutes = -2;
    b.postSeconds = std::nanf("");
    EXPECT_EQ(repairSettings(b), 2);
    EXPECT_EQ(b.postMinutes, 3);
    EXPECT_EQ(b.postSeconds, 0.0f);
    EXPECT_TRUE(logHas("Repaired settings: postMinutes -2 out of range, set to 3"));
    EXPECT_TRUE(logHas("Repaired settings: postSeconds not a number, set to 0"));
}

TEST_F(SettingsFile, AForeignFileLoadsIntoABlockTheGameCanRunWith) {
    std::string junk;
    gameSrand(99);
    // 4000 bytes are 1484 more than the block needs, which leaves room for the carriage return and
    // line feed pairs that shrink to one byte. The fixed seed gives the same junk on each run.
    for (int i = 0; i < 4000; ++i) {
        junk += static_cast<char>(gameRand() & 0xFF);
    }
    writeBytes(path(), junk);
    ASSERT_EQ(loadSettings(), 1);
    // One pass must be enough. If putting one field right could push another out of range, this
    // second pass would find something to do.
    EXPECT_EQ(repairSettings(settings), 0); // nothing left to repair
    for (const HighScore& h : settings.highScores) {
        EXPECT_NE(std::memchr(h.name, 0, sizeof h.name), nullptr);
    }
    EXPECT_GE(settings.playerCount, 1);
    EXPECT_LE(settings.playerCount, 4);
}
} // namespace
