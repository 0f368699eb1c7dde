// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame's records and hall.txt.
#include "data/hall_of_fame.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/money.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

// Keeps one hall of three tables in memory and moves it to and from a line-based text file. The
// add functions work on the hall they are handed and keep its fixed arrays packed from index 0 and
// in order, which the parser demands of a file too. Saving formats the live hall; loading parses
// into a scratch hall and copies it over only once the whole file has passed. Loading also settles
// whether later saves are held off, so it has to come before the first save.
HallOfFame hallOfFame;

namespace {
// Set when hall.txt could not be read and could not be kept aside: never written over.
bool hallProtected = false;

// Clears the whole array first, then copies at most 27 bytes, so the last byte stays zero and a
// longer name is cut but still terminated.
void copyName(char (&to)[HallNameSize], const char* from) {
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from, HallNameSize - 1);
}

// Accepts one printable ASCII word without spaces. The length must be strictly below `size`, which
// leaves room for the terminating zero in the caller's array.
bool wordValid(const std::string& w, std::size_t size) {
    return !w.empty() && w.size() < size && std::all_of(w.begin(), w.end(), [](char c) {
        return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) <= '~';
    });
}

bool nameValid(const std::string& n, bool mayBeEmpty) {
    if (n.empty()) {
        return mayBeEmpty;
    }
    // Players may begin or end their names with a space: the name is the rest of its line.
    return n.size() < HallNameSize && n.find('\0') == std::string::npos &&
           isPrintableText(n.data(), n.size());
}

// "key value" pairs of a record line after its first word, in the order given.
bool pairs(const std::string& rest, std::initializer_list<const char*> keys,
           std::vector<std::string>& values) {
    // Splits on whitespace, so a value can't hold a space. "year 12 month 5 day 2 profit 300"
    // gives 12, 5, 2, 300. On false `values` may be partly filled; callers test the result before
    // they index it.
    std::istringstream in(rest);
    values.clear();
    for (const char* key : keys) {
        std::string k;
        std::string v;
        if (!(in >> k >> v) || k != key) {
            return false;
        }
        values.push_back(v);
    }
    std::string extra;
    return !(in >> extra);
}

// The indented "key name" line under a record.
bool nameLine(TextLines& lines, const char* key, char (&to)[HallNameSize], bool mayBeEmpty,
              std::string& problem) {
    std::string line;
    const std::string head = std::string("  ") + key;
    // The character after the key must be a space or the line's end, so "  horses X" doesn't pass
    // for "  horse".
    if (!lines.next(line) || line.rfind(head, 0) != 0 ||
        (line.size() > head.size() && line[head.size()] != ' ')) {
        problem = "line " + std::to_string(lines.number()) + ": expected \"" + key + " ...\"";
        return false;
    }
    // Skips just one separating space: "  horse  Blue" yields " Blue", keeping the name's own
    // leading space. A bare "  owner" yields the empty name.
    const std::string name = line.size() > head.size() + 1 ? line.substr(head.size() + 1) : "";
    if (!nameValid(name, mayBeEmpty)) {
        problem = "line " + std::to_string(lines.number()) + ": \"" + shownText(name) +
                  "\" is not a name of printable text up to 27 bytes";
        return false;
    }
    copyName(to, name.c_str());
    return true;
}

} // namespace

void addChampion(HallOfFame& hall, const HallChampion& champion) {
    // Holding this to 99 leaves a slot free for the shift. With 100 champions, entries 0 to 98
    // move to 1 to 99, the oldest is overwritten and the count ends at 100 again.
    const int keep = std::clamp(hall.championCount, 0, HallChampionsKept - 1);
    std::memmove(&hall.champions[1], &hall.champions[0], sizeof(HallChampion) * keep);
    hall.champions[0] = champion;
    hall.championCount = keep + 1;
}

bool addBestDay(HallOfFame& hall, const HallDay& day) {
    if (day.profit <= 0) {
        return false;
    }
    int count = std::clamp(hall.dayCount, 0, HallBestDaysKept);
    int at = 0;
    // Passing equal profits puts a newcomer behind its ties: 300 added to 500, 300, 100 lands at
    // index 2.
    while (at < count && hall.days[at].profit >= day.profit) {
        ++at;
    }
    if (at >= HallBestDaysKept) {
        return false;
    }
    // In a full table the last day must go, so only the entries up to the ninth are shifted;
    // moving all ten would write past the array.
    count = std::min(count, HallBestDaysKept - 1);
    std::memmove(&hall.days[at + 1], &hall.days[at], sizeof(HallDay) * (count - at));
    hall.days[at] = day;
    hall.dayCount = count + 1;
    return true;
}

// Finds the owner or opens a row, adds the purse, then moves the row up. If 1000, 600, 500 stand
// and the last wins 200, the 700 passes 600 and stops below 1000. Equal totals don't swap, so the
// one already ahead stays there.
void addOwnerPurse(HallOfFame& hall, const char* name, int32_t purse) {
    if (purse <= 0 || !name || !name[0]) {
        return;
    }
    int count = std::clamp(hall.ownerCount, 0, HallOwnersKept);
    int at = 0;
    while (at < count && std::strncmp(hall.owners[at].name, name, HallNameSize) != 0) {
        ++at;
    }
    if (at == count) {
        if (count == HallOwnersKept) {
            at = count - 1; // the last of a full table gives way
        } else {
            ++count;
        }
        // Clears the purses along with the name, so a newcomer who takes over the last row doesn't
        // inherit the displaced owner's total.
        hall.owners[at] = HallOwner{};
        copyName(hall.owners[at].name, name);
    }
    // Added in 64 bits, since two large int32_t values could overflow before the limit is applied.
    int64_t total = static_cast<int64_t>(hall.owners[at].purses) + purse;
    hall.owners[at].purses = static_cast<int32_t>(std::min<int64_t>(total, MoneyLimit));
    // Up the table past the owners with less.
    while (at > 0 && hall.owners[at - 1].purses < hall.owners[at].purses) {
        std::swap(hall.owners[at - 1], hall.owners[at]);
        --at;
    }
    hall.ownerCount = count;
}

std::string hallFilePath() {
    return gamePath("hall.txt");
}

std::string formatHallFile(const HallOfFame& hall) {
    std::string out = std::string(HallVersionLine) + "\n";
    char line[200];
    for (int i = 0; i < std::clamp(hall.championCount, 0, HallChampionsKept); ++i) {
        const HallChampion& c = hall.champions[i];
        // Empty odds are written as "-" because the parser needs a non-empty word after each key;
        // a blank would make "price" be read as the odds.
        std::snprintf(
            line, sizeof line,
            "champion year %i month %i day %i odds %s price %i\n  horse %s\n  owner%s%s\n", c.year,
            c.month, c.day, c.odds[0] ? c.odds : "-", c.winPriceCents, c.horse,
            c.owner[0] ? " " : "", c.owner);
        out += line;
    }
    for (int i = 0; i < std::clamp(hall.dayCount, 0, HallBestDaysKept); ++i) {
        const HallDay& d = hall.days[i];
        std::snprintf(line, sizeof line, "day year %i month %i day %i profit %i\n  player %s\n",
                      d.year, d.month, d.day, d.profit, d.player);
        out += line;
    }
    for (int i = 0; i < std::clamp(hall.ownerCount, 0, HallOwnersKept); ++i) {
        std::snprintf(line, sizeof line, "owner purses %i\n  name %s\n", hall.owners[i].purses,
                      hall.owners[i].name);
        out += line;
    }
    out += "end\n";
    return out;
}

// Reads strictly from top to bottom and stops at the first fault. `out` is cleared at the start
// and may hold the records read before a fault, so it is usable only when this returns true.
bool parseHallFile(const std::string& bytes, HallOfFame& out, std::string& problem) {
    out = HallOfFame{};
    TextLines lines(bytes);
    std::string line;
    if (!lines.next(line)) {
        problem = "the file is empty";
        return false;
    }
    if (line != HallVersionLine) {
        problem =
            line.rfind("stridemark hall of fame ", 0) == 0
                ? "it was written by another version of Stridemark"
                : "it is not a Stridemark hall of fame (it begins \"" + shownText(line) + "\")";
        return false;
    }
    auto fail = [&](const std::string& what) {
        problem = "line " + std::to_string(lines.number()) + ": " + what;
        return false;
    };
    std::vector<std::string> v;
    // Rises and never falls, so a champion after a day, or a day after an owner, is refused. Any
    // section may be absent: the version line followed by "end" is a valid empty hall.
    int section = 0; // champions, then days, then owners
    while (lines.next(line)) {
        if (line == "end") {
            if (!lines.atEnd()) {
                return fail("there is more after \"end\"");
            }
            return true;
        }
        const std::size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "champion" && section <= 0) {
            // Checked before the slot is touched, as the count is the next index to write. It is
            // raised only after the record's name lines have passed too.
            if (out.championCount >= HallChampionsKept) {
                return fail("too many champions");
            }
            HallChampion& c = out.champions[out.championCount];
            if (!pairs(rest, {"year", "month", "day", "odds", "price"}, v) ||
                !parseWholeNumber(v[0], c.year, 0, 999999) ||
                !parseWholeNumber(v[1], c.month, 1, 13) || !parseWholeNumber(v[2], c.day, 1, 31) ||
                !wordValid(v[3], sizeof c.odds) ||
                !parseWholeNumber(v[4], c.winPriceCents, 0, 2147483647)) {
                return fail("\"" + shownText(line) + "\" is not a champion's line");
            }
            // Copies no terminator: the zero comes from clearing `out`, and wordValid has kept the
            // word shorter than the array.
            std::memcpy(c.odds, v[3].data(), v[3].size());
            if (!nameLine(lines, "horse", c.horse, false, problem) ||
                !nameLine(lines, "owner", c.owner, true, problem)) {
                return false;
            }
            ++out.championCount;
        } else if (kind == "day" && section <= 1) {
            section = 1;
            if (out.dayCount >= HallBestDaysKept) {
                return fail("too many best days");
            }
            HallDay& d = out.days[out.dayCount];
            if (!pairs(rest, {"year", "month", "day", "profit"}, v) ||
                !parseWholeNumber(v[0], d.year, 0, 999999) ||
                !parseWholeNumber(v[1], d.month, 1, 13) || !parseWholeNumber(v[2], d.day, 1, 31) ||
                !parseWholeNumber(v[3], d.profit, 1, 2147483647) ||
                (out.dayCount > 0 && out.days[out.dayCount - 1].profit < d.profit)) {
                return fail("\"" + shownText(line) + "\" is not a best day's line in order");
            }
            if (!nameLine(lines, "player", d.player, false, problem)) {
                return false;
            }
            ++out.dayCount;
        } else if (kind == "owner" && section <= 2) {
            section = 2;
            if (out.ownerCount >= HallOwnersKept) {
                return fail("too many owners");
            }
            HallOwner& o = out.owners[out.ownerCount];
            if (!pairs(rest, {"purses"}, v) || !parseWholeNumber(v[0], o.purses, 1, 2147483647) ||
                (out.ownerCount > 0 && out.owners[out.ownerCount - 1].purses < o.purses)) {
                return fail("\"" + shownText(line) + "\" is not an owner's line in order");
            }
            if (!nameLine(lines, "name", o.name, false, problem)) {
                return false;
            }
            // addOwnerPurse stops at the first matching name, so a second row for the same owner
            // would never grow.
            for (int k = 0; k < out.ownerCount; ++k) {
                if (std::strncmp(out.owners[k].name, o.name, HallNameSize) == 0) {
                    return fail("owner \"" + shownText(o.name) + "\" twice");
                }
            }
            ++out.ownerCount;
        } else {
            return fail("\"" + shownText(line) +
                        "\" is not a champion, a day, an owner or the end");
        }
    }
    // Reaching this point means the closing line is absent, which is how a file cut off between
    // records is noticed.
    problem = "line " + std::to_string(lines.number() + 1) + ": the file ends before \"end\"";
    return false;
}

namespace {
const TextFileKind HallFile{"hall of fame", HallFileBytesMax, "the hall starts empty"};
} // namespace

bool saveHallFile() {
    // Scratch space for the check, so parsing the text doesn't overwrite the live hall. It is
    // static, hence shared by all calls.
    static HallOfFame check;
    return saveTextFile(hallFilePath(), HallFile, formatHallFile(hallOfFame), hallProtected,
                        [](const std::string& bytes, std::string& problem) {
                            return parseHallFile(bytes, check, problem);
                        });
}

std::string loadHallFile() {
    // Emptied before reading, so any outcome other than Loaded leaves an empty hall rather than
    // the previous one.
    hallOfFame = HallOfFame{};
    static HallOfFame read;
    const TextFileResult result = loadWithQuarantine(
        hallFilePath(), {"hall of fame", HallFileBytesMax, "the hall starts empty"},
        [](const std::string& bytes, std::string& problem) {
            return parseHallFile(bytes, read, problem);
        });
    if (result.load == TextFileLoad::Loaded) {
        hallOfFame = read;
    }
    // Set afresh on each load, so a good load lifts an earlier hold on saving.
    hallProtected = result.keepOff();
    return result.message;
}

// Drops the hold on saving too; otherwise one test's unreadable file would affect the next test's
// saves.
void resetHallOfFame() {
    hallOfFame = HallOfFame{};
    hallProtected = false;
}
