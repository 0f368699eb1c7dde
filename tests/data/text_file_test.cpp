// SPDX-License-Identifier: GPL-3.0-or-later
// The game folder's text files and what happens to one that does not read, as one table over
// every file: garbage is kept aside and the file starts afresh; a pipe, a device or a huge file
// is left as it is and never saved over; either way the loader says so once. And the reader's
// own rules: lines, whole numbers, names counted in characters.
#include "data/data_fixture.h"

#include "data/game_folder.h"
#include "data/hall_of_fame.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// One file of the game folder: its name, how the game loads it (the message it gives, empty for
// none) and saves it.
struct GameFile {
    // Also tells the policy test which file it has, as game.sav reports its message in a different
    // way from the others.
    const char* name;
    std::function<std::string()> load;
    std::function<bool()> save;
};

const GameFile Files[] = {
    {"history.txt", loadHistoryFile, saveHistoryFile},
    {"hall.txt", loadHallFile, saveHallFile},
    {"options.txt", loadOptions, saveOptions},
    {"game.sav",
     [] {
         // The word returned here only signals that damage was found. The text for the player goes
         // to the fixture's messages, and the policy test reads it there.
         SavedGame game;
         return readSavedGame(game) == SavedGameLoad::Damaged ? std::string("damaged") : "";
     },
     [] {
         // Gives saveGame one named player to write, since the garbage case expects the save after
         // the load to succeed.
         settings.playerCount = 1;
         std::strcpy(player(1).name, "Ann");
         return saveGame();
     }},
};

// Garbage can be read but makes no sense, and the other three must not be read at all. The first
// file's struct of the same name does not clash, as both sit in unnamed namespaces.
enum class Damage { Garbage, Pipe, DevZero, Huge };

struct PolicyCase {
    // Points into Files, which lives as long as the program, so the cases can be copied freely.
    const GameFile* file;
    Damage damage;
};
// The cases have no name generator and run under plain numbers, so this text tells them apart.
// Case 6, for example, prints as "hall.txt 2", the /dev/zero link.
void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.file->name << " " << static_cast<int>(c.damage);
}

class DamagedFilePolicy : public DataFixture, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(DamagedFilePolicy, GarbageIsKeptAsideAndTheRestIsLeftAndNeverSavedOver) {
    const PolicyCase& c = GetParam();
    const fs::path path = folder / c.file->name;
    switch (c.damage) {
    case Damage::Garbage:
        writeBytes(path, std::string("\x01garbage\xFF\n", 10));
        break;
    case Damage::Pipe:
        // Opening a pipe for reading normally waits for a writer, and there is none here. A loader
        // that opened it like a plain file would hang the test.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Damage::DevZero:
        // Reading /dev/zero never reaches an end, so a loader that reads until the file runs out
        // would not return.
        fs::create_symlink("/dev/zero", path);
        break;
    case Damage::Huge:
        writeBytes(path, "");
        // Extends the empty file to 100 MiB without writing any data, so on most file systems the
        // case costs hardly any disk space.
        fs::resize_file(path, 100u << 20);
        break;
    }
    const std::string told = c.file->load();
    EXPECT_FALSE(told.empty()) << "nothing said of a damaged " << c.file->name;
    const bool gameSav = std::string(c.file->name) == "game.sav";
    if (gameSav) {
        ASSERT_EQ(messages.size(), 1u);
    }
    const std::string message = gameSav ? messages[0] : told;
    if (c.damage == Damage::Garbage) {
        // Stops at the opening bracket because the reason inside it may differ from file to file.
        EXPECT_NE(message.find(path.string() + " is damaged ("), std::string::npos) << message;
        EXPECT_NE(message.find("It has been kept as " + path.string() + ".bad"), std::string::npos)
            << message;
        EXPECT_EQ(readBytes(path.string() + ".bad"), std::string("\x01garbage\xFF\n", 10));
        // Moving the garbage aside frees the name, so this save must work and leave no mark of
        // something unsaved.
        EXPECT_TRUE(c.file->save());
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_FALSE(somethingNotSaved());
        return;
    }
    EXPECT_NE(message.find("cannot read its"), std::string::npos) << message;
    EXPECT_NE(message.find(c.damage == Damage::Huge ? "(larger than a file of its kind can be)"
                                                    : "(not a plain file)"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("that file is left as it is"), std::string::npos) << message;
    // The refusal depends on the load before it, which has to remember that this path could not be
    // read.
    EXPECT_FALSE(c.file->save()) << c.file->name << " was saved over";
    EXPECT_TRUE(fileNotSaved(path.string()));
    EXPECT_FALSE(fs::exists(path.string() + ".bad"));
    // A save that wrote a temporary file and renamed it would have left a regular file here in
    // place of the pipe or the link. The default branch is the huge file, as garbage has already
    // returned.
    switch (c.damage) {
    case Damage::Pipe:
        EXPECT_TRUE(fs::is_fifo(path));
        break;
    case Damage::DevZero:
        EXPECT_TRUE(fs::is_symlink(path));
        break;
    default:
        EXPECT_EQ(fs::file_size(path), 100u << 20);
    }
}

std::vector<PolicyCase> everyFileAndDamage() {
    std::vector<PolicyCase> cases;
    for (const GameFile& f : Files) {
        // Four files with four kinds of damage give 16 cases. A new entry in Files gets all four
        // without further changes.
        for (Damage d : {Damage::Garbage, Damage::Pipe, Damage::DevZero, Damage::Huge}) {
            cases.push_back({&f, d});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFilePolicy, ::testing::ValuesIn(everyFileAndDamage()));

TEST(TextLines, ReadCrLfAndLfAndALastLineWithoutItsEnd) {
    // Covers a CR LF end, a bare LF, an empty line, and a last line whose lone carriage return is
    // dropped too. The empty line is counted, so number() ends at 4.
    const std::string bytes = "one\r\ntwo\n\nfour\r";
    TextLines lines(bytes);
    std::vector<std::string> read;
    for (std::string line; lines.next(line);) {
        read.push_back(line);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_EQ(lines.number(), 4);
    EXPECT_TRUE(lines.atEnd());
}

TEST(WholeNumbers, AreDigitsWithAnOptionalMinusWithinTheirRange) {
    const struct {
        const char* text;
        // Both bounds are inclusive: 2147483647 reads when it is the upper limit, and one more
        // does not. The 20-digit case is too large even for 64 bits, so a number that wrapped
        // around while being added up could be taken for a good one.
        int64_t lo, hi;
        bool reads;
        int32_t value;
    } cases[] = {
        {"0", INT32_MIN, INT32_MAX, true, 0},
        {"-17", INT32_MIN, INT32_MAX, true, -17},
        {"2147483647", INT32_MIN, INT32_MAX, true, INT32_MAX},
        {"2147483648", INT32_MIN, INT32_MAX, false, 0},
        {"99999999999999999999", INT32_MIN, INT32_MAX, false, 0},
        {"12", 0, 9, false, 0},
        {"-", INT32_MIN, INT32_MAX, false, 0},
        {"", INT32_MIN, INT32_MAX, false, 0},
        {"+5", INT32_MIN, INT32_MAX, false, 0},
        {"5 ", INT32_MIN, INT32_MAX, false, 0},
        {" 5", INT32_MIN, INT32_MAX, false, 0},
        {"0x10", INT32_MIN, INT32_MAX, false, 0},
    };
    for (const auto& c : cases) {
        // The marker shows that a failed parse leaves the caller's value untouched, so a caller
        // can keep a default there.
        int32_t value = -99;
        EXPECT_EQ(parseWholeNumber(c.text, value, c.lo, c.hi), c.reads) << c.text;
        EXPECT_EQ(value, c.reads ? c.value : -99) << c.text;
    }
}

// Names have two limits, one in characters and one in bytes, and must meet both. Cutting keeps
// whole characters: three two-byte letters under a limit of five bytes come out as two letters,
// four bytes, because the fifth byte would split the third.
TEST(Names, CountCharactersWithinTheirBytes) {
    EXPECT_EQ(characterCount("Zo\xC3\xAB O'Brien"), 11u);
    EXPECT_EQ(checkNameFits("Zo\xC3\xAB O'Brien", 11, 27), NameFit::Fits);
    EXPECT_EQ(checkNameFits("", 11, 27), NameFit::Empty);
    EXPECT_EQ(checkNameFits("Twelve chars", 11, 27), NameFit::TooLong);
    // Three characters meet the limit of three, but at three bytes each they need nine bytes where
    // eight are allowed.
    EXPECT_EQ(checkNameFits("\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1", 3, 8), NameFit::TooLong);
    // Control characters, then malformed UTF-8: a sequence cut short, overlong forms, a byte that
    // is never valid, a surrogate, and a value above U+10FFFF. All are short enough for both
    // limits, so only their content can be the reason for refusal.
    for (const char* bad : {"A\tB", "A\rB", "A\x7F", "A\xC3", "A\xC0\x80", "A\xFF", "A\xE0\x80\xAF",
                            "A\xED\xA0\x80", "A\xF4\x90\x80\x80"}) {
        EXPECT_EQ(checkNameFits(bad, 11, 27), NameFit::Unprintable) << bad;
    }
    // Cut to fit, never through a character.
    EXPECT_EQ(cutToFit("\xC3\xA9\xC3\xA9\xC3\xA9", 10, 5), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cutToFit("abc\xC3\xA9", 4, 27), "abc\xC3\xA9");
    EXPECT_EQ(cutToFit("abcdef", 3, 27), "abc");
}
} // namespace
