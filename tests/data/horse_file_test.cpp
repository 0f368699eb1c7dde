// SPDX-License-Identifier: GPL-3.0-or-later
// Horse files: the reader's limits and conversions, the writer's exact bytes, repairs of
// damaged values, and the pool regeneration.
#include "data/data_fixture.h"

#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/random.h"

#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using HorseFiles = DataFixture;

// Slot 4 and horse 7 differ on purpose, so that a mix-up of slot index and file number would show.
TEST_F(HorseFiles, LoadsAHorseAndWritesItBackAfterASecondPlace) {
    writeBytes(horsePath(7), "Eleven Char~\r\n12.5\r\n30.0\r\n9.5\r\n8.0\r\n14\r\n3\r\n2\r\n1\r\n");
    ASSERT_EQ(loadRunner(4, 7), 1);
    const Runner& r = runners[4];
    EXPECT_STREQ(r.name, "Eleven Char");
    EXPECT_EQ(r.earlyPace, 12.5f);
    EXPECT_EQ(r.midPace, 30.0f);
    EXPECT_EQ(r.latePace, 9.5f);
    EXPECT_EQ(r.stamina, 8.0f);
    EXPECT_EQ(r.races, 14);
    EXPECT_EQ(r.wins, 3);
    EXPECT_EQ(r.places, 2);
    EXPECT_EQ(r.shows, 1);
    EXPECT_EQ(r.fileNumber, 7);
    EXPECT_EQ(r.filled, 1);
    EXPECT_EQ(usedHorseNumbers[7], 1);

    // A second place adds one to races (14 to 15) and one to places (2 to 3); wins and shows stay
    // as loaded.
    runners[4].place = 2;
    saveRunners();
    // The saved text has no line end after the last count, though the file that was read had one.
    EXPECT_EQ(readBytes(horsePath(7)),
              "Eleven Char~\r\n12.5\r\n30.0\r\n9.5\r\n8.0\r\n15\r\n3\r\n3\r\n1");
    EXPECT_TRUE(atomicTempsOf(horsePath(7).string()).empty());
}

// The result is counted in the runner's record whether or not a file belongs to it; file number 0
// means there is none to write.
TEST_F(HorseFiles, AnEmptySlotIsCountedButNoFileIsWritten) {
    writeHorse(3, 0);
    ASSERT_EQ(loadRunner(0, 3), 1);
    runners[0].place = 3;
    runners[5].place = 1; // fileNumber 0
    saveRunners();
    EXPECT_EQ(runners[5].races, 1);
    EXPECT_EQ(runners[5].wins, 1);
    EXPECT_EQ(runners[0].shows, 1);
    std::vector<std::string> files;
    // Listing the whole folder catches a stray 0.txt or a leftover temporary file, which a check
    // of 3.txt alone would miss.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "horses")) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"3.txt"});
}

TEST_F(HorseFiles, AMissingFileLeavesTheSlotUntouched) {
    // 55 is a marker: it must survive, because a failed load may not half-fill the slot or mark
    // the horse as used.
    runners[2].fileNumber = 55;
    EXPECT_EQ(loadRunner(2, 12), 0);
    EXPECT_EQ(runners[2].fileNumber, 55);
    EXPECT_EQ(usedHorseNumbers[12], 0);
}

// The fields checked come from both ends of the file. Since shows is the ninth line, a name or
// number that spilled into the next field would turn up there. Cases without a flaw leave out the
// last member and get 0.
struct ParseCase {
    const char* what;
    std::string bytes;
    const char* name;
    float early, mid;
    int races, shows;
    unsigned flaws = 0;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class HorseFileParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HorseFileParsing, ReadsWholeLines) {
    const ParseCase& c = GetParam();
    // Starting from 99 shows that the parser sets the flaws itself, to 0 for a sound file, and
    // does not just add bits to what the caller had.
    unsigned flaws = 99;
    HorseFile h = parseHorseFile(c.bytes, &flaws);
    EXPECT_STREQ(h.name, c.name);
    EXPECT_EQ(h.earlyPace, c.early);
    EXPECT_EQ(h.midPace, c.mid);
    EXPECT_EQ(h.races, c.races);
    EXPECT_EQ(h.shows, c.shows);
    EXPECT_EQ(flaws, c.flaws);
}

// Its first 23 characters are ten letters, a space, ten letters, a space and one letter:
// "Abcdefghij Abcdefghij A".
const std::string fortyLetters = "Abcdefghij Abcdefghij Abcdefghij Abcdefgh";

// The parser takes the leading number of a line and drops what follows it, so " -2.5xyz" gives
// -2.5 and "+3e1" gives 30. Text without a number and missing lines give 0 with no flaw; raising a
// pace to 1 happens later, in loadRunner. Counts outside 0 to 99999999 are held to the nearer end
// and flagged. Fourteen two-byte letters become thirteen, 26 bytes, because byte 27 would be half
// a letter. The binary name needs its explicit length of 10, or the string would stop at its zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, HorseFileParsing,
    ::testing::Values(
        ParseCase{"crlf", "Copper Lantern~\r\n5.5\r\n6.0\r\n7\r\n8\r\n9\r\n1\r\n2\r\n3",
                  "Copper Lantern", 5.5f, 6.0f, 9, 3},
        ParseCase{"lf", "Copper Lantern~\n5.5\n6.0\n7\n8\n9\n1\n2\n3\n", "Copper Lantern", 5.5f,
                  6.0f, 9, 3},
        ParseCase{"no tilde", "Plain Name\r\n1.5\r\n2", "Plain Name", 1.5f, 2.0f, 0, 0},
        ParseCase{"text after tilde", "Brass~Kettle\r\n4\r\n4", "Brass", 4.0f, 4.0f, 0, 0},
        ParseCase{"blanks, sign and junk", "A~\r\n -2.5xyz\r\n+3e1\r\n1\r\n1\r\n 12abc\r\n", "A",
                  -2.5f, 30.0f, 12, 0},
        ParseCase{"not a number", "A~\r\nfast\r\n\r\n", "A", 0.0f, 0.0f, 0, 0},
        ParseCase{"missing lines read 0", "Short~\r\n10.0", "Short", 10.0f, 0.0f, 0, 0},
        ParseCase{"23-character name",
                  "ABCDEFGHIJKLMNOPQRSTUVW~\r\n5\r\n6\r\n7\r\n8\r\n9\r\n0\r\n0\r\n1",
                  "ABCDEFGHIJKLMNOPQRSTUVW", 5.0f, 6.0f, 9, 1},
        // A longer name is cut to 23 characters and no field after it moves.
        ParseCase{"24-character name",
                  "ABCDEFGHIJKLMNOPQRSTUVWX~\r\n5\r\n6\r\n7\r\n8\r\n9\r\n0\r\n0\r\n1",
                  "ABCDEFGHIJKLMNOPQRSTUVW", 5.0f, 6.0f, 9, 1, HorseNameCut},
        ParseCase{"40-character name", fortyLetters + "~\r\n5\r\n6\r\n7\r\n8\r\n14\r\n3\r\n2\r\n1",
                  "Abcdefghij Abcdefghij A", 5.0f, 6.0f, 14, 1, HorseNameCut},
        // Names count characters: 23 with an accent fit, in 24 bytes.
        ParseCase{"23 characters in 24 bytes", "ABCDEFGHIJKLMNOPQRSTUV\xC3\xA9~\r\n5",
                  "ABCDEFGHIJKLMNOPQRSTUV\xC3\xA9", 5.0f, 0.0f, 0, 0},
        // Fourteen two-byte letters are 28 bytes: cut to the record's 27, never through a
        // character.
        ParseCase{"cut before a UTF-8 character",
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9~\r\n5",
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                  5.0f, 0.0f, 0, 0, HorseNameCut},
        // Number lines are read whole: nine and ten digits, and counts held to their range.
        ParseCase{"9-character number", "A~\r\n123456789\r\n6", "A", 123456789.0f, 6.0f, 0, 0},
        ParseCase{"ten-digit count", "A~\r\n5\r\n6\r\n7\r\n8\r\n1234567890\r\n7\r\n0\r\n2", "A",
                  5.0f, 6.0f, 99999999, 2, HorseCountClamped},
        ParseCase{"negative count", "A~\r\n5\r\n6\r\n7\r\n8\r\n-4\r\n0\r\n0\r\n1", "A", 5.0f, 6.0f,
                  0, 1, HorseCountClamped},
        // Not a horse at all.
        ParseCase{"empty file", "", "", 0.0f, 0.0f, 0, 0, HorseNameUnreadable},
        ParseCase{"blank name", "   ~\r\n5\r\n5", "   ", 5.0f, 5.0f, 0, 0, HorseNameUnreadable},
        ParseCase{"binary name", std::string("\x01\x9F\xFFz\0q~\r\n5", 10), "\x01\x9F\xFFz", 5.0f,
                  0.0f, 0, 0, HorseNameUnreadable}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in a test name, so "23-character
        // name" becomes "23_character_name". Two labels that differ only in punctuation would
        // collide, so keep them distinct.
        std::string s = info.param.what;
        for (char& ch : s) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return s;
    });

// A horse with a name too long for the format races under its first 23 characters and is
// written back that way; a file with no name is never drawn and stays as it was.
TEST_F(HorseFiles, ALongNameIsCutAndLoggedAndAFileWithNoNameIsNoHorse) {
    writeBytes(horsePath(7),
               fortyLetters + "~\r\n12.5\r\n30.0\r\n9.5\r\n8.0\r\n14\r\n3\r\n2\r\n1\r\n");
    ASSERT_EQ(loadRunner(0, 7), 1);
    EXPECT_STREQ(runners[0].name, "Abcdefghij Abcdefghij A");
    EXPECT_TRUE(
        logHas("Horse #7: name longer than 23 characters, cut to \"Abcdefghij Abcdefghij A\""));
    // A win takes races from 14 to 15 and wins from 3 to 4. The unchanged paces and the other
    // counts show that the cut name moved no field.
    runners[0].place = 1;
    saveRunners();
    EXPECT_EQ(readBytes(horsePath(7)),
              "Abcdefghij Abcdefghij A~\r\n12.5\r\n30.0\r\n9.5\r\n8.0\r\n15\r\n4\r\n2\r\n1");

    // The length is given because the bytes include zeros, where a plain C string would end.
    const std::string garbage("\x7F\x45\x4C\x46\x02\x01\x01\0\0\0", 10);
    writeBytes(horsePath(8), garbage);
    runners[3].fileNumber = 55;
    // An unreadable name is refused like a missing file: the slot keeps its marker 55 and the
    // number stays unused. The difference is that the horse is now marked as damaged and a line is
    // logged.
    EXPECT_EQ(loadRunner(3, 8), 0);
    EXPECT_TRUE(horseFileDamaged(8));
    EXPECT_EQ(runners[3].fileNumber, 55);
    EXPECT_EQ(usedHorseNumbers[8], 0);
    EXPECT_TRUE(logHas("Horse #8: "));
    EXPECT_EQ(readBytes(horsePath(8)), garbage);
}

TEST_F(HorseFiles, DamagedPacesAndStaminaAreRaisedToOneAndLogged) {
    // Four repairs of different kinds: 0.5 is below 1, "quick" reads as 0, "nan" is not a usable
    // number, and 0 is below 1.
    writeBytes(horsePath(9), "Broken~\r\n0.5\r\nquick\r\nnan\r\n0\r\n1\r\n0\r\n0\r\n0");
    // Only 1e30 needs a repair here, because it is finite but far too large; 1.0 sits exactly on
    // the lower limit.
    writeBytes(horsePath(10), "Sound~\r\n1.0\r\n12.0\r\n1e30\r\n3.5\r\n1\r\n0\r\n0\r\n0");
    ASSERT_EQ(loadRunner(0, 9), 1);
    ASSERT_EQ(loadRunner(1, 10), 1);
    EXPECT_EQ(runners[0].earlyPace, 1.0f);
    EXPECT_EQ(runners[0].midPace, 1.0f);
    EXPECT_EQ(runners[0].latePace, 1.0f);
    EXPECT_EQ(runners[0].stamina, 1.0f);
    EXPECT_EQ(runners[1].earlyPace, 1.0f); // exactly 1 is fine
    EXPECT_EQ(runners[1].midPace, 12.0f);
    EXPECT_TRUE(std::isfinite(runners[1].latePace));
    EXPECT_LE(runners[1].latePace, 1.0e6f);
    int horse9 = 0, horse10 = 0;
    for (const std::string& line : logLines()) {
        // rfind with position 0 matches at the start of the line only, and the comparison adds 1
        // or 0. One line is expected for each repaired value, so horse 9 gives four and horse 10
        // gives one.
        horse9 += line.rfind("Repaired horse #9:", 0) == 0;
        horse10 += line.rfind("Repaired horse #10:", 0) == 0;
    }
    EXPECT_EQ(horse9, 4);
    EXPECT_EQ(horse10, 1);
}

TEST_F(HorseFiles, TheStakesPurseFollowsTheRound) {
    writeHorse(1, 0);
    // Round 0 is no stakes round and must leave the purse alone, so its expected value is the
    // marker 77; rounds 1 to 4 run from 250000 to 1000000.
    const int32_t purse[5] = {77, 250000, 500000, 750000, 1000000};
    for (int round = 0; round <= 4; ++round) {
        // Set again in each round, so that a purse left from the round before cannot pass for a
        // new one.
        stakesPurse = 77;
        settings.stakesRound = round;
        ASSERT_EQ(loadRunner(0, 1), 1);
        EXPECT_EQ(stakesPurse, purse[round]) << "round " << round;
    }
}

// Four attributes of at least 5 use up 20 of the 40 points, so a single one can reach 25 at most.
// Comparing floats with == is exact here because small whole numbers have no rounding.
TEST(PoolAttributes, AreWholeNumbersOfAtLeastFiveSummingToForty) {
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        gameSrand(seed);
        float a[4];
        drawPoolAttributes(a);
        float sum = 0;
        for (float v : a) {
            ASSERT_GE(v, 5.0f) << "seed " << seed;
            ASSERT_EQ(v, std::floor(v)) << "seed " << seed;
            sum += v;
        }
        ASSERT_EQ(sum, 40.0f) << "seed " << seed;
    }
}

// Whether the attributes above 40 can be told apart as the form of `races` draws: each draw
// adds wins x 1.0, places x 0.5 or shows x 0.1 to one attribute.
bool formExplains(double gain, int races, int wins, int places, int shows) {
    // Tries every split of the draws into a wins, b places and c shows. With 4 races and a record
    // of 1-1-1, a gain of 2.6 is explained by a = 2, b = 1, c = 1: 2 + 0.5 + 0.1.
    for (int a = 0; a <= races; ++a) {
        for (int b = 0; a + b <= races; ++b) {
            int c = races - a - b;
            // Possible gains are multiples of 0.1, so a tolerance of 0.01 absorbs float rounding
            // without accepting a neighbouring value.
            if (std::fabs(gain - (a * wins + b * 0.5 * places + c * 0.1 * shows)) < 0.01) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(HorseFiles, RegenerationRenewsEveryPoolFileAndKeepsItsNameLine) {
    for (int n = 1; n <= HorsePoolSize; ++n) {
        // Two gaps, inside the pool, check that regeneration renews files that exist and does not
        // create the others.
        if (n != 3 && n != 150) {
            writeHorse(n, n % 5);
        }
    }
    writeBytes(horsePath(4), "No Tilde Here\r\n5\r\n5\r\n5\r\n5\r\n0\r\n0\r\n0\r\n0");
    writeBytes(horsePath(5), "Lf Only~junk\n1\n1\n1\n1\n1\n1\n1\n1\n"); // LF and text after "~"
    // A runner still in memory would hold the old record of a horse whose file is being replaced,
    // so regeneration must clear the slots too.
    runners[2].fileNumber = 4;
    runners[2].wins = 9;
    regenerateHorsePool();

    EXPECT_EQ(runners[2].fileNumber, 0);
    EXPECT_EQ(runners[2].wins, 0);
    EXPECT_FALSE(std::filesystem::exists(horsePath(3)));
    EXPECT_FALSE(std::filesystem::exists(horsePath(150)));
    for (int n = 1; n <= HorsePoolSize; ++n) {
        if (n == 3 || n == 150) {
            continue;
        }
        SCOPED_TRACE("horse " + std::to_string(n));
        const std::string bytes = readBytes(horsePath(n));
        const std::string first = bytes.substr(0, bytes.find("\r\n"));
        if (n == 4) {
            EXPECT_EQ(first, "No Tilde Here");
        } else if (n == 5) {
            EXPECT_EQ(first, "Lf Only~junk");
        } else {
            EXPECT_EQ(first, "Horse " + std::to_string(n) + "~");
        }
        // Nine lines, each ended by CR LF, the last one too; no bare LF anywhere.
        int crlf = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            crlf += bytes[i] == '\r' && bytes[i + 1] == '\n';
        }
        EXPECT_EQ(crlf, 9);
        // Nine pairs and nine LF in all leave no LF without its CR. Unlike the text saveRunners
        // writes, a regenerated file also ends its last line.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 9);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

        HorseFile h = parseHorseFile(bytes);
        EXPECT_GE(h.races, 4);
        EXPECT_LE(h.races, 18);
        // The difference is the races in which the horse finished behind the first three.
        EXPECT_LE(h.wins + h.places + h.shows, h.races);
        const float a[4] = {h.earlyPace, h.midPace, h.latePace, h.stamina};
        double sum = 0;
        for (float v : a) {
            EXPECT_GE(v, 5.0f);
            sum += v;
        }
        // The basic draw gives 40 points, so whatever lies above that must come from the form, one
        // draw for each race in the new record.
        EXPECT_TRUE(formExplains(sum - 40.0, h.races, h.wins, h.places, h.shows))
            << "attributes sum to " << sum;
    }
}

// The writer is killed after its temporary file is complete and before the rename: the old
// file must still be whole, and the next save must go through.
TEST_F(HorseFiles, AWriterKilledBeforeTheRenameLeavesTheOldFileIntact) {
    writeBytes(horsePath(8), "Old Timer~\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\n4\r\n1\r\n1\r\n1");
    const std::string before = readBytes(horsePath(8));
    ASSERT_EQ(loadRunner(0, 8), 1);
    runners[0].place = 1;

    // The child works on its own copy of memory, so its hook and its counted race do not reach the
    // parent.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // _exit ends the process on the spot, without destructors or cleanup that could remove the
        // temporary file. Status 0 means that the hook was reached.
        setAtomicWriteHook([](const std::string&) -> bool { _exit(0); });
        saveRunners();
        _exit(1); // the hook never returned
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so this check comes first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(horsePath(8)), before);
    EXPECT_EQ(atomicTempsOf(horsePath(8).string()).size(), 1u);

    // The parent has not counted the race yet, so this save gives 5 races and 2 wins, not 6 and 3.
    saveRunners();
    EXPECT_EQ(readBytes(horsePath(8)),
              "Old Timer~\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\n5\r\n2\r\n1\r\n1");
    // The dead writer's file is its own: the next start clears it, and nothing else.
    EXPECT_EQ(removeAtomicLeftovers(horsePath(8).parent_path().string()), 1);
    EXPECT_TRUE(atomicTempsOf(horsePath(8).string()).empty());
    EXPECT_EQ(readBytes(horsePath(8)),
              "Old Timer~\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\n5\r\n2\r\n1\r\n1");
}

TEST_F(HorseFiles, AFailedRenameKeepsTheOldFile) {
    writeHorse(6, 2);
    const std::string before = readBytes(horsePath(6));
    ASSERT_EQ(loadRunner(0, 6), 1);
    // Returning false makes the write fail just before the rename. Unlike a killed writer, this
    // one is still alive to remove its temporary file, and the player sees no message box, just a
    // log line.
    setAtomicWriteHook([](const std::string&) { return false; });
    saveRunners();
    EXPECT_EQ(readBytes(horsePath(6)), before);
    EXPECT_TRUE(atomicTempsOf(horsePath(6).string()).empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(logHas("Unable to write horse #6"));
}
} // namespace
