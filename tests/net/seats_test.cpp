// SPDX-License-Identifier: GPL-3.0-or-later
// The host's handshake: the code before any seat, names held by one player each, rejoins to
// the same seat, and nothing changed by a refusal.
#include "net/seats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t fixedClock() {
    return 0;
}

const std::string Code = "K7M2PQ";

HelloMessage helloOf(std::vector<std::string> names, const char* code = "K7M2PQ") {
    HelloMessage h;
    std::memcpy(h.code, code, JoinCodeLength);
    h.nameCount = static_cast<int32_t>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        h.names[i] = names[i];
    }
    return h;
}

class OnlineSeatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guard.clock = fixedClock;
        ASSERT_TRUE(seatHostPlayer(seats, 1, "Ann"));
    }
    NetMessage admit(uint32_t peer, const HelloMessage& hello) {
        return admitJoiner(seats, guard, 0x0100007F + peer, peer, hello, Code);
    }
    RefusalReason refusal(const NetMessage& m) {
        EXPECT_TRUE(std::holds_alternative<RefusedMessage>(m));
        return std::holds_alternative<RefusedMessage>(m) ? std::get<RefusedMessage>(m).reason
                                                         : RefusalReason{};
    }
    OnlineSeats seats{};
    JoinGuard guard;
};

} // namespace

TEST_F(OnlineSeatsTest, TheRightCodeSeatsEachNameInTheFreeSeats) {
    const NetMessage m = admit(3, helloOf({"Bob", "Cy"}));
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(m));
    const auto& w = std::get<WelcomeMessage>(m);
    EXPECT_EQ(w.seatCount, 2);
    EXPECT_EQ(w.seats[0], 2);
    EXPECT_EQ(w.seats[1], 3);
    EXPECT_TRUE(seatBelongsTo(seats, 3, 2));
    EXPECT_TRUE(seatBelongsTo(seats, 3, 3));
    EXPECT_FALSE(seatBelongsTo(seats, 3, 1)); // the host's own player
    EXPECT_FALSE(seatBelongsTo(seats, 4, 2));
    EXPECT_STREQ(seats.seat[2].name, "Cy");
}

TEST_F(OnlineSeatsTest, RefusalsChangeNoSeat) {
    const OnlineSeats before = seats;
    HelloMessage oldVersion = helloOf({"Bob"});
    oldVersion.version = ProtocolVersion + 1;
    const struct {
        HelloMessage hello;
        RefusalReason reason;
    } cases[] = {
        {oldVersion, RefusalReason::Version},
        // A stranger learns nothing of who is seated: the code is looked at first.
        {helloOf({"Ann"}, "K7M2PR"), RefusalReason::WrongCode},
        {helloOf({"Ann"}), RefusalReason::BadName},
        {helloOf({"Bob", "Bob"}), RefusalReason::BadName},
        {helloOf({"Bob", "Cy", "Dee", "Eve"}), RefusalReason::NoSeats},
    };
    for (const auto& c : cases) {
        const NetMessage m = admit(3, c.hello);
        EXPECT_EQ(refusal(m), c.reason) << c.hello.names[0];
        std::vector<uint8_t> bytes;
        std::string problem;
        EXPECT_TRUE(encodeMessage(m, bytes, problem)) << problem; // the text goes on the wire
        EXPECT_EQ(std::memcmp(&seats, &before, sizeof seats), 0);
    }
}

TEST_F(OnlineSeatsTest, ADroppedPcRejoinsToItsSeatsAndNoOneElseMayTakeThem) {
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(admit(3, helloOf({"Bob", "Cy"}))));
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(admit(4, helloOf({"Dee"}))));
    dropPeer(seats, 3);
    EXPECT_FALSE(seatBelongsTo(seats, 3, 2));
    // The dropped seats are no one's free seats.
    EXPECT_EQ(refusal(admit(5, helloOf({"Eve"}))), RefusalReason::NoSeats);
    // Back under a new connection, names in another order, each to its own seat.
    const NetMessage m = admit(6, helloOf({"Cy", "Bob"}));
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(m));
    EXPECT_EQ(std::get<WelcomeMessage>(m).seats[0], 3);
    EXPECT_EQ(std::get<WelcomeMessage>(m).seats[1], 2);
    EXPECT_TRUE(seatBelongsTo(seats, 6, 2));
    EXPECT_TRUE(seatBelongsTo(seats, 4, 4));
}

TEST_F(OnlineSeatsTest, TheGateWaitsForEveryConnectedPlayerButNotForADroppedPc) {
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(admit(3, helloOf({"Bob", "Cy"}))));
    ReadyMarks marks{};
    EXPECT_FALSE(markReady(seats, marks, 4, 2)); // not that PC's player
    EXPECT_FALSE(markReady(seats, marks, 3, 1)); // the host's own player
    EXPECT_TRUE(markReady(seats, marks, HostPeer, 1));
    EXPECT_TRUE(markReady(seats, marks, 3, 2));
    EXPECT_FALSE(everyoneReady(seats, marks)); // Cy is not
    dropPeer(seats, 3);
    EXPECT_TRUE(everyoneReady(seats, marks));
    EXPECT_FALSE(markReady(seats, marks, 3, 3)); // a dropped PC speaks for no one
    EXPECT_FALSE(everyoneReady(OnlineSeats{}, ReadyMarks{}));
}
