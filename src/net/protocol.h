// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of an online race day between the host and the joining PCs, and their bytes on
// the wire. Nothing here touches a socket or a game record: the transport carries the bytes,
// the host's rules act on the decoded messages.
#pragma once

#include "data/players.h"
#include "data/runners.h"
#include "net/join_code.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Raised whenever a message's bytes change; a joining PC of another version is refused at the
// handshake with a message saying which versions meet.
constexpr uint16_t ProtocolVersion = 1;

// What the name screen allows a player's name (shell/menu_screens.cpp's takeName).
constexpr int NetNameLengthMax = 11;
// A refusal's text as the rules word it; longer texts are cut (netText) before sending.
constexpr int NetTextLengthMax = 160;
// No message comes near this; anything longer is refused before it is read.
constexpr std::size_t NetMessageSizeMax = 512;

// The first byte of every message.
enum class MessageType : uint8_t {
    Hello = 1,        // joining PC -> host: version, join code, its players' names
    Welcome = 2,      // host -> joining PC: the seats its players were given
    Refused = 3,      // host -> joining PC: why the handshake failed; the host then disconnects
    PlaceTicket = 4,  // joining PC -> host: one of its players asks for a ticket
    CancelTicket = 5, // joining PC -> host: one of its players gives a ticket back
    Ready = 6,        // joining PC -> host: one of its players is ready for the gate
    Answer = 7,       // host -> joining PC: what the rules made of a request
    Gate = 8,         // host -> every PC: the card the race runs on and the gate's seed
    Digest = 9,       // joining PC -> host: how its race finished
    Desync = 10,      // host -> joining PC: its race finished unlike the host's
};

struct HelloMessage {
    uint16_t version = ProtocolVersion;
    char code[JoinCodeLength] = {};
    int32_t nameCount = 0; // 1..PLAYER_COUNT_MAX
    std::string names[PLAYER_COUNT_MAX];
};

struct WelcomeMessage {
    int32_t seatCount = 0;                // as many as the Hello's names
    int32_t seats[PLAYER_COUNT_MAX] = {}; // player number 1..4 of each name, in the Hello's order
};

// Why a handshake failed; the text says it to the player.
enum class RefusalReason : uint8_t {
    Version = 1,
    WrongCode = 2,
    TooManyTries = 3,
    NoSeats = 4,
    BadName = 5,
};
constexpr uint8_t RefusalReasonMax = 5;

struct RefusedMessage {
    RefusalReason reason = RefusalReason::WrongCode;
    std::string text;
};

// What a ticket request asks for: the three straight bets, then the exotic types in the order
// of betting/exotics.h's ExoticType.
enum class TicketKind : uint8_t {
    Win = 1,
    Place,
    Show,
    Exacta,
    Quinella,
    Trifecta,
    Superfecta,
    DailyDouble,
};
constexpr uint8_t TicketKindMax = 8;
// How many runners a ticket of `kind` picks.
int picksOf(TicketKind kind);

struct PlaceTicketMessage {
    uint32_t request = 0; // the joining PC's own number for the request, echoed in the Answer
    int32_t player = 0;   // 1..4, a seat of the sending PC
    TicketKind kind = TicketKind::Win;
    int32_t picks[4] = {}; // runner numbers 1..10, the kind's count of them; 0 after
    bool box = false;      // only the exacta, trifecta and superfecta box
    int32_t stake = 0;     // dollars (an order, for an exotic), 1 or more
};

struct CancelTicketMessage {
    uint32_t request = 0;
    int32_t player = 0;
    bool exotic = false;
    int32_t index = 0; // 0-based, within TICKETS_PER_RACE or EXOTIC_TICKETS_PER_RACE
};

struct ReadyMessage {
    int32_t player = 0;
};

struct AnswerMessage {
    uint32_t request = 0;
    bool accepted = false;
    int32_t money = 0; // the player's bankroll as the host has it after the request
    std::string text;  // the refusal as the rules word it; empty when accepted
};

// A race of the calendar, as the wire carries it: race 1..10, day 1..31, month 1..12, year
// 1..65535.
struct NetRace {
    int32_t race = 0, day = 0, month = 0, year = 0;
};
bool operator==(const NetRace& a, const NetRace& b);

struct GateMessage {
    NetRace race;
    uint32_t seed = 0;
    // The card: each slot's pool file number (0 for an empty slot) and a check of the running
    // values the race reads (race_digest.h's cardCheck), so a PC whose horse files differ
    // from the host's says so instead of running another race.
    int32_t fileNumbers[RUNNER_COUNT] = {};
    uint32_t cardCheck = 0;
};

struct DigestMessage {
    NetRace race;
    int32_t place[RUNNER_COUNT] = {}; // as FinishingOrder: 1..10, 0 for an empty slot
    int32_t steps = 0;                // 1..RaceStepLimit
};

struct DesyncMessage {
    NetRace race;
    // The first place, 1..10, at which the PC's finish named another runner than the host's;
    // 0 when every place agreed and only the step count differed.
    int32_t firstDifferingPlace = 0;
};

using NetMessage = std::variant<HelloMessage, WelcomeMessage, RefusedMessage, PlaceTicketMessage,
                                CancelTicketMessage, ReadyMessage, AnswerMessage, GateMessage,
                                DigestMessage, DesyncMessage>;

MessageType typeOf(const NetMessage& message);
// True for what a joining PC may send the host; the rest only the host sends. A message from
// the wrong side is treated as malformed.
bool sentByJoiningPc(MessageType type);

// `text` cut to NetTextLengthMax bytes at a character's boundary, for a refusal or an answer.
std::string netText(const std::string& text);

// The message's bytes. False, with a reason, for a message the decoder would refuse (a name
// out of bounds, a runner number off the card): a PC never sends what its peer must drop.
bool encodeMessage(const NetMessage& message, std::vector<uint8_t>& bytes, std::string& problem);

// Reads one message. Every field is checked for length and range before it is used; the bytes
// must be exactly one message, nothing left over. False with a one-line reason for anything
// else: the caller drops the sender and logs the reason. Names and texts are printable text
// (data/text_file.h) and are never used as a format or a path.
bool decodeMessage(const uint8_t* data, std::size_t size, NetMessage& message,
                   std::string& problem);
