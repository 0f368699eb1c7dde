// SPDX-License-Identifier: GPL-3.0-or-later
// Join codes: drawn from the system, not the game's seeded generator; typed codes read
// forgivingly; and the guard that shuts out an address after five wrong codes in a minute.
#include "net/join_code.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

const std::string Code = "K7M2PQ";
const char* const Wrong = "K7M2PR";
} // namespace

TEST(JoinCode, DrawnFromTheSystemNotTheGamesGenerator) {
    std::set<std::string> codes;
    for (int i = 0; i < 20; ++i) {
        // The game's generator at the same seed before every draw: a code made from it would
        // come out the same each time.
        gameSrand(1);
        std::string code, problem;
        ASSERT_TRUE(drawJoinCode(code, problem)) << problem;
        ASSERT_EQ(code.size(), static_cast<std::size_t>(JoinCodeLength));
        for (char c : code) {
            EXPECT_TRUE(isJoinCodeChar(c)) << code;
        }
        codes.insert(code);
    }
    EXPECT_GE(codes.size(), 19u);
}

TEST(JoinCode, TypedCodesAreReadForgivingly) {
    const struct {
        const char* typed;
        const char* code; // nullptr: no code
    } cases[] = {
        {"K7M2PQ", "K7M2PQ"},   {"k7m2pq", "K7M2PQ"}, {" k7m-2pq ", "K7M2PQ"}, {"K7M2P", nullptr},
        {"K7M2PQA", nullptr},   {"K7M2P0", nullptr},  {"K7M2PO", nullptr},     {"K7M2P1", nullptr},
        {"K7M2P\xC3", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string code = "stale";
        EXPECT_EQ(normaliseJoinCode(c.typed, code), c.code != nullptr) << c.typed;
        EXPECT_EQ(code, c.code ? c.code : "") << c.typed;
    }
}

TEST(JoinGuard, FiveWrongCodesAMinuteShutAnAddressOutEvenWithTheRightOne) {
    JoinGuard guard;
    guard.clock = fakeClock;
    fakeNow = 1000000;
    for (int i = 0; i < JoinTriesPerMinute; ++i) {
        EXPECT_EQ(checkJoinCode(guard, 7, Wrong, Code), JoinCheck::WrongCode) << i;
        fakeNow += 1000;
    }
    EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::TooManyTries);
    // Another address is its own count.
    EXPECT_EQ(checkJoinCode(guard, 8, Code.c_str(), Code), JoinCheck::Seat);
    // The first wrong code leaves the minute at 1,060,000: one more try then, and no more.
    fakeNow = 1059999;
    EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::TooManyTries);
    fakeNow = 1060000;
    EXPECT_EQ(checkJoinCode(guard, 7, Wrong, Code), JoinCheck::WrongCode);
    EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::TooManyTries);
    fakeNow = 1061000;
    EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::Seat);
}

TEST(JoinGuard, RightCodesCountForNothing) {
    JoinGuard guard;
    guard.clock = fakeClock;
    fakeNow = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::Seat);
    }
    for (int i = 0; i < JoinTriesPerMinute; ++i) {
        EXPECT_EQ(checkJoinCode(guard, 7, Wrong, Code), JoinCheck::WrongCode);
    }
}

TEST(JoinGuard, AShutOutAddressStaysShutWhileManyOthersFillTheTable) {
    JoinGuard guard;
    guard.clock = fakeClock;
    fakeNow = 0;
    for (int i = 0; i < JoinTriesPerMinute; ++i) {
        checkJoinCode(guard, 7, Wrong, Code);
    }
    for (uint32_t a = 100; a < 100 + 3 * JoinGuardAddresses; ++a) {
        fakeNow += 10;
        EXPECT_EQ(checkJoinCode(guard, a, Wrong, Code), JoinCheck::WrongCode);
    }
    EXPECT_EQ(checkJoinCode(guard, 7, Code.c_str(), Code), JoinCheck::TooManyTries);
    EXPECT_LE(guard.used, JoinGuardAddresses);
}
