// SPDX-License-Identifier: GPL-3.0-or-later
// The transport on the loopback: a host and three joining PCs in one process. A wrong code is
// refused and its PC sent away, the right one is seated, a ticket request is answered by the
// betting rules on the host, a PC that sends garbage is dropped with a log line, and a PC
// that drops rejoins to its seat.
#include "betting/betting_fixture.h"
#include "net/online_host.h"
#include "net/protocol.h"
#include "net/seats.h"
#include "platform/log.h"
#include "platform/net_transport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Joiner {
    NetEndpoint* endpoint = nullptr;
    bool connected = false;
    bool disconnected = false;
    std::vector<NetMessage> received;
};

std::vector<uint8_t> bytesOf(const NetMessage& m) {
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(encodeMessage(m, bytes, problem)) << problem;
    return bytes;
}

void send(NetEndpoint* endpoint, uint32_t peer, const NetMessage& m) {
    const std::vector<uint8_t> bytes = bytesOf(m);
    EXPECT_TRUE(netSend(endpoint, peer, bytes.data(), bytes.size()));
}

// The host's side as the game will have it: every message decoded and checked before use, a
// ticket placed by the rules for the seat that asked, anything else the end of the sender.
class LoopbackHost {
  public:
    explicit LoopbackHost(const std::string& code) : code_(code) {
        std::string problem;
        endpoint = netListenLoopback(0, 4, problem);
        EXPECT_NE(endpoint, nullptr) << problem;
        EXPECT_TRUE(seatHostPlayer(seats, 1, "Ann"));
    }
    ~LoopbackHost() { netClose(endpoint); }

    void handle(const NetEvent& e) {
        if (e.kind == NetEvent::Disconnected) {
            dropPeer(seats, e.peer);
            return;
        }
        if (e.kind != NetEvent::Received) {
            return;
        }
        NetMessage m;
        std::string problem;
        if (!decodeMessage(e.data.data(), e.data.size(), m, problem) ||
            !sentByJoiningPc(typeOf(m))) {
            drop(e, problem.empty() ? "a message only the host sends" : problem);
            return;
        }
        if (const auto* hello = std::get_if<HelloMessage>(&m)) {
            const NetMessage answer = admitJoiner(seats, guard, e.address, e.peer, *hello, code_);
            send(endpoint, e.peer, answer);
            if (std::holds_alternative<RefusedMessage>(answer)) {
                netDisconnect(endpoint, e.peer);
            }
        } else if (const auto* t = std::get_if<PlaceTicketMessage>(&m)) {
            if (!seatBelongsTo(seats, e.peer, t->player)) {
                drop(e, "a request for another PC's player");
                return;
            }
            send(endpoint, e.peer, answerTicketRequest(*t, nullptr, nullptr));
        } else if (const auto* c = std::get_if<CancelTicketMessage>(&m)) {
            if (!seatBelongsTo(seats, e.peer, c->player)) {
                drop(e, "a request for another PC's player");
                return;
            }
            send(endpoint, e.peer, answerCancelRequest(*c));
        }
    }

    NetEndpoint* endpoint = nullptr;
    OnlineSeats seats{};
    JoinGuard guard;

  private:
    void drop(const NetEvent& e, const std::string& why) {
        bugLogWritef("Online: dropped %s: %s", netAddressText(e.address).c_str(), why.c_str());
        dropPeer(seats, e.peer);
        netDrop(endpoint, e.peer);
    }

    std::string code_;
};

class NetTransportTest : public BettingFixture {};

// One pass of every endpoint: the host waits at most a millisecond for each event, the joining
// PCs not at all.
template <std::size_t N> void pumpOnce(LoopbackHost& host, Joiner* (&joiners)[N]) {
    NetEvent e;
    while (netPoll(host.endpoint, 1, e)) {
        host.handle(e);
    }
    for (Joiner* j : joiners) {
        while (j->endpoint && netPoll(j->endpoint, 0, e)) {
            if (e.kind == NetEvent::Connected) {
                j->connected = true;
            } else if (e.kind == NetEvent::Disconnected) {
                j->disconnected = true;
            } else if (e.kind == NetEvent::Received) {
                NetMessage m;
                std::string problem;
                EXPECT_TRUE(decodeMessage(e.data.data(), e.data.size(), m, problem)) << problem;
                j->received.push_back(m);
            }
        }
    }
}

} // namespace

TEST_F(NetTransportTest, WrongCodeRefusedRightCodeSeatedTicketAnsweredGarbageDropped) {
    const std::string code = "K7M2PQ";
    LoopbackHost host(code);
    ASSERT_NE(host.endpoint, nullptr);
    const uint16_t port = netPort(host.endpoint);
    ASSERT_NE(port, 0);

    Joiner stranger, friendPc, garbage;
    Joiner* joiners[] = {&stranger, &friendPc, &garbage};
    for (Joiner* j : joiners) {
        std::string problem;
        j->endpoint = netConnect("127.0.0.1", port, problem);
        ASSERT_NE(j->endpoint, nullptr) << problem;
    }
    HelloMessage hello;
    hello.nameCount = 1;
    hello.names[0] = "Bob";
    const int32_t moneyBefore = player(2).money;

    bool sentHellos = false, sentTickets = false;
    auto done = [&] {
        return stranger.disconnected && garbage.disconnected && friendPc.received.size() == 3;
    };
    // Each pass waits at most a few milliseconds for the host's next event: the loop ends by
    // itself within seconds even if a message never comes.
    for (int pass = 0; pass < 2000 && !done(); ++pass) {
        pumpOnce(host, joiners);
        if (!sentHellos && stranger.connected && friendPc.connected && garbage.connected) {
            std::memcpy(hello.code, "K7M2PR", JoinCodeLength);
            send(stranger.endpoint, 0, hello);
            std::memcpy(hello.code, code.data(), JoinCodeLength);
            send(friendPc.endpoint, 0, hello);
            const uint8_t junk[] = {4, 0xFF, 0xFF};
            EXPECT_TRUE(netSend(garbage.endpoint, 0, junk, sizeof junk));
            sentHellos = true;
        }
        if (!sentTickets && friendPc.received.size() == 1) {
            PlaceTicketMessage t;
            t.player = 2;
            t.kind = TicketKind::Win;
            t.picks[0] = 3;
            t.request = 1;
            t.stake = 100;
            send(friendPc.endpoint, 0, t);
            t.request = 2;
            t.stake = 1000;
            send(friendPc.endpoint, 0, t);
            sentTickets = true;
        }
    }
    ASSERT_TRUE(done());

    ASSERT_EQ(stranger.received.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<RefusedMessage>(stranger.received[0]));
    EXPECT_EQ(std::get<RefusedMessage>(stranger.received[0]).reason, RefusalReason::WrongCode);
    EXPECT_FALSE(host.seats.seat[2].taken); // the stranger took no seat

    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(friendPc.received[0]));
    EXPECT_EQ(std::get<WelcomeMessage>(friendPc.received[0]).seats[0], 2);
    const auto& placed = std::get<AnswerMessage>(friendPc.received[1]);
    EXPECT_EQ(placed.request, 1u);
    EXPECT_TRUE(placed.accepted);
    EXPECT_EQ(placed.money, moneyBefore - 100);
    const auto& refused = std::get<AnswerMessage>(friendPc.received[2]);
    EXPECT_EQ(refused.request, 2u);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.text, "You don't have that much money.");
    // The money moved on the host, by the rules, once.
    EXPECT_EQ(player(2).money, moneyBefore - 100);
    EXPECT_EQ(player(2).tickets.count, 1);

    bool logged = false;
    for (const std::string& line : logLines()) {
        logged = logged || line.rfind("Online: dropped 127.0.0.1: ", 0) == 0;
    }
    EXPECT_TRUE(logged);
    for (Joiner* j : joiners) {
        netClose(j->endpoint);
    }
}

TEST(NetTransport, ABusyPortIsRefusedWithAReason) {
    std::string problem;
    NetEndpoint* first = netListenLoopback(0, 1, problem);
    ASSERT_NE(first, nullptr) << problem;
    NetEndpoint* second = netListenLoopback(netPort(first), 1, problem);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(problem.find("in use"), std::string::npos) << problem;
    netClose(second);
    netClose(first);
}

TEST_F(NetTransportTest, APcThatDropsRejoinsToItsSeatItsTicketAndItsMoney) {
    const std::string code = "K7M2PQ";
    LoopbackHost host(code);
    ASSERT_NE(host.endpoint, nullptr);
    HelloMessage hello;
    std::memcpy(hello.code, code.data(), JoinCodeLength);
    hello.nameCount = 1;
    hello.names[0] = "Bob";
    const int32_t moneyBefore = player(2).money;

    Joiner first;
    Joiner* joiners[] = {&first};
    std::string problem;
    first.endpoint = netConnect("127.0.0.1", netPort(host.endpoint), problem);
    ASSERT_NE(first.endpoint, nullptr) << problem;
    bool sent = false;
    for (int pass = 0; pass < 2000 && first.received.size() < 2; ++pass) {
        pumpOnce(host, joiners);
        if (first.connected && !sent) {
            send(first.endpoint, 0, hello);
            PlaceTicketMessage t;
            t.request = 1;
            t.player = 2;
            t.kind = TicketKind::Show;
            t.picks[0] = 6;
            t.stake = 40;
            send(first.endpoint, 0, t); // in order, after the Hello: the seat is given by then
            sent = true;
        }
    }
    ASSERT_EQ(first.received.size(), 2u);
    ASSERT_TRUE(std::get<AnswerMessage>(first.received[1]).accepted);

    // The PC goes away; the host is told and keeps the seat.
    netClose(first.endpoint);
    first.endpoint = nullptr;
    for (int pass = 0; pass < 2000 && host.seats.seat[1].connected; ++pass) {
        pumpOnce(host, joiners);
    }
    ASSERT_FALSE(host.seats.seat[1].connected);
    EXPECT_EQ(player(2).tickets.count, 1); // its ticket stands

    Joiner again;
    Joiner* rejoiners[] = {&again};
    again.endpoint = netConnect("127.0.0.1", netPort(host.endpoint), problem);
    ASSERT_NE(again.endpoint, nullptr) << problem;
    sent = false;
    for (int pass = 0; pass < 2000 && again.received.size() < 2; ++pass) {
        pumpOnce(host, rejoiners);
        if (again.connected && !sent) {
            send(again.endpoint, 0, hello);
            send(again.endpoint, 0, CancelTicketMessage{2, 2, false, 0});
            sent = true;
        }
    }
    ASSERT_EQ(again.received.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<WelcomeMessage>(again.received[0]));
    EXPECT_EQ(std::get<WelcomeMessage>(again.received[0]).seats[0], 2);
    const auto& back = std::get<AnswerMessage>(again.received[1]);
    EXPECT_TRUE(back.accepted) << back.text;
    EXPECT_EQ(back.money, moneyBefore);
    netClose(again.endpoint);
}
