// SPDX-License-Identifier: GPL-3.0-or-later
// The host's answers to a joining PC's requests: the betting rules' own outcomes, the money as
// the host holds it, and the refusal in the words the host's own screens use.
#include "betting/betting_fixture.h"

#include "betting/exotic_tickets.h"
#include "net/online_host.h"
#include "race/book.h"

#include <gtest/gtest.h>

namespace {

// Fills the picks from the front and leaves the rest at the message's defaults. Nothing checks the
// list's length, so it must not hold more runners than the message has room for. The request
// always comes from player 2.
PlaceTicketMessage ask(TicketKind kind, std::initializer_list<int32_t> picks, int32_t stake,
                       bool box = false) {
    PlaceTicketMessage m;
    m.request = 1;
    m.player = 2;
    m.kind = kind;
    int i = 0;
    for (int32_t p : picks) {
        m.picks[i++] = p;
    }
    m.box = box;
    m.stake = stake;
    return m;
}

class OnlineHostTest : public BettingFixture {
  protected:
    // Player 2 gets 500 while player 1 keeps 1000, so a stake taken from the wrong seat would
    // show.
    void SetUp() override {
        BettingFixture::SetUp();
        startGame(2);
        player(2).money = 500;
    }
};

} // namespace

TEST_F(OnlineHostTest, StraightBetsFollowTheBetDialogsRules) {
    const struct {
        int32_t stake;
        bool accepted;
        int32_t money; // after the request
        const char* text;
    } cases[] = {
        {100, true, 400, ""},
        {1, false, 400, SmallestBetText},
        {401, false, 400, "You don't have that much money."},
        {400, true, 0, ""},
    };
    // The cases share one bankroll and must run in this order: 500 - 100 = 400, two refusals leave
    // 400, and a stake of exactly 400 is still accepted and leaves 0.
    for (const auto& c : cases) {
        const AnswerMessage a =
            answerTicketRequest(ask(TicketKind::Place, {3}, c.stake), nullptr, nullptr);
        EXPECT_EQ(a.accepted, c.accepted) << c.stake;
        EXPECT_EQ(a.money, c.money) << c.stake;
        EXPECT_EQ(player(2).money, c.money) << c.stake;
        EXPECT_EQ(a.text, c.text) << c.stake;
    }
    EXPECT_EQ(player(2).tickets.count, 2);
    EXPECT_EQ(player(2).tickets.tickets[0].type, BET_PLACE);
    EXPECT_EQ(player(2).tickets.tickets[0].horse, 3);
    EXPECT_EQ(player(1).money, 1000); // the seat that asked, no other
}

TEST_F(OnlineHostTest, AStakeAboveTheDaysLimitIsRefusedWithTheDialogsWords) {
    // With 5000 in hand a stake of 3000 can be paid, so the refusal has to come from the day's
    // limit.
    player(2).money = 5000;
    const AnswerMessage a = answerTicketRequest(ask(TicketKind::Win, {1}, 3000), nullptr, nullptr);
    EXPECT_FALSE(a.accepted);
    EXPECT_EQ(a.text, MostOrdinaryDayText);
    EXPECT_EQ(player(2).tickets.count, 0);
    EXPECT_EQ(player(2).money, 5000);
}

TEST_F(OnlineHostTest, ExoticsGoThroughTheBetSlipsRules) {
    EXPECT_EQ(answerTicketRequest(ask(TicketKind::Exacta, {3, 5}, 2), nullptr, nullptr).text,
              exoticRefusalText(ExoticOutcome::NoBook));
    const ExoticBook* book = waitForExoticBook();
    ASSERT_NE(book, nullptr);
    const AnswerMessage boxed =
        answerTicketRequest(ask(TicketKind::Trifecta, {3, 5, 7}, 2, true), book, nullptr);
    EXPECT_TRUE(boxed.accepted) << boxed.text;
    // A box of three runners covers 3 x 2 x 1 = 6 finishing orders, at 2 each.
    EXPECT_EQ(boxed.money, 500 - 12);
    EXPECT_EQ(player(2).exotics.count, 1);
    // 1001 is also more than the 488 left, yet the words expected are those for too large a stake.
    EXPECT_EQ(answerTicketRequest(ask(TicketKind::Exacta, {3, 5}, 1001), book, nullptr).text,
              exoticRefusalText(ExoticOutcome::StakeTooLarge));
    EXPECT_EQ(player(2).money, 500 - 12);
}

TEST_F(OnlineHostTest, CancelsGiveTheStakeBackOrSayThereIsNoSuchTicket) {
    ASSERT_TRUE(answerTicketRequest(ask(TicketKind::Show, {4}, 50), nullptr, nullptr).accepted);
    // Index 1 is one past the only ticket; the answer must still carry the request's own number,
    // 7.
    const AnswerMessage none = answerCancelRequest(CancelTicketMessage{7, 2, false, 1});
    EXPECT_FALSE(none.accepted);
    EXPECT_EQ(none.request, 7u);
    EXPECT_FALSE(none.text.empty());
    // Exotic tickets are indexed apart from plain ones: index 0 holds nothing here, though plain
    // ticket 0 exists.
    EXPECT_FALSE(answerCancelRequest(CancelTicketMessage{8, 2, true, 0}).accepted);
    const AnswerMessage back = answerCancelRequest(CancelTicketMessage{9, 2, false, 0});
    EXPECT_TRUE(back.accepted);
    EXPECT_EQ(back.money, 500);
    EXPECT_EQ(player(2).tickets.count, 0);
}
