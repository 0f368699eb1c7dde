// SPDX-License-Identifier: GPL-3.0-or-later
// hall.txt: the hall read back the same, its tables kept in order and to size, and a damaged
// file kept aside with one message and an empty hall.
#include "data/data_fixture.h"

#include "data/hall_of_fame.h"

#include <cstring>

namespace {
// Fills the shared hallOfFame through its add functions, saves it to hall.txt in the fixture's
// temporary folder, clears it, loads it again and compares the two states byte by byte. A
// parameterised test then writes damaged text to the same path and checks the message, the copy
// kept aside and the emptied hall. The order of the steps matters: a load proves something about
// the file when memory was cleared or filled differently just before.
HallDay aDay(int32_t profit, const char* who) {
    HallDay d{};
    d.year = 2002;
    d.month = 3;
    d.day = 4;
    d.profit = profit;
    std::strcpy(d.player, who);
    return d;
}

class HallFile : public DataFixture {
  protected:
    std::filesystem::path path() const { return folder / "hall.txt"; }
};

TEST_F(HallFile, TheTablesKeepTheirOrderAndSizeAndReadBackTheSame) {
    HallOfFame& hall = hallOfFame;
    // The profits run 101, 202 up to 606, then 7, 108 up to 512, so the days arrive out of order.
    // With ten kept, 7 and 101 drop out and 108 is the lowest left.
    for (int i = 1; i <= 12; ++i) {
        addBestDay(hall, aDay(100 * (i % 7) + i, "Ann"));
    }
    EXPECT_FALSE(addBestDay(hall, aDay(0, "Bo"))) << "a day without profit";
    EXPECT_FALSE(addBestDay(hall, aDay(1, "Bo"))) << "below the tenth";
    ASSERT_EQ(hall.dayCount, HallBestDaysKept);
    for (int i = 1; i < hall.dayCount; ++i) {
        EXPECT_GE(hall.days[i - 1].profit, hall.days[i].profit);
    }
    addOwnerPurse(hall, "Ann", 500);
    addOwnerPurse(hall, " Bo b ", 700); // a player's name may begin and end with a space
    addOwnerPurse(hall, "Ann", 400);    // Ann's purses add up and pass Bo's
    ASSERT_EQ(hall.ownerCount, 2);
    EXPECT_STREQ(hall.owners[0].name, "Ann");
    EXPECT_EQ(hall.owners[0].purses, 900);
    HallChampion c{};
    c.year = 2002;
    c.month = 1;
    c.day = 15;
    std::strcpy(c.horse, "Velvet Caravan");
    std::strcpy(c.odds, "7/2");
    c.winPriceCents = 900;
    // This entry has an empty owner and the next a UTF-8 one, so the file must bring both forms
    // back.
    addChampion(hall, c);
    std::strcpy(c.owner, "Zo\xC3\xAB");
    addChampion(hall, c);
    ASSERT_TRUE(saveHallFile());

    // A copy is needed because hall refers to hallOfFame itself, which the reset clears.
    const HallOfFame before = hall;
    resetHallOfFame();
    EXPECT_EQ(loadHallFile(), "");
    // This compares padding and the bytes behind a name's end as well as the values, which is why
    // the entries above start zeroed.
    EXPECT_EQ(std::memcmp(&before, &hallOfFame, sizeof before), 0);
    EXPECT_NE(readBytes(path()).find("  owner Zo\xC3\xAB\n"), std::string::npos);
}

struct BadHall {
    const char* what;
    std::string bytes;
    const char* problem;
};
// GoogleTest finds this by argument lookup and prints the short label in place of the struct's raw
// bytes.
void PrintTo(const BadHall& b, std::ostream* os) {
    *os << b.what;
}
class DamagedHall : public HallFile, public ::testing::WithParamInterface<BadHall> {};

TEST_P(DamagedHall, IsKeptAsideWithOneMessageAndTheHallStartsEmpty) {
    // An owner already in memory shows that a failed load empties the hall and does not just leave
    // it as it was.
    addOwnerPurse(hallOfFame, "Ann", 10);
    writeBytes(path(), GetParam().bytes);
    const std::string told = loadHallFile();
    EXPECT_NE(told.find(GetParam().problem), std::string::npos) << told;
    EXPECT_NE(told.find("hall.txt.bad"), std::string::npos);
    EXPECT_EQ(readBytes(folder / "hall.txt.bad"), GetParam().bytes);
    EXPECT_EQ(hallOfFame.ownerCount, 0);
    EXPECT_TRUE(saveHallFile()) << "the game writes a whole new one";
}

// Puts the valid version line in front, so that a case fails on its body and not on its first
// line.
std::string hall(const std::string& body) {
    return std::string(HallVersionLine) + "\n" + body;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedHall,
    ::testing::Values(
        BadHall{"empty", "", "empty"},
        BadHall{"foreign", "GIF89a", "not a Stridemark hall of fame"},
        BadHall{"truncated", hall("owner purses 5\n  name Ann\n"), "ends before"},
        BadHall{"owners out of order",
                hall("owner purses 5\n  name A\nowner purses 9\n  name B\nend\n"), "in order"},
        BadHall{"owner twice", hall("owner purses 9\n  name A\nowner purses 5\n  name A\nend\n"),
                "twice"},
        BadHall{"no name", hall("day year 2002 month 1 day 1 profit 5\n  player\nend\n"),
                "not a name"},
        BadHall{"champion after a day",
                hall("day year 2002 month 1 day 1 profit 5\n  player A\nchampion year 2002 month "
                     "1 day 1 odds 2/1 price 600\n  horse H\n  owner\nend\n"),
                "not a champion, a day"},
        BadHall{"month 14",
                hall("champion year 2002 month 14 day 1 odds 2/1 price 600\n  horse H\n  "
                     "owner\nend\n"),
                "not a champion's line"}));
} // namespace
