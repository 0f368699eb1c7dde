// SPDX-License-Identifier: GPL-3.0-or-later
// The online race day's messages to bytes and back. Integers are little-endian of a fixed
// width; a text is a length byte and that many bytes. One encoding per message, so what the
// decoder accepts encodes again to the same bytes.
#include "net/protocol.h"

#include "data/horse_file.h"
#include "data/text_file.h"
#include "race/race_engine.h"

#include <cstring>

namespace {

// Encodes a message as one type byte followed by its fields, and decodes such bytes back.
// encodeMessage checks the message first and then writes it through Writer; decodeMessage picks
// the message type from the first byte and hands the rest to decodeAs, which reads the fields,
// insists that no byte is left over and applies the same check. Each message therefore has a
// check, a write and a read, and its write and read must name the fields in the same order and
// widths. Reading tests only what it needs to go on; the remaining range rules are in the checks.
class Writer {
  public:
    // Empties the vector and keeps a reference to it, so the vector must outlive the Writer.
    explicit Writer(std::vector<uint8_t>& out) : out_(out) { out_.clear(); }
    // Keeps the low eight bits and drops the rest, so a value's range has to be settled before it
    // gets here.
    void u8(uint32_t v) { out_.push_back(static_cast<uint8_t>(v)); }
    // Low byte first: 0x1234 goes out as 34 12. u32 builds on this, low half first.
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::string& s) {
        // The length is cut to one byte while the text goes out whole, so the limits used by the
        // checks must stay at 255 or less; a longer text would put every later field out of place.
        u8(static_cast<uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void raw(const char* data, std::size_t size) { out_.insert(out_.end(), data, data + size); }

  private:
    std::vector<uint8_t>& out_;
};

// Reads fixed-width fields; a read past the end fails once and every later read fails too, so
// a message is checked for length in one place.
class Reader {
  public:
    Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(uint32_t& v) {
        if (!take(1)) {
            return false;
        }
        // take has already moved at_ past the field, so the bytes just claimed lie behind it.
        v = data_[at_ - 1];
        return true;
    }
    bool u16(uint32_t& v) {
        if (!take(2)) {
            return false;
        }
        v = data_[at_ - 2] | (static_cast<uint32_t>(data_[at_ - 1]) << 8);
        return true;
    }
    bool u32(uint32_t& v) {
        uint32_t lo, hi;
        if (!u16(lo) || !u16(hi)) {
            return false;
        }
        v = lo | (hi << 16);
        return true;
    }
    // A length byte, then that many bytes, at most `limit` of them.
    bool text(std::string& s, std::size_t limit) {
        uint32_t n;
        // A length over the limit marks the reader as failed too, though the bytes may be there,
        // so decodeAs reports it with the messages that are too short.
        if (!u8(n) || n > limit || !take(n)) {
            ok_ = false;
            return false;
        }
        s.assign(reinterpret_cast<const char*>(data_ + at_ - n), n);
        return true;
    }
    bool raw(char* out, std::size_t n) {
        if (!take(n)) {
            return false;
        }
        std::memcpy(out, data_ + at_ - n, n);
        return true;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == size_; }

  private:
    // Claims n bytes or fails without moving. Since at_ never passes size_, the subtraction cannot
    // wrap, whereas at_ + n could overflow for a huge n.
    bool take(std::size_t n) {
        if (!ok_ || size_ - at_ < n) {
            ok_ = false;
            return false;
        }
        at_ += n;
        return true;
    }
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Returns false in all cases, so a caller can set the reason and leave in one statement.
bool fail(std::string& problem, const char* why) {
    problem = why;
    return false;
}

bool validText(const std::string& s, std::size_t limit) {
    return s.size() <= limit && isPrintableText(s.data(), s.size());
}

bool validPlayer(int32_t player) {
    return player >= 1 && player <= PLAYER_COUNT_MAX;
}

bool validRunner(int32_t n) {
    return n >= 1 && n <= RUNNER_COUNT;
}

// The upper limit of the year is the largest value the two bytes of writeRace can hold.
bool validRace(const NetRace& r) {
    return r.race >= 1 && r.race <= 10 && r.day >= 1 && r.day <= 31 && r.month >= 1 &&
           r.month <= 12 && r.year >= 1 && r.year <= 0xFFFF;
}

// ---- Each message's rules, the same for what is sent and what is read ----

bool check(const HelloMessage& m, std::string& problem) {
    // The code must already be in its normalised form: a small letter, a dash or a NUL is refused
    // here.
    for (char c : m.code) {
        if (!isJoinCodeChar(c)) {
            return fail(problem, "join code holds a character no code has");
        }
    }
    if (m.nameCount < 1 || m.nameCount > PLAYER_COUNT_MAX) {
        return fail(problem, "player count out of range");
    }
    for (int i = 0; i < m.nameCount; ++i) {
        if (m.names[i].empty() || !validText(m.names[i], NetNameLengthMax)) {
            return fail(problem, "a player's name is empty, too long or not printable");
        }
    }
    // Only the first nameCount names are sent, so a name beyond them would be lost without notice;
    // it is refused instead.
    for (int i = m.nameCount; i < PLAYER_COUNT_MAX; ++i) {
        if (!m.names[i].empty()) {
            return fail(problem, "a name past the player count");
        }
    }
    return true;
}

bool check(const WelcomeMessage& m, std::string& problem) {
    if (m.seatCount < 1 || m.seatCount > PLAYER_COUNT_MAX) {
        return fail(problem, "seat count out of range");
    }
    for (int i = 0; i < m.seatCount; ++i) {
        if (!validPlayer(m.seats[i])) {
            return fail(problem, "seat out of range");
        }
        // Compares each seat with those before it: seats 2, 3, 2 fail at the third, when k is 0.
        for (int k = 0; k < i; ++k) {
            if (m.seats[k] == m.seats[i]) {
                return fail(problem, "one seat given twice");
            }
        }
    }
    return true;
}

bool check(const RefusedMessage& m, std::string& problem) {
    // The decoder casts whatever byte arrived to the enum, so this is where an unknown reason is
    // caught.
    const auto reason = static_cast<uint8_t>(m.reason);
    if (reason < 1 || reason > RefusalReasonMax) {
        return fail(problem, "unknown refusal reason");
    }
    if (m.text.empty() || !validText(m.text, NetTextLengthMax)) {
        return fail(problem, "refusal text empty, too long or not printable");
    }
    return true;
}

bool check(const PlaceTicketMessage& m, std::string& problem) {
    const auto kind = static_cast<uint8_t>(m.kind);
    if (!validPlayer(m.player)) {
        return fail(problem, "player out of range");
    }
    if (kind < 1 || kind > TicketKindMax) {
        return fail(problem, "unknown ticket kind");
    }
    const int picks = picksOf(m.kind);
    for (int i = 0; i < 4; ++i) {
        // A pick the kind uses must be a runner's number, and one it does not use must be exactly
        // 0. An exacta of 3, 7, 0, 0 passes; 3, 7, 1, 0 does not.
        if (i < picks ? !validRunner(m.picks[i]) : m.picks[i] != 0) {
            return fail(problem, "runner number out of range");
        }
    }
    // A daily double's second pick is a runner of the next card: it may share a number.
    const int distinct = m.kind == TicketKind::DailyDouble ? 0 : picks;
    // With distinct at 0 the loop is skipped, so 4 and 4 pass as a daily double but are refused as
    // a quinella.
    for (int i = 0; i < distinct; ++i) {
        for (int k = 0; k < i; ++k) {
            if (m.picks[i] == m.picks[k]) {
                return fail(problem, "one runner picked twice");
            }
        }
    }
    const bool boxes = m.kind == TicketKind::Exacta || m.kind == TicketKind::Trifecta ||
                       m.kind == TicketKind::Superfecta;
    if (m.box && !boxes) {
        return fail(problem, "a box of a kind that has none");
    }
    // Only the lower bound is tested here; how much a player may stake is left to the betting
    // rules on the host.
    if (m.stake < 1) {
        return fail(problem, "stake out of range");
    }
    return true;
}

bool check(const CancelTicketMessage& m, std::string& problem) {
    if (!validPlayer(m.player)) {
        return fail(problem, "player out of range");
    }
    // Plain and exotic tickets are counted separately, so the flag decides which limit holds. The
    // index travels as one byte, so neither limit may exceed 256.
    const int limit = m.exotic ? EXOTIC_TICKETS_PER_RACE : TICKETS_PER_RACE;
    if (m.index < 0 || m.index >= limit) {
        return fail(problem, "ticket index out of range");
    }
    return true;
}

bool check(const ReadyMessage& m, std::string& problem) {
    return validPlayer(m.player) || fail(problem, "player out of range");
}

bool check(const AnswerMessage& m, std::string& problem) {
    // An accepted answer must have no text and a refused one must have some, so a refusal cannot
    // arrive without words to show the player.
    if (m.accepted ? !m.text.empty() : m.text.empty()) {
        return fail(problem, "an answer's text does not fit its outcome");
    }
    if (!validText(m.text, NetTextLengthMax)) {
        return fail(problem, "answer text too long or not printable");
    }
    return true;
}

bool check(const GateMessage& m, std::string& problem) {
    if (!validRace(m.race)) {
        return fail(problem, "race out of range");
    }
    for (int32_t n : m.fileNumbers) {
        // 0 is allowed. The numbers travel in 16 bits, so HorseNumberLimit must not rise above
        // 65535.
        if (n < 0 || n > HorseNumberLimit) {
            return fail(problem, "horse file number out of range");
        }
    }
    return true;
}

bool check(const DigestMessage& m, std::string& problem) {
    if (!validRace(m.race)) {
        return fail(problem, "race out of range");
    }
    // A place of 0 stands for an empty slot, so single zeros are fine, but a finish made of
    // nothing else is refused.
    bool anyone = false;
    for (int32_t p : m.place) {
        if (p < 0 || p > RUNNER_COUNT) {
            return fail(problem, "place out of range");
        }
        anyone = anyone || p != 0;
    }
    if (!anyone) {
        return fail(problem, "a finish with no runner");
    }
    // The limit of 20000 steps fits the 16-bit field; a RaceStepLimit above 65535 would need a
    // wider one.
    if (m.steps < 1 || m.steps > RaceStepLimit) {
        return fail(problem, "step count out of range");
    }
    return true;
}

bool check(const DesyncMessage& m, std::string& problem) {
    if (!validRace(m.race)) {
        return fail(problem, "race out of range");
    }
    // Unlike a runner's number, 0 passes here.
    if (m.firstDifferingPlace < 0 || m.firstDifferingPlace > RUNNER_COUNT) {
        return fail(problem, "place out of range");
    }
    return true;
}

// ---- Bytes ----

void writeRace(Writer& w, const NetRace& r) {
    // Five bytes in all: race 3 on day 14 of month 6 in 2000 goes out as 03 0E 06 D0 07.
    w.u8(r.race);
    w.u8(r.day);
    w.u8(r.month);
    w.u16(r.year);
}

bool readRace(Reader& r, NetRace& race) {
    uint32_t v[4];
    if (!r.u8(v[0]) || !r.u8(v[1]) || !r.u8(v[2]) || !r.u16(v[3])) {
        return false;
    }
    // The values are matched to NetRace's fields by position, so reordering those fields would mix
    // them up here. Their ranges are left to validRace.
    race = NetRace{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                   static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])};
    return true;
}

// Booleans are one byte, 0 or 1: anything else is refused so the encoding stays one.
bool readFlag(Reader& r, bool& flag) {
    uint32_t v;
    // A byte above 1 fails without marking the reader, which is how decodeAs can tell a bad value
    // from missing bytes.
    if (!r.u8(v) || v > 1) {
        return false;
    }
    flag = v == 1;
    return true;
}

void write(Writer& w, const HelloMessage& m) {
    w.u16(m.version);
    // The code has a fixed length, so it goes without a length byte.
    w.raw(m.code, JoinCodeLength);
    w.u8(m.nameCount);
    for (int i = 0; i < m.nameCount; ++i) {
        w.text(m.names[i]);
    }
}
bool read(Reader& r, HelloMessage& m) {
    uint32_t version, count;
    // The count must be limited before the loop, which uses it to index names. A count of 0 gets
    // through and is refused later by check.
    if (!r.u16(version) || !r.raw(m.code, JoinCodeLength) || !r.u8(count) ||
        count > PLAYER_COUNT_MAX) {
        return false;
    }
    m.version = static_cast<uint16_t>(version);
    m.nameCount = static_cast<int32_t>(count);
    for (int i = 0; i < m.nameCount; ++i) {
        if (!r.text(m.names[i], NetNameLengthMax)) {
            return false;
        }
    }
    return true;
}

void write(Writer& w, const WelcomeMessage& m) {
    w.u8(m.seatCount);
    for (int i = 0; i < m.seatCount; ++i) {
        w.u8(m.seats[i]);
    }
}
bool read(Reader& r, WelcomeMessage& m) {
    uint32_t count, seat;
    // Limited here because the loop below stores into seats by this count.
    if (!r.u8(count) || count > PLAYER_COUNT_MAX) {
        return false;
    }
    m.seatCount = static_cast<int32_t>(count);
    for (int i = 0; i < m.seatCount; ++i) {
        if (!r.u8(seat)) {
            return false;
        }
        m.seats[i] = static_cast<int32_t>(seat);
    }
    return true;
}

void write(Writer& w, const RefusedMessage& m) {
    w.u8(static_cast<uint8_t>(m.reason));
    w.text(m.text);
}
bool read(Reader& r, RefusedMessage& m) {
    uint32_t reason;
    if (!r.u8(reason) || !r.text(m.text, NetTextLengthMax)) {
        return false;
    }
    m.reason = static_cast<RefusalReason>(reason);
    return true;
}

void write(Writer& w, const PlaceTicketMessage& m) {
    w.u32(m.request);
    w.u8(m.player);
    w.u8(static_cast<uint8_t>(m.kind));
    for (int32_t p : m.picks) {
        w.u8(p);
    }
    w.u8(m.box);
    w.u32(static_cast<uint32_t>(m.stake));
}
bool read(Reader& r, PlaceTicketMessage& m) {
    uint32_t player, kind, pick, stake;
    if (!r.u32(m.request) || !r.u8(player) || !r.u8(kind)) {
        return false;
    }
    m.player = static_cast<int32_t>(player);
    m.kind = static_cast<TicketKind>(kind);
    for (int32_t& p : m.picks) {
        if (!r.u8(pick)) {
            return false;
        }
        p = static_cast<int32_t>(pick);
    }
    // A stake above INT32_MAX would turn negative in the cast below, so it is refused while still
    // unsigned.
    if (!readFlag(r, m.box) || !r.u32(stake) || stake > INT32_MAX) {
        return false;
    }
    m.stake = static_cast<int32_t>(stake);
    return true;
}

void write(Writer& w, const CancelTicketMessage& m) {
    w.u32(m.request);
    w.u8(m.player);
    w.u8(m.exotic);
    w.u8(m.index);
}
bool read(Reader& r, CancelTicketMessage& m) {
    uint32_t player, index;
    if (!r.u32(m.request) || !r.u8(player) || !readFlag(r, m.exotic) || !r.u8(index)) {
        return false;
    }
    m.player = static_cast<int32_t>(player);
    m.index = static_cast<int32_t>(index);
    return true;
}

void write(Writer& w, const ReadyMessage& m) {
    w.u8(m.player);
}
bool read(Reader& r, ReadyMessage& m) {
    uint32_t player;
    if (!r.u8(player)) {
        return false;
    }
    m.player = static_cast<int32_t>(player);
    return true;
}

void write(Writer& w, const AnswerMessage& m) {
    w.u32(m.request);
    w.u8(m.accepted);
    // Money travels as its 32-bit pattern, so a negative amount survives the trip: -5 goes out as
    // FB FF FF FF and is read back as -5.
    w.u32(static_cast<uint32_t>(m.money));
    w.text(m.text);
}
bool read(Reader& r, AnswerMessage& m) {
    uint32_t money;
    if (!r.u32(m.request) || !readFlag(r, m.accepted) || !r.u32(money) ||
        !r.text(m.text, NetTextLengthMax)) {
        return false;
    }
    m.money = static_cast<int32_t>(money);
    return true;
}

void write(Writer& w, const GateMessage& m) {
    writeRace(w, m.race);
    w.u32(m.seed);
    // No count is sent: both sides go by the array's size, so changing that size changes the
    // message's layout.
    for (int32_t n : m.fileNumbers) {
        w.u16(static_cast<uint32_t>(n));
    }
    w.u32(m.cardCheck);
}
bool read(Reader& r, GateMessage& m) {
    uint32_t n;
    if (!readRace(r, m.race) || !r.u32(m.seed)) {
        return false;
    }
    for (int32_t& file : m.fileNumbers) {
        if (!r.u16(n)) {
            return false;
        }
        file = static_cast<int32_t>(n);
    }
    // The card check is handed on as it came; check does not judge it, nor the seed.
    return r.u32(m.cardCheck);
}

void write(Writer& w, const DigestMessage& m) {
    writeRace(w, m.race);
    for (int32_t p : m.place) {
        w.u8(p);
    }
    w.u16(static_cast<uint32_t>(m.steps));
}
bool read(Reader& r, DigestMessage& m) {
    uint32_t v;
    if (!readRace(r, m.race)) {
        return false;
    }
    for (int32_t& p : m.place) {
        if (!r.u8(v)) {
            return false;
        }
        p = static_cast<int32_t>(v);
    }
    if (!r.u16(v)) {
        return false;
    }
    m.steps = static_cast<int32_t>(v);
    return true;
}

void write(Writer& w, const DesyncMessage& m) {
    writeRace(w, m.race);
    w.u8(m.firstDifferingPlace);
}
bool read(Reader& r, DesyncMessage& m) {
    uint32_t place;
    if (!readRace(r, m.race) || !r.u8(place)) {
        return false;
    }
    m.firstDifferingPlace = static_cast<int32_t>(place);
    return true;
}

template <typename M> bool decodeAs(Reader& r, NetMessage& out, std::string& problem) {
    // Decoding fills a local message, so the caller's one is left as it was unless the reading,
    // the end test and the check all succeed.
    M m;
    if (!read(r, m)) {
        return fail(problem,
                    r.ok() ? "a field out of range" : "message too short or a text too long");
    }
    // Surplus bytes are refused, because the same message could otherwise arrive in more than one
    // form.
    if (!r.atEnd()) {
        return fail(problem, "bytes after the end of the message");
    }
    if (!check(m, problem)) {
        return false;
    }
    out = std::move(m);
    return true;
}

} // namespace

// Two races are the same when number and date agree. A field added to NetRace needs its place here
// as well as in writeRace, readRace and validRace.
bool operator==(const NetRace& a, const NetRace& b) {
    return a.race == b.race && a.day == b.day && a.month == b.month && a.year == b.year;
}

std::string netText(const std::string& text) {
    if (text.size() <= NetTextLengthMax) {
        return text;
    }
    // text[size] is the first byte to be dropped. If it continues a character, the cut falls
    // inside that character, and the loop steps back until the lead byte is the first one dropped.
    // Plain ASCII is cut exactly at the limit.
    std::size_t size = NetTextLengthMax;
    // Back over the continuation bytes of a character the cut would split, and its lead byte.
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
        --size;
    }
    return text.substr(0, size);
}

// A new kind needs a case here: with 0 picks, check would demand that all its runner numbers be 0.
int picksOf(TicketKind kind) {
    switch (kind) {
    case TicketKind::Win:
    case TicketKind::Place:
    case TicketKind::Show:
        return 1;
    case TicketKind::Exacta:
    case TicketKind::Quinella:
    case TicketKind::DailyDouble:
        return 2;
    case TicketKind::Trifecta:
        return 3;
    case TicketKind::Superfecta:
        return 4;
    }
    return 0;
}

MessageType typeOf(const NetMessage& message) {
    // The type is the message's position in the variant plus one, so NetMessage must list its
    // alternatives in the order of MessageType, which counts from 1. A type inserted in the middle
    // of only one of them would mislabel those after it.
    return static_cast<MessageType>(message.index() + 1);
}

// decodeMessage accepts messages of either direction, so a receiver that cares who may send what
// has to ask here. Types not listed give false.
bool sentByJoiningPc(MessageType type) {
    switch (type) {
    case MessageType::Hello:
    case MessageType::PlaceTicket:
    case MessageType::CancelTicket:
    case MessageType::Ready:
    case MessageType::Digest:
        return true;
    default:
        return false;
    }
}

bool encodeMessage(const NetMessage& message, std::vector<uint8_t>& bytes, std::string& problem) {
    // Cleared before the check, so a refused message leaves no old bytes behind.
    bytes.clear();
    // Every value is checked against its rules first, so none is cut to fit a narrower field.
    if (!std::visit([&](const auto& m) { return check(m, problem); }, message)) {
        return false;
    }
    Writer w(bytes);
    w.u8(static_cast<uint8_t>(typeOf(message)));
    std::visit([&](const auto& m) { write(w, m); }, message);
    return true;
}

bool decodeMessage(const uint8_t* data, std::size_t size, NetMessage& message,
                   std::string& problem) {
    // Must come first: the type byte is read from data[0] and size - 1 would wrap at 0.
    if (size == 0) {
        return fail(problem, "empty message");
    }
    if (size > NetMessageSizeMax) {
        return fail(problem, "message too long");
    }
    // The reader starts after the type byte, so its end is the end of the message's fields.
    Reader r(data + 1, size - 1);
    switch (static_cast<MessageType>(data[0])) {
    case MessageType::Hello:
        return decodeAs<HelloMessage>(r, message, problem);
    case MessageType::Welcome:
        return decodeAs<WelcomeMessage>(r, message, problem);
    case MessageType::Refused:
        return decodeAs<RefusedMessage>(r, message, problem);
    case MessageType::PlaceTicket:
        return decodeAs<PlaceTicketMessage>(r, message, problem);
    case MessageType::CancelTicket:
        return decodeAs<CancelTicketMessage>(r, message, problem);
    case MessageType::Ready:
        return decodeAs<ReadyMessage>(r, message, problem);
    case MessageType::Answer:
        return decodeAs<AnswerMessage>(r, message, problem);
    case MessageType::Gate:
        return decodeAs<GateMessage>(r, message, problem);
    case MessageType::Digest:
        return decodeAs<DigestMessage>(r, message, problem);
    case MessageType::Desync:
        return decodeAs<DesyncMessage>(r, message, problem);
    }
    // Reached when the first byte matches none of the types; the switch has no default.
    return fail(problem, "unknown message type");
}
