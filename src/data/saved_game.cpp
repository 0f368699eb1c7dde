// SPDX-License-Identifier: GPL-3.0-or-later
// game.sav: the players and whose turn it is, in a small text format, saved and read back.
#include "data/saved_game.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/money.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/problem.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {
// Lives for the whole run: game.sav existed but could not be read, so it is never written.
bool savedGameProtected = false;

// These are the default bounds of Reader::integer, so a key read without a range accepts the whole
// of int32_t.
constexpr int32_t AnyInt = std::numeric_limits<int32_t>::min();
constexpr int32_t AnyIntMax = std::numeric_limits<int32_t>::max();
// The writer does not clamp to this limit. A larger tally would be written as it stands and then
// refused when saveGame reads its own text back.
constexpr int32_t CountMax = 99999999;

// ---- Writing ----

std::string escapeName(const char* name) {
    // The bound of 27 keeps the scan inside the 28-byte name fields even when no terminator is
    // there, and it is the longest name Reader::name accepts.
    const std::size_t size = strnlen(name, 27);
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A space at either end is escaped while inner spaces stay as they are: " Red Fox" is
        // written "\x20Red Fox".
        const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == size);
        if (c == '\\') {
            // Doubled, so that the reader can tell a real backslash from the start of an escape.
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F || edgeSpace) {
            // Bytes outside plain ASCII become four characters, 0xE9 giving "\xE9". A line feed is
            // escaped the same way; left raw it would end the line and break the format.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct Writer {
    std::string out;
    // Each value takes one line: two spaces for each indent step, the key, one space, the value.
    // line(2, "wins", "3") gives "    wins 3". The reader skips leading spaces, so the indent is
    // for the eye alone.
    void line(int indent, const char* key, const std::string& value) {
        out.append(static_cast<std::size_t>(indent) * 2, ' ');
        out += key;
        out += ' ';
        out += value;
        out += '\n';
    }
    void number(int indent, const char* key, int32_t value) {
        line(indent, key, std::to_string(value));
    }
    void real(int indent, const char* key, float value) {
        char text[32];
        // Nine significant digits bring every float back exactly.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        line(indent, key, text);
    }
};

// ---- Reading ----

class Reader {
  public:
    // The reads go strictly forward, one line for each value. A failed read returns false and
    // leaves its message in problem_. Callers chain reads with && so that none runs after a
    // failure; a later one could replace the message with a misleading one.
    explicit Reader(const std::string& bytes) : lines_(bytes) {}

    // The next line's value for `key`; false (with the problem set) when the file ends or
    // the line holds another key.
    bool text(const char* key, std::string& value) {
        std::string line;
        if (!next(line)) {
            return endsEarly(key);
        }
        // Indentation is skipped, not checked.
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t keyLength = std::strlen(key);
        // The key must be followed by a space, so asking for "price" does not match a line "price1
        // 40". An empty value is accepted: "name " with nothing after the space reads as an empty
        // name.
        if (start == std::string::npos || line.compare(start, keyLength, key) != 0 ||
            line.size() < start + keyLength + 1 || line[start + keyLength] != ' ') {
            return fail(std::string("expected \"") + key + " ...\", found \"" + shownText(line) +
                        "\"");
        }
        value = line.substr(start + keyLength + 1);
        return true;
    }

    // True when the next line holds `key`; nothing is read.
    bool comesNext(const char* key) const {
        // The match is the same as in text(), made on a peeked line, so after a true answer text()
        // with the same key succeeds. Lines that may be absent are tested this way before they are
        // read.
        std::string line;
        if (!lines_.peek(line)) {
            return false;
        }
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t keyLength = std::strlen(key);
        return start != std::string::npos && line.compare(start, keyLength, key) == 0 &&
               line.size() > start + keyLength && line[start + keyLength] == ' ';
    }

    // Both bounds are inclusive. The value is stored only after the number has parsed and passed
    // the range, so a failed read leaves the caller's variable as it was.
    bool integer(const char* key, int32_t& value, int32_t lo = AnyInt, int32_t hi = AnyIntMax) {
        std::string v;
        if (!text(key, v)) {
            return false;
        }
        // Digits with an optional minus and nothing else, so "5 " or "+5" or "5x" are refused.
        int32_t n = 0;
        if (!parseWholeNumber(v, n)) {
            return fail(std::string(key) + " \"" + shownText(v) + "\" is not a whole number");
        }
        if (n < lo || n > hi) {
            return fail(std::string(key) + " " + v + " is outside " + std::to_string(lo) + ".." +
                        std::to_string(hi));
        }
        value = n;
        return true;
    }

    // Unlike a range failure in integer(), a refused number has already been stored in value, from
    // where the message takes it. Callers must go by the result.
    bool oneOf(const char* key, int32_t& value, std::initializer_list<int32_t> allowed) {
        if (!integer(key, value)) {
            return false;
        }
        for (int32_t a : allowed) {
            if (value == a) {
                return true;
            }
        }
        return fail(std::string(key) + " " + std::to_string(value) + " is not an allowed value");
    }

    bool real(const char* key, float& value) {
        std::string v;
        if (!text(key, v)) {
            return false;
        }
        char* end = nullptr;
        // strtof alone would also take leading spaces, a sign, "inf" and "nan". Requiring a digit
        // or a point first shuts those out.
        const bool starts = !v.empty() && (std::isdigit(uc(v[0])) || v[0] == '.');
        const float f = starts ? std::strtof(v.c_str(), &end) : 0.0f;
        // When starts is false, end is still null, so that test has to come before end is
        // followed. Text left over after the number is refused, as in "12abc", and so is "1e40",
        // which overflows a float to infinity.
        if (!starts || *end != '\0' || !std::isfinite(f) || f < 0.0f || f > 1.0e6f) {
            return fail(std::string(key) + " \"" + shownText(v) +
                        "\" is not a number in 0..1000000");
        }
        value = f;
        return true;
    }

    // Undoes escapeName and refuses a backslash that begins neither of its two escapes.
    bool name(char (&field)[28]) {
        std::string v;
        if (!text("name", v)) {
            return false;
        }
        std::string decoded;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] != '\\') {
                decoded += v[i];
            } else if (i + 1 < v.size() && v[i + 1] == '\\') {
                decoded += '\\';
                // Together with the loop's own step this skips both backslashes, so the second
                // cannot be taken for the start of another escape.
                ++i;
            } else if (i + 3 < v.size() && v[i + 1] == 'x' && std::isxdigit(uc(v[i + 2])) &&
                       std::isxdigit(uc(v[i + 3]))) {
                // The size test above guarantees that both hex digits exist. "\x20A" decodes to a
                // space and "A": the four characters of the escape are passed by adding 3 here and
                // 1 in the loop.
                decoded += static_cast<char>(std::strtol(v.substr(i + 2, 2).c_str(), nullptr, 16));
                i += 3;
            } else {
                return fail("name \"" + shownText(v) + "\" holds a stray backslash");
            }
        }
        // The limit applies to the decoded bytes, not to the text in the file, where 27 escaped
        // bytes take 108 characters. It leaves one byte of the field for the terminator.
        if (decoded.size() > 27 || !isPrintableText(decoded.data(), decoded.size())) {
            return fail("name \"" + shownText(v) +
                        "\" is not a name of printable text up to 27 bytes");
        }
        // Zeroing the whole field first supplies the terminator and leaves no tail of a longer
        // name behind a shorter one.
        std::memset(field, 0, sizeof field);
        std::memcpy(field, decoded.data(), decoded.size());
        return true;
    }

    // The header line "key n" of the n-th player or horse.
    bool numbered(const char* key, int32_t expected) {
        // Headers count up from 1, so a block that is missing, repeated or out of order is caught
        // at its first line: "horse 3" straight after horse 1 fails, because horse 2 belongs
        // there.
        int32_t n = 0;
        if (!integer(key, n)) {
            return false;
        }
        if (n != expected) {
            return fail(std::string(key) + " " + std::to_string(n) + " where " + key + " " +
                        std::to_string(expected) + " belongs");
        }
        return true;
    }

    // The version line; `version` is 1 or 2.
    bool firstLine(int& version) {
        std::string line;
        if (!next(line)) {
            return fail("the file is empty");
        }
        if (line == SavedGameVersionLine || line == SavedGameVersion1Line) {
            version = line == SavedGameVersionLine ? 2 : 1;
            return true;
        }
        // The rfind from position 0 is a "starts with" test. A header of the same family with
        // another number gets its own message, apart from that for a file of some other kind.
        if (line.rfind("stridemark saved game ", 0) == 0) {
            return fail("it was saved by another version of Stridemark (\"" + shownText(line) +
                        "\")");
        }
        return fail("it is not a Stridemark saved game (it begins \"" + shownText(line) + "\")");
    }

    // The closing "end" shows that the file is whole. One cut off between two complete lines would
    // otherwise look like a valid shorter game.
    bool lastLine() {
        std::string line;
        if (!next(line)) {
            return endsEarly("end");
        }
        if (line.find_first_not_of(' ') == std::string::npos ||
            line.substr(line.find_first_not_of(' ')) != "end") {
            return fail("expected \"end\", found \"" + shownText(line) + "\"");
        }
        if (!lines_.atEnd()) {
            // Takes the extra line so that the message carries that line's number and not the
            // number of "end".
            lines_.next(line);
            return fail("there is more after \"end\"");
        }
        return true;
    }

    const std::string& problem() const { return problem_; }
    // A value that read but does not belong: false, with the problem set at this line.
    bool failWith(const std::string& what) { return fail(what); }

  private:
    // isdigit and isxdigit are undefined for negative values other than EOF, which bytes above
    // 0x7F become where char is signed.
    static int uc(char c) { return static_cast<unsigned char>(c); }

    bool next(std::string& line) { return lines_.next(line); }

    bool endsEarly(const char* key) {
        problem_ = "the file ends after line " + std::to_string(lines_.number()) + ", before \"" +
                   key + "\"";
        return false;
    }

    bool fail(const std::string& what) {
        // Before a line has been taken the number is 0 and the prefix is dropped, as for an empty
        // file.
        problem_ =
            lines_.number() == 0 ? what : "line " + std::to_string(lines_.number()) + ": " + what;
        return false;
    }

    TextLines lines_;
    std::string problem_;
};

// A free stable slot is all zero but for these two fields. readPlayer needs it because a plain
// zeroed StableHorse would have entry 0 instead of -1.
StableHorse clearedStableHorse() {
    StableHorse h{};
    h.entry = -1;
    h.schedYear = 2002;
    return h;
}

// A stable horse's past runs; a file from before they were kept has none.
bool readRuns(Reader& r, HorseHistory& history) {
    // Cleared before the test, so a horse with no "runs" line ends with a count of 0.
    history = HorseHistory{};
    if (!r.comesNext("runs")) {
        return true;
    }
    // The count is checked against the array size here, which is what keeps runs[i] in bounds in
    // the loop below.
    if (!r.integer("runs", history.count, 0, HistoryRuns)) {
        return false;
    }
    for (int i = 0; i < history.count; ++i) {
        std::string rest;
        std::string problem;
        if (!r.text("run", rest)) {
            return false;
        }
        if (!parseRunLine(rest, history.runs[i], problem)) {
            // parseRunLine sees the value alone and knows no line number; failWith adds it to the
            // message.
            return r.failWith(problem);
        }
    }
    return true;
}

// The purchase date came later than the rest of a horse: a game saved before it has none, and
// its horses count as bought on the day it is continued.
bool readPurchaseDate(Reader& r, StableHorse& h) {
    if (!r.comesNext("boughtDay")) {
        // A boughtYear of 0 marks a horse without a date. formatSavedGame leaves the three lines
        // out for it, and the read below demands a year of at least 1, so the mark cannot come
        // from the file.
        h.boughtDay = h.boughtMonth = h.boughtYear = 0;
        return true;
    }
    return r.integer("boughtDay", h.boughtDay, 1, 31) &&
           r.integer("boughtMonth", h.boughtMonth, 1, 13) &&
           r.integer("boughtYear", h.boughtYear, 1, AnyIntMax);
}

bool readHorse(Reader& r, StableHorse& h) {
    // The order of these reads is the file format and must match the lines formatSavedGame writes
    // for a horse. A field added later has to be optional through comesNext, as the purchase date
    // is, or older files stop loading.
    return r.name(h.name) && r.integer("price", h.price, 0, MoneyLimit) &&
           r.integer("speed", h.speed) && r.integer("acceleration", h.acceleration) &&
           r.real("endurance", h.endurance) && r.oneOf("specialty", h.specialty, {0, 1, 2, 4}) &&
           r.integer("wins", h.wins, 0, CountMax) && r.integer("places", h.places, 0, CountMax) &&
           r.integer("shows", h.shows, 0, CountMax) && r.integer("races", h.races, 0, CountMax) &&
           r.integer("entry", h.entry, -1, 10) && r.integer("schedDay", h.schedDay, 0, 31) &&
           r.integer("schedMonth", h.schedMonth, 0, 13) && r.integer("schedYear", h.schedYear) &&
           r.integer("schedRace", h.schedRace, 0, 10) && readPurchaseDate(r, h);
}

// The keys of a block of exotic tickets: those on a race, or the daily doubles carried to the
// race of their second leg.
struct ExoticKeys {
    const char* count;
    const char* day;
    const char* month;
    const char* year;
    const char* race;
    const char* ticket;
    bool carried; // daily doubles only, each with the level of its first leg's win
};
// The two blocks open with different count keys, so the reader can tell which are present. For a
// player holding daily doubles alone, the first block is skipped and the second read.
constexpr ExoticKeys OnRace{"exoticTickets", "exoticDay", "exoticMonth", "exoticYear",
                            "exoticRace",    "exotic",    false};
constexpr ExoticKeys Carried{"doubleTickets", "doubleDay", "doubleMonth", "doubleYear",
                             "doubleRace",    "double",    true};

// A player's exotic tickets came later than the rest: a game saved without them, or by a
// player holding none, has no "exoticTickets" line (nor "doubleTickets").
bool readExoticTickets(Reader& r, ExoticTickets& t, const ExoticKeys& keys) {
    // Starting from an empty block matters because several lines are optional: a ticket without a
    // key has no keyPlace or keyWith line, and an uncarried one no firstLegLevel.
    t = ExoticTickets{};
    if (!r.comesNext(keys.count)) {
        return true;
    }
    // The count starts at 1, since a player without tickets has no block at all; a written count
    // of 0 is refused.
    if (!(r.integer(keys.count, t.count, 1, EXOTIC_TICKETS_PER_RACE) &&
          r.integer(keys.day, t.day, 1, 31) && r.integer(keys.month, t.month, 1, 13) &&
          r.integer(keys.year, t.year) && r.integer(keys.race, t.race, 1, 10))) {
        return false;
    }
    static const char* const pickKeys[] = {"pick1", "pick2", "pick3", "pick4"};
    for (int k = 0; k < t.count; ++k) {
        ExoticTicket& e = t.tickets[k];
        if (!(r.numbered(keys.ticket, k + 1) &&
              r.integer("type", e.type, keys.carried ? 5 : 1, 5))) {
            return false;
        }
        // Exacta, quinella, trifecta, superfecta, daily double: 2, 2, 3, 4 and 2 horses.
        const bool daily = e.type == 5;
        // For types 3 and 4 the type number is itself the number of horses; types 1, 2 and 5 take
        // two.
        const int places = e.type <= 2 || daily ? 2 : e.type;
        // A key names its one horse, the place it stands in and its partners as a mask.
        bool keyed = false;
        // The bound is worked out anew on each pass. Once pick1 proves to be a key it drops to 1
        // and the loop ends, so a keyed ticket has no pick2 to pick4 lines.
        for (int i = 0; i < (keyed ? 1 : places); ++i) {
            if (!r.integer(pickKeys[i], e.picks[i], 1, 10)) {
                return false;
            }
            // The key's two lines come straight after pick1, so this is the one place to look for
            // them.
            if (i == 0 && r.comesNext("keyPlace")) {
                keyed = true;
                if (e.type == 2 || daily) {
                    return r.failWith("a key on a ticket that has none");
                }
                // In the partner mask horse n is bit n - 1: horses 2 and 5 give 2 + 16 = 18. With
                // ten runners the largest mask is 1023, and the lower bound of 1 demands at least
                // one partner.
                if (!(r.integer("keyPlace", e.keyPlace, 1, places) &&
                      r.integer("keyWith", e.keyWith, 1, (1 << RUNNER_COUNT) - 1))) {
                    return false;
                }
            }
            // A daily double's two horses run in two races: the same number may be both.
            for (int j = 0; j < i && !daily; ++j) {
                if (e.picks[j] == e.picks[i]) {
                    return r.failWith(std::string(pickKeys[i]) + " picks horse " +
                                      std::to_string(e.picks[i]) + " twice");
                }
            }
        }
        // The number of finishing orders the ticket pays for: 1 for a straight ticket, more for a
        // key or a box. The orders line is checked against it further down.
        int32_t covered = 1;
        if (keyed) {
            if ((e.keyWith & (1 << (e.picks[0] - 1))) != 0) {
                return r.failWith("the key horse " + std::to_string(e.picks[0]) +
                                  " is among its own partners");
            }
            // Each place but the key's from the partners, none twice.
            const int partners = std::popcount(static_cast<uint32_t>(e.keyWith));
            // A trifecta key with four partners covers 4 x 3 = 12 orders. With too few partners a
            // factor reaches zero: a superfecta key with two gives 2 x 1 x 0 = 0, which the test
            // below refuses.
            for (int i = 0; i < places - 1; ++i) {
                covered *= partners - i;
            }
            if (covered < 1) {
                return r.failWith("a key with too few partners");
            }
        }
        // A quinella, a daily double and a keyed ticket cannot be boxed. Their box line is still
        // required, but must say 0.
        if (!r.integer("box", e.box, 0, e.type == 2 || daily || keyed ? 0 : 1)) {
            return false;
        }
        if (e.box) {
            // A box covers its horses in every order: 2, 6 or 24 for two, three or four horses.
            covered = places == 2 ? 2 : places == 3 ? 6 : 24;
        }
        // The orders line must equal the number worked out above, both bounds being the same. That
        // also limits the price loop below to what the ticket's own picks allow, whatever number
        // the file holds.
        if (!(r.integer("stake", e.stake, 2, MoneyLimit) &&
              r.integer("orders", e.orders, covered, covered) &&
              r.integer("total", e.total, 2, MoneyLimit))) {
            return false;
        }
        // Multiplied in 64 bits, so that a large stake cannot wrap round to a matching total. A
        // stake of 5 on a box of 24 orders must show a total of 120.
        if (static_cast<int64_t>(e.stake) * e.orders != e.total) {
            return r.failWith("total " + std::to_string(e.total) + " is not stake x orders");
        }
        // One price line for each order covered, "price1" upwards, so a boxed trifecta has six.
        for (int o = 0; o < e.orders; ++o) {
            const std::string key = "price" + std::to_string(o + 1);
            if (!r.integer(key.c_str(), e.price[o], 0, 999999)) {
                return false;
            }
        }
        if (keys.carried && !r.integer("firstLegLevel", e.firstLegLevel, 1, RUNNER_COUNT)) {
            return false;
        }
    }
    return true;
}

void writeExoticTickets(Writer& w, const ExoticTickets& ex, const ExoticKeys& keys) {
    // No block is written for an empty holding, because readExoticTickets takes the missing count
    // line as none and refuses a count of 0.
    if (ex.count <= 0) {
        return;
    }
    const int count = std::min(ex.count, EXOTIC_TICKETS_PER_RACE);
    w.number(1, keys.count, count);
    w.number(1, keys.day, ex.day);
    w.number(1, keys.month, ex.month);
    w.number(1, keys.year, ex.year);
    w.number(1, keys.race, ex.race);
    for (int k = 0; k < count; ++k) {
        const ExoticTicket& e = ex.tickets[k];
        w.number(1, keys.ticket, k + 1);
        w.number(2, "type", e.type);
        static const char* const pickKeys[] = {"pick1", "pick2", "pick3", "pick4"};
        // The picks end at the first 0. A keyed ticket stops after its first horse, its partners
        // being in the mask; this is the order the reader expects.
        for (int i = 0; i < 4 && e.picks[i] != 0; ++i) {
            w.number(2, pickKeys[i], e.picks[i]);
            if (i == 0 && e.keyPlace != 0) {
                w.number(2, "keyPlace", e.keyPlace);
                w.number(2, "keyWith", e.keyWith);
                break;
            }
        }
        w.number(2, "box", e.box);
        w.number(2, "stake", e.stake);
        w.number(2, "orders", e.orders);
        w.number(2, "total", e.total);
        // The second bound keeps the index inside the price table even if orders is out of range.
        for (int o = 0; o < e.orders && o < EXOTIC_ORDERS_MAX; ++o) {
            w.number(2, ("price" + std::to_string(o + 1)).c_str(), e.price[o]);
        }
        if (keys.carried) {
            w.number(2, "firstLegLevel", e.firstLegLevel);
        }
    }
}

constexpr int32_t OddsPartMax = 1000;

// Version 1's single bet slot, which becomes the first ticket when it held a bet that could
// pay (the design's "no bet" day -11, "cancelled" year 2000, or no type, hold none).
bool readBetSlot(Reader& r, RaceTickets& t) {
    // Read into locals first, because all seven lines must be taken from the file whether or not
    // they amount to a ticket.
    int32_t race = 0, horse = 0, type = 0, amount = 0, day = 0, month = 0, year = 0;
    if (!(r.integer("betRace", race) && r.integer("betHorse", horse, 0, 10) &&
          r.oneOf("betType", type, {0, BET_WIN, BET_PLACE, BET_SHOW}) &&
          r.integer("betAmount", amount, 0, MoneyLimit) && r.integer("betDay", day) &&
          r.integer("betMonth", month) && r.integer("betYear", year))) {
        return false;
    }
    t = RaceTickets{};
    if (day != -11 && year != 2000 && type != 0 && horse >= 1 && amount > 0) {
        t.race = {race, day, month, year};
        t.count = 1;
        // The version 1 slot has no odds lines, so the ticket gets the fixed values 0 and 1 in
        // their place.
        t.tickets[0] = {horse, type, amount, 0, 1};
    }
    return true;
}

bool readTickets(Reader& r, RaceTickets& t) {
    t = RaceTickets{};
    // The race and date lines are required even with a count of 0. The limit on the count keeps
    // the ticket loop inside the array.
    if (!(r.integer("tickets", t.count, 0, TICKETS_PER_RACE) &&
          r.integer("ticketsRace", t.race.race) && r.integer("ticketsDay", t.race.day) &&
          r.integer("ticketsMonth", t.race.month) && r.integer("ticketsYear", t.race.year))) {
        return false;
    }
    for (int i = 0; i < t.count; ++i) {
        Ticket& k = t.tickets[i];
        if (!(r.numbered("ticket", i + 1) && r.integer("horse", k.horse, 1, RUNNER_COUNT) &&
              r.oneOf("type", k.type, {BET_WIN, BET_PLACE, BET_SHOW}) &&
              r.integer("amount", k.amount, 2, MoneyLimit) &&
              r.integer("oddsTo", k.oddsTo, 0, OddsPartMax) &&
              r.integer("oddsAgainst", k.oddsAgainst, 1, OddsPartMax))) {
            return false;
        }
    }
    return true;
}

bool readPlayer(Reader& r, Player& p, HorseHistory (&histories)[STABLE_SIZE], int version) {
    // Version 1 and version 2 players differ here in the bet alone: one slot against a list of
    // tickets. The optional blocks are recognised by their first key, so all of them must keep the
    // order in which formatSavedGame writes them.
    if (!(r.name(p.name) && r.integer("money", p.money, 0, MoneyLimit) &&
          r.integer("stableCount", p.stableCount, 0, STABLE_SIZE) &&
          r.integer("ridesOwnHorses", p.ridesOwnHorses, 0, 1) &&
          // Written only once a player has one, so older files read as before.
          (!r.comesNext("freshBankrolls") ||
           r.integer("freshBankrolls", p.freshBankrolls, 0, CountMax)) &&
          (version == 1 ? readBetSlot(r, p.tickets) : readTickets(r, p.tickets)) &&
          readExoticTickets(r, p.exotics, OnRace) && readExoticTickets(r, p.doubles, Carried))) {
        return false;
    }
    // Every slot is cleared first, so those from stableCount upwards hold a proper free slot, with
    // entry -1, and not zeros.
    for (StableHorse& h : p.stable) {
        h = clearedStableHorse();
    }
    // stableCount has passed its range check above, so neither the stable nor the histories are
    // indexed past their end. Each horse's runs follow it directly and land under the same slot
    // number.
    for (int i = 0; i < p.stableCount; ++i) {
        if (!r.numbered("horse", i + 1) || !readHorse(r, p.stable[i]) ||
            !readRuns(r, histories[i])) {
            return false;
        }
    }
    return true;
}

bool readRunner(Reader& r, Runner& runner, int32_t& odds) {
    // Odds are 0 for an empty slot or a code from 399 to 447, which stand for 2 to 1 and 50 to 1;
    // 1 to 398 are refused. The running place, the timers and the other working values are not in
    // the file.
    return r.name(runner.name) && r.integer("fileNumber", runner.fileNumber, 0, CountMax) &&
           r.integer("filled", runner.filled, 0, 1) &&
           r.integer("races", runner.races, 0, CountMax) &&
           r.integer("wins", runner.wins, 0, CountMax) &&
           r.integer("places", runner.places, 0, CountMax) &&
           r.integer("shows", runner.shows, 0, CountMax) && r.real("earlyPace", runner.earlyPace) &&
           r.real("midPace", runner.midPace) && r.real("latePace", runner.latePace) &&
           r.real("stamina", runner.stamina) && r.integer("odds", odds, 0, 447) &&
           (odds == 0 || odds >= 399 || r.failWith("odds " + std::to_string(odds) + " is no odds"));
}

bool readCard(Reader& r, SavedCard& card) {
    card = SavedCard{};
    // The seed is unsigned but the file holds it as a signed number: 4294967295 is written as -1,
    // and the cast below turns it back into the same bits.
    int32_t seed = 0;
    if (!r.integer("card", card.present, 0, 1)) {
        return false;
    }
    // Without a card the block is the single line "card 0", and the cleared card stands.
    if (!card.present) {
        return true;
    }
    if (!(r.integer("cardRace", card.race.race, 0, 10) && r.integer("cardDay", card.race.day) &&
          r.integer("cardMonth", card.race.month) && r.integer("cardYear", card.race.year) &&
          r.integer("gateOpened", card.gate.opened, 0, 1) && r.integer("seed", seed) &&
          r.integer("racePhase", card.gate.racePhase, 0, 3) &&
          r.integer("paceLeader", card.gate.paceLeader, 0, RUNNER_COUNT - 1))) {
        return false;
    }
    card.gate.seed = static_cast<uint32_t>(seed);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (!r.numbered("runner", i + 1) || !readRunner(r, card.runners[i], card.odds[i]) ||
            !r.real("gateX", card.gate.x[i]) || !r.real("gateY", card.gate.y[i])) {
            return false;
        }
    }
    return true;
}

bool readCardAhead(Reader& r, CardAhead& ahead) {
    ahead = CardAhead{};
    if (!r.comesNext("ahead")) {
        return true;
    }
    // The line is written only when there is such a card, so its value can be nothing but 1. This
    // card follows another race, hence a race number from 2.
    if (!(r.integer("ahead", ahead.present, 1, 1) &&
          r.integer("aheadRace", ahead.race.race, 2, 10) && r.integer("aheadDay", ahead.race.day) &&
          r.integer("aheadMonth", ahead.race.month) && r.integer("aheadYear", ahead.race.year) &&
          r.integer("aheadRound", ahead.stakesRound, 0, 4))) {
        return false;
    }
    // All the player places are listed, not just those in the game. A name line follows only where
    // the entry is not 0.
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        if (!r.integer("entry", ahead.entry[p], 0, RUNNER_COUNT) ||
            (ahead.entry[p] != 0 && !r.name(ahead.entryName[p]))) {
            return false;
        }
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& runner = ahead.runners[i];
        if (!r.numbered("runner", i + 1) || !readRunner(r, runner, ahead.odds[i])) {
            return false;
        }
        // These values are not in the file and are rebuilt from the attributes just read.
        // restoreSavedCard does the same for the card in play.
        runner.saddleNumber = i + 1;
        runner.earlyPaceNow = runner.earlyPace;
        runner.midPaceNow = runner.midPace;
        runner.latePaceNow = runner.latePace;
        ahead.rating[i] = ratingOf(runner);
    }
    return true;
}

} // namespace

std::string savedGamePath() {
    return gamePath("game.sav");
}

SavedGame currentSavedGame() {
    SavedGame game{};
    std::memcpy(game.players, players, sizeof players);
    game.gameMode = gameMode;
    game.playerCount = settings.playerCount;
    game.currentPlayer = currentPlayer;
    // The card goes with the tickets on it; one drawn for another race (or none) is not saved.
    if (settings.cardRace == settings.raceNumber && runners[0].filled) {
        SavedCard& card = game.card;
        card.present = 1;
        // The date comes from the calendar in settings, which is why the test above first makes
        // sure that the card belongs to the current race.
        card.race = {settings.raceNumber, settings.day, settings.month, settings.year};
        card.gate = cardGate;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            const Runner& from = runners[i];
            Runner& to = card.runners[i];
            // Copied field by field, so the working values of a race stay zero in the saved card.
            // The forced terminator keeps the copied name a valid string.
            std::memcpy(to.name, from.name, sizeof to.name);
            to.name[sizeof to.name - 1] = '\0';
            to.fileNumber = from.fileNumber;
            to.filled = from.filled;
            to.races = from.races;
            to.wins = from.wins;
            to.places = from.places;
            to.shows = from.shows;
            to.earlyPace = from.earlyPace;
            to.midPace = from.midPace;
            to.latePace = from.latePace;
            to.stamina = from.stamina;
            // An empty slot is saved with odds 0, the one value outside the odds codes that
            // readRunner accepts.
            card.odds[i] = from.filled ? runnerOdds[i] : 0;
        }
    }
    // The card ahead goes only with a present card, the same condition under which formatSavedGame
    // writes it.
    if (game.card.present && cardAhead.present) {
        game.ahead = cardAhead;
    }
    std::memcpy(game.histories, stableHistories, sizeof stableHistories);
    return game;
}

void applySavedGame(const SavedGame& game) {
    // This covers the players and their horses' histories, which share player and slot numbers and
    // must change together. The cards are not touched: restoreSavedCard puts the current one back,
    // and game.ahead is left to the caller.
    std::memcpy(players, game.players, sizeof players);
    gameMode = game.gameMode;
    settings.playerCount = game.playerCount;
    currentPlayer = game.currentPlayer;
    std::memcpy(stableHistories, game.histories, sizeof stableHistories);
}

void restoreSavedCard(const SavedCard& card) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = runners[i];
        // Clearing first resets the place, the timers and the other race values, which the saved
        // card does not carry.
        clearRunner(r);
        const Runner& from = card.runners[i];
        std::memcpy(r.name, from.name, sizeof r.name);
        r.fileNumber = from.fileNumber;
        r.filled = from.filled;
        r.saddleNumber = i + 1;
        r.races = from.races;
        r.wins = from.wins;
        r.places = from.places;
        r.shows = from.shows;
        // The working pace starts level with the attribute it comes from, as on a freshly drawn
        // card.
        r.earlyPace = r.earlyPaceNow = from.earlyPace;
        r.midPace = r.midPaceNow = from.midPace;
        r.latePace = r.latePaceNow = from.latePace;
        r.stamina = from.stamina;
        runnerOdds[i] = card.odds[i];
        runnerRating[i] = ratingOf(from);
    }
    cardGate = card.gate;
    // Marks the restored card as drawn for its race. Without this currentSavedGame would take it
    // for another race's card and leave it out of the next save.
    settings.cardRace = card.race.race;
}

namespace {
void writeRunner(Writer& w, int slot, const Runner& r, int32_t odds) {
    // Shared by the current card and the one ahead. The lines must stay in the order readRunner
    // takes them; the gate positions are added by the caller, as the card ahead has none.
    w.number(1, "runner", slot + 1);
    w.line(2, "name", escapeName(r.name));
    w.number(2, "fileNumber", r.fileNumber);
    w.number(2, "filled", r.filled);
    w.number(2, "races", r.races);
    w.number(2, "wins", r.wins);
    w.number(2, "places", r.places);
    w.number(2, "shows", r.shows);
    w.real(2, "earlyPace", r.earlyPace);
    w.real(2, "midPace", r.midPace);
    w.real(2, "latePace", r.latePace);
    w.real(2, "stamina", r.stamina);
    w.number(2, "odds", odds);
}
} // namespace

std::string formatSavedGame(const SavedGame& game) {
    Writer w;
    // A game read from a version 1 file is written as the newer version at its next save.
    w.out = std::string(SavedGameVersionLine) + "\n";
    w.number(0, "gameMode", game.gameMode);
    w.number(0, "playerCount", game.playerCount);
    w.number(0, "currentPlayer", game.currentPlayer);
    // The clamp protects the loop's array access alone. The playerCount line above keeps the raw
    // value, so a count out of range is caught when saveGame parses the text.
    const int count = game.playerCount < 0 ? 0 : std::min(game.playerCount, PLAYER_COUNT_MAX);
    for (int n = 0; n < count; ++n) {
        const Player& p = game.players[n];
        w.number(0, "player", n + 1);
        w.line(1, "name", escapeName(p.name));
        w.number(1, "money", p.money);
        w.number(1, "stableCount", p.stableCount);
        w.number(1, "ridesOwnHorses", p.ridesOwnHorses);
        if (p.freshBankrolls > 0) {
            w.number(1, "freshBankrolls", p.freshBankrolls);
        }
        const RaceTickets& t = p.tickets;
        // The clamped number is used both for the count line and for the loop, so the two agree.
        const int held = std::clamp(t.count, 0, TICKETS_PER_RACE);
        w.number(1, "tickets", held);
        w.number(1, "ticketsRace", t.race.race);
        w.number(1, "ticketsDay", t.race.day);
        w.number(1, "ticketsMonth", t.race.month);
        w.number(1, "ticketsYear", t.race.year);
        for (int i = 0; i < held; ++i) {
            const Ticket& k = t.tickets[i];
            w.number(1, "ticket", i + 1);
            w.number(2, "horse", k.horse);
            w.number(2, "type", k.type);
            w.number(2, "amount", k.amount);
            w.number(2, "oddsTo", k.oddsTo);
            w.number(2, "oddsAgainst", k.oddsAgainst);
        }
        writeExoticTickets(w, p.exotics, OnRace);
        writeExoticTickets(w, p.doubles, Carried);
        const int horses = p.stableCount < 0 ? 0 : std::min(p.stableCount, STABLE_SIZE);
        for (int i = 0; i < horses; ++i) {
            const StableHorse& h = p.stable[i];
            w.number(1, "horse", i + 1);
            w.line(2, "name", escapeName(h.name));
            w.number(2, "price", h.price);
            w.number(2, "speed", h.speed);
            w.number(2, "acceleration", h.acceleration);
            w.real(2, "endurance", h.endurance);
            w.number(2, "specialty", h.specialty);
            w.number(2, "wins", h.wins);
            w.number(2, "places", h.places);
            w.number(2, "shows", h.shows);
            w.number(2, "races", h.races);
            w.number(2, "entry", h.entry);
            w.number(2, "schedDay", h.schedDay);
            w.number(2, "schedMonth", h.schedMonth);
            w.number(2, "schedYear", h.schedYear);
            w.number(2, "schedRace", h.schedRace);
            if (h.boughtYear != 0) {
                w.number(2, "boughtDay", h.boughtDay);
                w.number(2, "boughtMonth", h.boughtMonth);
                w.number(2, "boughtYear", h.boughtYear);
            }
            const HorseHistory& runs = game.histories[n][i];
            // An empty history has no "runs" line, which readRuns takes as no runs. A count beyond
            // the array is left out in the same way rather than read past its end.
            if (runs.count > 0 && runs.count <= HistoryRuns) {
                w.number(2, "runs", runs.count);
                for (int k = 0; k < runs.count; ++k) {
                    // formatRunLine's text already begins with "run ", four characters, and line()
                    // writes the key itself, so the first one is cut off.
                    w.line(2, "run", formatRunLine(runs.runs[k]).substr(4));
                }
            }
        }
    }
    const SavedCard& card = game.card;
    w.number(0, "card", card.present ? 1 : 0);
    if (card.present) {
        w.number(1, "cardRace", card.race.race);
        w.number(1, "cardDay", card.race.day);
        w.number(1, "cardMonth", card.race.month);
        w.number(1, "cardYear", card.race.year);
        w.number(1, "gateOpened", card.gate.opened);
        // Written through int32_t because the reader parses signed numbers; readCard casts it back
        // without loss.
        w.number(1, "seed", static_cast<int32_t>(card.gate.seed));
        w.number(1, "racePhase", card.gate.racePhase);
        w.number(1, "paceLeader", card.gate.paceLeader);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            writeRunner(w, i, card.runners[i], card.odds[i]);
            w.real(2, "gateX", card.gate.x[i]);
            w.real(2, "gateY", card.gate.y[i]);
        }
    }
    // The next race's card, drawn ahead for the daily double: saved with the card it follows,
    // so a Continue prices and runs the same one (its book is made again from it).
    const CardAhead& ahead = game.ahead;
    if (card.present && ahead.present) {
        w.number(0, "ahead", 1);
        w.number(1, "aheadRace", ahead.race.race);
        w.number(1, "aheadDay", ahead.race.day);
        w.number(1, "aheadMonth", ahead.race.month);
        w.number(1, "aheadYear", ahead.race.year);
        w.number(1, "aheadRound", ahead.stakesRound);
        for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
            w.number(1, "entry", ahead.entry[p]);
            if (ahead.entry[p] != 0) {
                w.line(2, "name", escapeName(ahead.entryName[p]));
            }
        }
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            writeRunner(w, i, ahead.runners[i], ahead.odds[i]);
        }
    }
    w.out += "end\n";
    return w.out;
}

bool parseSavedGame(const std::string& bytes, SavedGame& out, std::string& problem) {
    Reader r(bytes);
    // After a failure out holds whatever was read up to the bad line, so it must not be used
    // unless the result is true.
    out = SavedGame{};
    int version = 0;
    // The order matters: currentPlayer is checked against the playerCount read one line earlier.
    // With two players, a current player of 3 is refused.
    bool ok = r.firstLine(version) &&
              r.oneOf("gameMode", out.gameMode, {MODE_RACE_DAY, MODE_OWNER}) &&
              r.integer("playerCount", out.playerCount, 1, PLAYER_COUNT_MAX) &&
              r.integer("currentPlayer", out.currentPlayer, 1, out.playerCount);
    for (int n = 0; ok && n < out.playerCount; ++n) {
        ok =
            r.numbered("player", n + 1) && readPlayer(r, out.players[n], out.histories[n], version);
    }
    // A version 1 file has no card lines and goes from its last player straight to "end".
    ok = ok && (version == 1 || (readCard(r, out.card) && readCardAhead(r, out.ahead))) &&
         r.lastLine();
    if (!ok) {
        problem = r.problem();
    }
    return ok;
}

bool saveGame() {
    if (settings.playerCount < 1 || settings.playerCount > PLAYER_COUNT_MAX) {
        return false; // no game under way: nothing to continue
    }
    // Tested before anything is formatted or written, so a file that could not be read is not
    // replaced by the game now in memory.
    if (savedGameProtected) {
        saveRefused(savedGamePath(), "it could not be read and is kept as it is");
        return false;
    }
    if (!gameFolderWritable()) {
        bugLogWrite("Game not saved: the game folder cannot be written");
        return false;
    }
    // The text is first parsed into a spare SavedGame with the rules that apply at loading. This
    // is where values the writer lets through unclamped are caught, before the file on disk is
    // touched.
    const std::string bytes = formatSavedGame(currentSavedGame());
    SavedGame check;
    std::string problem;
    if (!parseSavedGame(bytes, check, problem)) {
        // A value no screen should make. Written, it would be refused at the next start and
        // the last good save lost with it: the old file stays, and "Not saved" shows.
        const std::string why = "it would not read back: " + problem;
        saveRefused(savedGamePath(), why.c_str());
        return false;
    }
    int error = 0;
    if (!writeFileAtomically(savedGamePath(), bytes.data(), bytes.size(), &error)) {
        bugLogWrite("UNABLE TO SAVE GAME");
        saveFailed(savedGamePath(), error, "Unable to save game settings.");
        return false;
    }
    saveSucceeded(savedGamePath());
    return true;
}

SavedGameLoad readSavedGame(SavedGame& game) {
    // The parser fills game as it goes, so with a Damaged result it may be partly filled. Callers
    // use it only when the result is Loaded.
    const TextFileResult result =
        loadWithQuarantine(savedGamePath(), {"saved game", SavedGameBytesMax, "a new game starts"},
                           [&game](const std::string& bytes, std::string& problem) {
                               return parseSavedGame(bytes, game, problem);
                           });
    if (result.load == TextFileLoad::Missing || result.load == TextFileLoad::Loaded) {
        return result.load == TextFileLoad::Missing ? SavedGameLoad::None : SavedGameLoad::Loaded;
    }
    // Reached only for a file that exists but did not load. When keepOff() is true, saveGame
    // refuses to write for the rest of the run, and savedGameKept turns false.
    savedGameProtected = result.keepOff();
    reportProblem("Saved game error", result.message.c_str());
    return SavedGameLoad::Damaged;
}

SavedGameLoad loadSavedGame() {
    SavedGame game;
    const SavedGameLoad found = readSavedGame(game);
    if (found == SavedGameLoad::Loaded) {
        // The players and histories take effect here; the saved card does not, and game goes out
        // of scope at the end of this function. A caller that wants the card must get it through
        // readSavedGame.
        applySavedGame(game);
        bugLogWritef("Saved game loaded: %i player(s), mode %i", game.playerCount, game.gameMode);
    } else if (found == SavedGameLoad::Damaged) {
        // A damaged file starts from fresh players. When there is no file, the players are left as
        // they are.
        resetPlayers();
    }
    return found;
}

bool savedGameKept() {
    // True only if saving is allowed, possible and not known to have failed for this file.
    return !savedGameProtected && gameFolderWritable() && !fileNotSaved(savedGamePath());
}

bool savedGameExists() {
    std::error_code ec;
    // With the error code overload a failed lookup counts as "no file" instead of throwing.
    return std::filesystem::exists(savedGamePath(), ec);
}

void resetSavedGame() {
    // Lifts the write protection and nothing more: game.sav and the players stay as they are.
    savedGameProtected = false;
}
