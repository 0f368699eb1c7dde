// SPDX-License-Identifier: GPL-3.0-or-later
// The online messages on the wire: each kind survives the trip through its bytes, the bytes
// are the ones other versions of the game read, and every malformed message is refused.
#include "net/protocol.h"
#include "race/race_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The code is copied without a terminating NUL. "Zoë" takes four bytes in UTF-8, which the broken
// UTF-8 case below relies on.
HelloMessage hello() {
    HelloMessage m;
    std::memcpy(m.code, "K7M2PQ", JoinCodeLength);
    m.nameCount = 2;
    m.names[0] = "Ann";
    m.names[1] = "Zoë";
    return m;
}

// The four bytes of the request number differ from one another, as do those of the stake, so a
// wrong byte order cannot go unnoticed.
PlaceTicketMessage ticket() {
    PlaceTicketMessage m;
    m.request = 0x01020304;
    m.player = 2;
    m.kind = TicketKind::Trifecta;
    m.picks[0] = 3;
    m.picks[1] = 10;
    m.picks[2] = 1;
    m.box = true;
    m.stake = 0x0A0B0C0D;
    return m;
}

PlaceTicketMessage exactaBox() {
    PlaceTicketMessage m;
    m.player = 1;
    m.kind = TicketKind::Exacta;
    m.picks[0] = 5;
    m.picks[1] = 6;
    m.box = true;
    m.stake = 2;
    return m;
}

// The file numbers run from 190 to 198, near the top of the range; 201 is refused below.
GateMessage gate() {
    GateMessage m;
    m.race = NetRace{7, 31, 12, 2002};
    m.seed = 0xDEADBEEF;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        m.fileNumbers[i] = 190 + i;
    }
    m.fileNumbers[9] = 0; // an owner's horse has no pool file
    m.cardCheck = 0x12345678;
    return m;
}

// The step count sits at the limit itself, which must still be accepted; the damage table goes
// past it.
DigestMessage digest() {
    DigestMessage m;
    m.race = NetRace{1, 1, 1, 1};
    const int32_t places[RUNNER_COUNT] = {4, 9, 3, 10, 8, 2, 5, 6, 1, 7};
    std::memcpy(m.place, places, sizeof places);
    m.steps = RaceStepLimit;
    return m;
}

// Several values sit at the edge of their range, such as the last exotic index, the largest 32-bit
// amount and year 65535, so a check that is one too strict fails here. Answers appear both refused
// with a text and accepted without one.
std::vector<NetMessage> everyKind() {
    WelcomeMessage welcome;
    welcome.seatCount = 3;
    welcome.seats[0] = 4;
    welcome.seats[1] = 2;
    welcome.seats[2] = 3;
    RefusedMessage refused{RefusalReason::NoSeats, "The track has 1 free seat."};
    CancelTicketMessage cancel{77, 4, true, EXOTIC_TICKETS_PER_RACE - 1};
    AnswerMessage answer{9, false, -5, "You don't have that much money."};
    AnswerMessage accepted{10, true, 2147483647, ""};
    DesyncMessage desync{NetRace{10, 1, 6, 65535}, 3};
    return {hello(),         welcome, refused,  ticket(), exactaBox(), cancel,
            ReadyMessage{1}, answer,  accepted, gate(),   digest(),    desync};
}

// EXPECT is used because gtest's fatal assertions cannot stand in a function that returns a value.
// A failed encoding is reported, but the caller still goes on with whatever bytes came back.
std::vector<uint8_t> bytesOf(const NetMessage& m) {
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(encodeMessage(m, bytes, problem)) << problem;
    return bytes;
}

// The reason is cleared first, so a text found afterwards comes from this decoding and not from an
// earlier one.
bool decodes(const std::vector<uint8_t>& bytes, std::string& problem) {
    NetMessage m;
    problem.clear();
    return decodeMessage(bytes.data(), bytes.size(), m, problem);
}

} // namespace

TEST(NetProtocol, EveryKindComesBackAsSent) {
    for (const NetMessage& sent : everyKind()) {
        const std::vector<uint8_t> bytes = bytesOf(sent);
        NetMessage back;
        std::string problem;
        ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), back, problem))
            << "type " << int(bytes[0]) << ": " << problem;
        EXPECT_EQ(typeOf(back), typeOf(sent));
        // Messages are compared by encoding them again, which spares a comparison for each type. A
        // field that both directions left out would pass, so the ticket's fields are read one by
        // one below.
        EXPECT_EQ(bytesOf(back), bytes) << "type " << int(bytes[0]);
    }
    NetMessage back;
    std::string problem;
    const std::vector<uint8_t> bytes = bytesOf(ticket());
    ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), back, problem));
    const auto& t = std::get<PlaceTicketMessage>(back);
    EXPECT_EQ(t.request, 0x01020304u);
    EXPECT_EQ(t.kind, TicketKind::Trifecta);
    EXPECT_EQ(t.picks[1], 10);
    EXPECT_EQ(t.stake, 0x0A0B0C0D);
    EXPECT_TRUE(t.box);
}

// Another build of the game reads these bytes: a change here must come with a new version.
TEST(NetProtocol, BytesAreLittleEndianWithLengthBytesBeforeTexts) {
    // Type 4, the request with its low byte first, player 2, kind 6, four pick bytes with the
    // unused one 0, the box flag, then the stake with its low byte first.
    EXPECT_EQ(bytesOf(ticket()),
              (std::vector<uint8_t>{4, 4, 3, 2, 1, 2, 6, 3, 10, 1, 0, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
    HelloMessage h = hello();
    h.nameCount = 1;
    h.names[1].clear();
    // The version takes two bytes, low byte first, so the 0 after it is its high byte and holds
    // while the version is below 256.
    EXPECT_EQ(bytesOf(h), (std::vector<uint8_t>{1, ProtocolVersion, 0, 'K', '7', 'M', '2', 'P', 'Q',
                                                1, 3, 'A', 'n', 'n'}));
}

TEST(NetProtocol, EveryCutOfAMessageAndAnyByteAfterItAreRefused) {
    for (const NetMessage& sent : everyKind()) {
        std::vector<uint8_t> bytes = bytesOf(sent);
        std::string problem;
        // Starts at size 0, so an empty message is among the cuts, and stops one byte short of the
        // whole.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
            EXPECT_FALSE(decodes(cut, problem)) << "type " << int(bytes[0]) << " cut at " << size;
            EXPECT_FALSE(problem.empty());
        }
        bytes.push_back(0);
        EXPECT_FALSE(decodes(bytes, problem)) << "type " << int(bytes[0]) << " with a byte more";
    }
}

// A plain function pointer, so the makers can capture nothing. They run inside the test rather
// than while the table is set up, and a failed encoding is then reported against that test.
struct Damage {
    const char* what;
    std::vector<uint8_t> (*make)();
};

// Changes one byte of a message that encodes properly, so the refusal can be put down to that
// byte. at() throws if the offset lies past the end.
std::vector<uint8_t> patched(const NetMessage& m, std::size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = bytesOf(m);
    bytes.at(at) = value;
    return bytes;
}

// Offsets: Hello 1-2 version, 3-8 code, 9 count, 10 first name's length; PlaceTicket 5 player,
// 6 kind, 7-10 picks, 11 box, 12-15 stake; Gate 1-5 race, 10-29 file numbers; Digest 6-15
// places, 16-17 steps.
const Damage damages[] = {
    {"an unknown type", [] { return std::vector<uint8_t>{0}; }},
    {"a type past the last",
     [] {
         return std::vector<uint8_t>{11, 0, 0, 0, 0};
     }},
    {"longer than any message", [] { return std::vector<uint8_t>(NetMessageSizeMax + 1, 6); }},
    {"a code with an O", [] { return patched(hello(), 5, 'O'); }},
    {"a code with a NUL", [] { return patched(hello(), 3, 0); }},
    {"no players", [] { return patched(hello(), 9, 0); }},
    {"five players", [] { return patched(hello(), 9, 5); }},
    {"an empty name",
     [] {
         // Offset 10 is the name's length and the bytes end right after it, so length 0 agrees
         // with the size and the empty name is the one thing wrong.
         HelloMessage h = hello();
         h.nameCount = 1;
         h.names[1].clear();
         std::vector<uint8_t> b = bytesOf(h);
         b.resize(11);
         b[10] = 0;
         return b;
     }},
    {"a name of 12 bytes",
     [] {
         // Eleven bytes still encode and twelve do not, so the twelfth is added by hand. The
         // length byte is raised with it, leaving the name's size as the only fault.
         HelloMessage h = hello();
         h.nameCount = 1;
         h.names[1].clear();
         h.names[0] = "Abcdefghijk";
         std::vector<uint8_t> b = bytesOf(h);
         b[10] = 12;
         b.push_back('l');
         return b;
     }},
    {"a name with a line feed", [] { return patched(hello(), 12, '\n'); }},
    {"a name of broken UTF-8", [] { return patched(hello(), 18, 'x'); }},
    {"player 0", [] { return patched(ticket(), 5, 0); }},
    {"player 5", [] { return patched(ticket(), 5, 5); }},
    {"ticket kind 0", [] { return patched(ticket(), 6, 0); }},
    {"ticket kind 9", [] { return patched(ticket(), 6, 9); }},
    {"runner 11", [] { return patched(ticket(), 8, 11); }},
    {"runner 0 among the picks", [] { return patched(ticket(), 9, 0); }},
    {"a pick past the kind's count", [] { return patched(ticket(), 10, 4); }},
    {"one runner picked twice", [] { return patched(ticket(), 9, 3); }},
    {"a flag of 2", [] { return patched(ticket(), 11, 2); }},
    {"a quinella box", [] { return patched(exactaBox(), 6, 5); }},
    {"stake 0",
     [] {
         // Each of the four bytes is nonzero in ticket(), so clearing fewer would leave a stake
         // above 0.
         std::vector<uint8_t> b = bytesOf(ticket());
         b[12] = b[13] = b[14] = b[15] = 0;
         return b;
     }},
    {"a stake past the largest bankroll", [] { return patched(ticket(), 15, 0x80); }},
    {"cancel index 12 of a plain ticket",
     [] {
         // The index is at offset 7, after the type, four request bytes, the player and the exotic
         // flag. It counts from 0, so the number of tickets is the first value refused.
         return patched(CancelTicketMessage{1, 1, false, 0}, 7, TICKETS_PER_RACE);
     }},
    {"cancel index 8 of an exotic ticket",
     [] {
         // The exotic flag decides which limit the index is held to.
         return patched(CancelTicketMessage{1, 1, true, 0}, 7, EXOTIC_TICKETS_PER_RACE);
     }},
    {"an accepted answer with a refusal's text",
     [] {
         // Offset 5 is the accepted flag, after the type and the request. Setting it leaves "No."
         // attached to an accepted answer.
         return patched(AnswerMessage{1, false, 0, "No."}, 5, 1);
     }},
    {"a refusal with no text",
     [] {
         // The bytes are type, reason, text length and text. Cutting to three and setting the
         // length to 0 keeps the size consistent, so only the empty text is wrong.
         std::vector<uint8_t> b = bytesOf(RefusedMessage{RefusalReason::Version, "x"});
         b.resize(3);
         b[2] = 0;
         return b;
     }},
    {"refusal reason 6",
     [] {
         return patched(RefusedMessage{RefusalReason::Version, "x"}, 1, 6);
     }},
    {"race 11", [] { return patched(gate(), 1, 11); }},
    {"month 13", [] { return patched(gate(), 3, 13); }},
    {"year 0",
     [] {
         // 2002 is 0x07D2, so both bytes must go: clearing the low one alone would leave year
         // 1792.
         std::vector<uint8_t> b = bytesOf(gate());
         b[4] = b[5] = 0;
         return b;
     }},
    {"horse file 201", [] { return patched(gate(), 10, 201); }},
    {"place 11", [] { return patched(digest(), 6, 11); }},
    {"step count 0",
     [] {
         std::vector<uint8_t> b = bytesOf(digest());
         b[16] = b[17] = 0;
         return b;
     }},
    {"more steps than a race runs", [] { return patched(digest(), 17, 0xFF); }},
    {"desync at place 11",
     [] {
         return patched(DesyncMessage{NetRace{1, 1, 1, 1}, 1}, 6, 11);
     }},
    {"welcome with seat 5",
     [] {
         return patched(WelcomeMessage{1, {4}}, 2, 5);
     }},
    {"welcome giving one seat twice",
     [] {
         // The seats follow the type and the count, so offset 3 is the second seat; it turns from
         // 2 into 1, the same as the first.
         return patched(WelcomeMessage{2, {1, 2}}, 3, 1);
     }},
};

TEST(NetProtocol, MalformedMessagesAreRefusedWithAReason) {
    for (const Damage& d : damages) {
        const std::vector<uint8_t> bytes = d.make();
        // Without this, a maker that returned nothing would pass as a refused message.
        ASSERT_FALSE(bytes.empty()) << d.what;
        std::string problem;
        EXPECT_FALSE(decodes(bytes, problem)) << d.what;
        EXPECT_FALSE(problem.empty()) << d.what;
    }
}

TEST(NetProtocol, SendsNothingItsPeerWouldRefuse) {
    HelloMessage longName = hello();
    longName.names[0] = "Abcdefghijkl";
    PlaceTicketMessage boxedWin = ticket();
    boxedWin.kind = TicketKind::Win;
    // A win bet names one runner, so the other picks are cleared. The box flag kept from ticket()
    // is then what the encoder must refuse.
    boxedWin.picks[1] = boxedWin.picks[2] = 0;
    DigestMessage noFinish = digest();
    std::memset(noFinish.place, 0, sizeof noFinish.place);
    for (const NetMessage& m : std::vector<NetMessage>{longName, boxedWin, noFinish}) {
        // Starts with bytes in it, to show that a refused encoding empties the buffer and leaves
        // nothing that could be sent by mistake.
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string problem;
        EXPECT_FALSE(encodeMessage(m, bytes, problem));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(problem.empty());
    }
}

TEST(NetProtocol, TextsMayHoldWhatAFormatWouldReadButStayText) {
    HelloMessage h = hello();
    h.names[0] = "%s%n%x";
    h.names[1] = "../../etc";
    const std::vector<uint8_t> bytes = bytesOf(h);
    NetMessage back;
    std::string problem;
    ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), back, problem)) << problem;
    EXPECT_EQ(std::get<HelloMessage>(back).names[0], "%s%n%x");
}

TEST(NetProtocol, LongTextsAreCutBetweenCharacters) {
    const std::string ascii(NetTextLengthMax + 5, 'a');
    EXPECT_EQ(netText(ascii).size(), static_cast<std::size_t>(NetTextLengthMax));
    // An "é" across the limit goes whole.
    const std::string accented = std::string(NetTextLengthMax - 1, 'a') + "\xC3\xA9" + "bc";
    const std::string cut = netText(accented);
    EXPECT_EQ(cut, std::string(NetTextLengthMax - 1, 'a'));
    // A cut through the "é" would leave a lone 0xC3 at the end. The shortened text must also fit
    // an answer as it stands.
    AnswerMessage a{1, false, 0, netText(accented)};
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(encodeMessage(a, bytes, problem)) << problem;
}
