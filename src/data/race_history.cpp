// SPDX-License-Identifier: GPL-3.0-or-later
// The horses' past performances: run lines, the race notes they are made from, history.txt.
#include "data/race_history.h"

#include "data/atomic_file.h"
#include "data/calendar.h"
#include "data/game_folder.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Turns each race into one line per runner and keeps these lines by horse, newest first, for the
// form display and history.txt. During a race, beginRaceNotes, noteRaceStep and endRaceNotes
// gather odds, early places, gaps and finishing order in raceNotes, and must run in that order.
// recordRaceHistories then combines the notes with the runners and the calendar date, adds a line
// to each horse's history and saves the pool's histories. The text format is strict: the parser
// takes back what the formatter writes and refuses anything out of order or out of range. Stable
// horses' histories live here in memory but are not part of history.txt.
HorseHistory poolHistories[HorseNumberLimit + 1];
// Indexed like players[p].stable[h]: the row and column must follow the stable as horses are
// bought and sold, or runs land on the wrong horse.
HorseHistory stableHistories[PLAYER_COUNT_MAX][STABLE_SIZE];
RaceNotes raceNotes;
FormSubject formSubject;

namespace {
// Set when history.txt could not be read and could not be kept aside: never written over.
bool historyProtected = false;

constexpr float HorseLength = 106.0f; // a horse sprite's length, the length of the margins
constexpr float PostLine = 12.0f;     // a nose this far past the post has its place frozen

// 11, 12 and 13 are tested before the last digit, so 11 gives "th" while 21 gives "st"; 111 to 113
// are caught too by the remainder of 100.
const char* ordinalSuffix(int32_t n) {
    if (n % 100 >= 11 && n % 100 <= 13) {
        return "th";
    }
    switch (n % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

bool oddsTextValid(const char* s) {
    // strnlen stops at the array's size, so an unterminated buffer is not read past its end; it
    // yields HistoryOddsSize and is refused below.
    const std::size_t n = strnlen(s, HistoryOddsSize);
    if (n == 0 || n >= HistoryOddsSize) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A space is refused as well as control characters, because history.txt splits its fields
        // on white space and the odds must stay one word.
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// Checks each field on its own and reports the first one out of range through `why`, which is left
// alone on success. Fields are not compared with each other: a place beyond the field size, or day
// 31 in a short month, passes.
bool runValid(const RunLine& r, std::string& why) {
    auto bad = [&](const char* what) {
        why = what;
        return false;
    };
    if (r.fieldSize < 1 || r.fieldSize > RUNNER_COUNT) {
        return bad("field outside 1..10");
    }
    if (r.saddle < 1 || r.saddle > RUNNER_COUNT) {
        return bad("saddle outside 1..10");
    }
    if (r.place < 1 || r.place > RUNNER_COUNT) {
        return bad("place outside 1..10");
    }
    // 0 is allowed here, unlike for the final place: it means no early place was noted.
    if (r.earlyPlace < 0 || r.earlyPlace > RUNNER_COUNT) {
        return bad("early place outside 0..10");
    }
    if (r.deadHeat != 0 && r.deadHeat != 1) {
        return bad("deadheat is not 0 or 1");
    }
    if (r.marginTenths < 0 || r.marginTenths > 99999) {
        return bad("margin outside 0..99999");
    }
    // Month 13 is accepted; runLineCells falls back to a numeric date for a month that has no
    // name.
    if (r.day < 1 || r.day > 31 || r.month < 1 || r.month > 13 || r.year < 0 || r.year > 999999 ||
        r.race < 1 || r.race > 99) {
        return bad("date or race number out of range");
    }
    if (!oddsTextValid(r.odds)) {
        return bad("odds are not a short word of printable text");
    }
    return true;
}

} // namespace

// Puts the run at index 0 and moves the older ones back by one. With a full history, keep is
// HistoryRuns - 1, so the oldest run drops off and the count stays at HistoryRuns.
void addRun(HorseHistory& history, const RunLine& run) {
    const int keep = std::clamp(history.count, 0, HistoryRuns - 1);
    // The ranges overlap, so this has to be memmove; it also has to come before runs[0] is
    // overwritten.
    std::memmove(&history.runs[1], &history.runs[0], sizeof(RunLine) * keep);
    history.runs[0] = run;
    history.count = keep + 1;
}

const char* runningStyle(int32_t earlyPlace, int32_t fieldSize) {
    if (earlyPlace < 1 || fieldSize < 1) {
        return "";
    }
    if (earlyPlace == 1) {
        return "led";
    }
    // The back third of the field early on.
    if (earlyPlace * 3 > fieldSize * 2) {
        return "came from behind";
    }
    return "mid-field";
}

// Fills places oldest first, the reverse of the stored order, and returns how many are set;
// entries past that number are left untouched.
int formPlaces(const HorseHistory& history, int32_t places[HistoryRuns]) {
    const int n = std::clamp(history.count, 0, HistoryRuns);
    for (int i = 0; i < n; ++i) {
        places[i] = history.runs[n - 1 - i].place;
    }
    return n;
}

// Builds the display cells of one run. A second place in a field of 8 with marginTenths 25 gives
// "2nd/8" and "2.5 L"; an unknown early place leaves the last cell empty.
RunLineCells runLineCells(const RunLine& run) {
    RunLineCells c;
    char text[48];
    if (const char* month = monthName(run.month)) {
        std::snprintf(text, sizeof text, "%.3s %i %i", month, run.day, run.year);
    } else {
        std::snprintf(text, sizeof text, "%i/%i %i", run.month, run.day, run.year);
    }
    c.cell[0] = text;
    c.cell[1] = "R" + std::to_string(run.race);
    std::snprintf(text, sizeof text, "%i%s/%i%s", run.place, ordinalSuffix(run.place),
                  run.fieldSize, run.deadHeat ? " dh" : "");
    c.cell[2] = text;
    c.cell[3] = "#" + std::to_string(run.saddle);
    c.cell[4] = run.odds;
    // A clear winner beat the field: there is no margin behind anyone to show.
    if (run.place == 1 && !run.deadHeat) {
        c.cell[5] = "won";
    } else {
        std::snprintf(text, sizeof text, "%i.%i L", run.marginTenths / 10, run.marginTenths % 10);
        c.cell[5] = text;
    }
    c.cell[6] = runningStyle(run.earlyPlace, run.fieldSize);
    return c;
}

std::string runLineText(const RunLine& run) {
    const RunLineCells c = runLineCells(run);
    std::string s = c.cell[0];
    for (int i = 1; i < RunLineColumns; ++i) {
        s += "  " + c.cell[i];
    }
    return s;
}

// ---- Race notes ----

void beginRaceNotes(const char odds[RUNNER_COUNT][HistoryOddsSize], int32_t fieldSize) {
    // A fresh RaceNotes clears the taken and ended flags, without which the next race would keep
    // the last one's early places and margins.
    raceNotes = RaceNotes{};
    // The size comes from the member, not the parameter: an array parameter is really a pointer,
    // and sizeof on it would not give the table's size.
    std::memcpy(raceNotes.odds, odds, sizeof raceNotes.odds);
    for (auto& o : raceNotes.odds) {
        o[HistoryOddsSize - 1] = '\0';
    }
    raceNotes.fieldSize = fieldSize;
}

// Meant to be called repeatedly while the race runs. It takes two snapshots, each once: places at
// the first call with racePhase 2 or more, and gaps to the leader at the first call where a nose
// is far enough past the post.
void noteRaceStep(int32_t racePhase, const Runner field[RUNNER_COUNT], const float x[RUNNER_COUNT],
                  float finishX) {
    if (!raceNotes.earlyTaken && racePhase >= 2) {
        raceNotes.earlyTaken = true;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            raceNotes.earlyPlace[i] = field[i].filled ? field[i].place : 0;
        }
    }
    if (raceNotes.marginsTaken) {
        return;
    }
    // Starts below any track position so that the first filled slot sets the lead; empty slots
    // must not count, as their x means nothing here.
    float lead = -1e30f;
    bool atPost = false;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (field[i].filled) {
            lead = std::max(lead, x[i]);
            // x is the tail end, so the nose is at x + 106. With finishX at 1000 the snapshot
            // waits until some x reaches 906.
            atPost = atPost || x[i] + HorseLength >= finishX + PostLine;
        }
    }
    if (!atPost) {
        return;
    }
    raceNotes.marginsTaken = true;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        // Gaps are measured from the leader at this moment, in horse lengths: 265 units behind is
        // 2.5 lengths, stored as 25 tenths.
        const float gap = field[i].filled ? (lead - x[i]) / HorseLength : 0.0f;
        raceNotes.marginTenths[i] = static_cast<int32_t>(std::lround(std::max(gap, 0.0f) * 10.0f));
    }
}

// Copies the places as they stand at the finish. runLineOf judges dead heats from this copy, so a
// later change to a runner's place does not hide a tie. Setting ended is what allows lines to be
// made.
void endRaceNotes(const Runner field[RUNNER_COUNT]) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        raceNotes.engineOrder[i] = field[i].filled ? field[i].place : 0;
    }
    raceNotes.ended = true;
}

// Builds the line of the horse in a 0-based slot. Returns false, leaving out untouched, for a bad
// or empty slot or when no ended race is waiting.
bool runLineOf(int slot, const Runner field[RUNNER_COUNT], RunLine& out) {
    if (slot < 0 || slot >= RUNNER_COUNT || !field[slot].filled || !raceNotes.ended) {
        return false;
    }
    out = RunLine{};
    // The date and race number are read from the settings now, not from the notes, so this must
    // run before the calendar moves to the next race.
    out.day = settings.day;
    out.month = settings.month;
    out.year = settings.year;
    out.race = settings.raceNumber;
    out.fieldSize = std::clamp(raceNotes.fieldSize, 1, RUNNER_COUNT);
    out.saddle = slot + 1;
    out.place = std::clamp(field[slot].place, 1, RUNNER_COUNT);
    for (int j = 0; j < RUNNER_COUNT; ++j) {
        if (j != slot && field[j].filled &&
            raceNotes.engineOrder[j] == raceNotes.engineOrder[slot]) {
            out.deadHeat = 1;
        }
    }
    std::memcpy(out.odds, raceNotes.odds[slot], HistoryOddsSize);
    if (!oddsTextValid(out.odds)) {
        std::snprintf(out.odds, sizeof out.odds, "-");
    }
    // Never less than a runner it finished in front of: a horse that closed after the winner's
    // post still finished behind those ahead of it.
    int32_t margin = 0;
    if (out.place > 1) {
        for (int j = 0; j < RUNNER_COUNT; ++j) {
            // Takes the largest gap among the horse itself and those placed level or ahead. If the
            // second was 12 tenths back at the snapshot and the third only 8, the third is
            // recorded with 12.
            if (field[j].filled && field[j].place <= out.place) {
                margin = std::max(margin, raceNotes.marginTenths[j]);
            }
        }
    }
    out.marginTenths = std::min(margin, 99999);
    out.earlyPlace = std::clamp(raceNotes.earlyPlace[slot], 0, RUNNER_COUNT);
    return true;
}

// Records the settled race once. Needs the runners, the stable horses' entry numbers and the
// calendar still as they were for that race, since all three identify the lines.
void recordRaceHistories() {
    if (!raceNotes.ended) {
        return;
    }
    bool poolChanged = false;
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        RunLine run;
        if (!runLineOf(slot, runners, run)) {
            continue;
        }
        const int n = runners[slot].fileNumber;
        // A file number within the pool names the history directly; any other runner is looked up
        // among the owners' horses by its entry, which is the 1-based runner number.
        if (n >= 1 && n <= HorsePoolSize) {
            addRun(poolHistories[n], run);
            poolChanged = true;
            continue;
        }
        for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
            for (int h = 0; h < STABLE_SIZE && h < players[p].stableCount; ++h) {
                if (players[p].stable[h].entry == slot + 1) {
                    addRun(stableHistories[p][h], run);
                }
            }
        }
    }
    raceNotes.ended = false; // one race, one line
    // The save covers poolHistories alone, so a race that changed no pool horse has nothing to
    // write.
    if (poolChanged) {
        saveHistoryFile();
    }
}

// ---- The form panel's subject ----

bool formSubjectOfRunner(int slot, FormSubject& out) {
    if (slot < 0 || slot >= RUNNER_COUNT || !runners[slot].filled) {
        return false;
    }
    const int n = runners[slot].fileNumber;
    if (n >= 1 && n <= HorsePoolSize) {
        out = FormSubject{FormSubject::Pool, n, 0, 0, slot + 1};
        return true;
    }
    for (int p = 0; p < PLAYER_COUNT_MAX; ++p) {
        for (int h = 0; h < STABLE_SIZE && h < players[p].stableCount; ++h) {
            if (players[p].stable[h].entry == slot + 1) {
                out = FormSubject{FormSubject::Stable, 0, p, h, slot + 1};
                return true;
            }
        }
    }
    return false;
}

// Returns a pointer into the live tables, or null when the subject names no valid horse. Later
// runs show through it, and a stable sale may move another horse's history under it.
const HorseHistory* formHistory(const FormSubject& s) {
    if (s.kind == FormSubject::Pool && s.horseNumber >= 1 && s.horseNumber <= HorsePoolSize) {
        return &poolHistories[s.horseNumber];
    }
    if (s.kind == FormSubject::Stable && s.player >= 0 && s.player < PLAYER_COUNT_MAX &&
        s.slot >= 0 && s.slot < STABLE_SIZE) {
        return &stableHistories[s.player][s.slot];
    }
    return nullptr;
}

// ---- history.txt ----

std::string historyFilePath() {
    return gamePath("history.txt");
}

// Writes the keys in the order parseRunLine demands; a change to one needs the same change in the
// other. Odds that are not one valid word become "-", so the fields after them cannot shift.
std::string formatRunLine(const RunLine& r) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "run day %i month %i year %i race %i field %i saddle %i place %i deadheat %i "
                  "odds %s margin %i early %i",
                  r.day, r.month, r.year, r.race, r.fieldSize, r.saddle, r.place, r.deadHeat,
                  oddsTextValid(r.odds) ? r.odds : "-", r.marginTenths, r.earlyPlace);
    return text;
}

// Reads the text after "run " as eleven key and value pairs in fixed order. On failure, problem
// says why and run may be partly filled.
bool parseRunLine(const std::string& rest, RunLine& run, std::string& problem) {
    std::istringstream in(rest);
    run = RunLine{};
    static const char* const keys[] = {"day",   "month",    "year", "race",   "field", "saddle",
                                       "place", "deadheat", "odds", "margin", "early"};
    // Runs parallel to keys; the null entry marks the odds, the one value that is text rather than
    // a number.
    int32_t* const fields[] = {&run.day,       &run.month,        &run.year,      &run.race,
                               &run.fieldSize, &run.saddle,       &run.place,     &run.deadHeat,
                               nullptr,        &run.marginTenths, &run.earlyPlace};
    for (int k = 0; k < 11; ++k) {
        std::string key;
        std::string value;
        if (!(in >> key >> value) || key != keys[k]) {
            problem = std::string("expected \"") + keys[k] + " <value>\"";
            return false;
        }
        if (!fields[k]) {
            const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
                return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) <= '~';
            });
            if (value.size() >= HistoryOddsSize || !printable) {
                problem =
                    "odds \"" + shownText(value) + "\" are not a short word of printable text";
                return false;
            }
            // No terminator is copied: run was zeroed above and the value is shorter than the
            // array, so a zero byte follows it.
            std::memcpy(run.odds, value.data(), value.size());
        } else if (!parseWholeNumber(value, *fields[k])) {
            problem = std::string(keys[k]) + " \"" + shownText(value) + "\" is not a whole number";
            return false;
        }
    }
    std::string extra;
    // Trailing words are refused rather than ignored, so a line is accepted only when all of it
    // was understood.
    if (in >> extra) {
        problem = "more after the early place";
        return false;
    }
    std::string why;
    if (!runValid(run, why)) {
        problem = why;
        return false;
    }
    return true;
}

// Writes the version line, the horses that have runs in ascending number, and "end". Ascending
// order matters, as the parser refuses a number that does not rise.
std::string formatHistoryFile(const HorseHistory (&histories)[HorseNumberLimit + 1]) {
    std::string out = std::string(HistoryVersionLine) + "\n";
    for (int n = 1; n <= HorseNumberLimit; ++n) {
        const HorseHistory& h = histories[n];
        const int count = std::clamp(h.count, 0, HistoryRuns);
        if (count == 0) {
            continue;
        }
        out += "horse " + std::to_string(n) + "\n";
        for (int i = 0; i < count; ++i) {
            out += "  " + formatRunLine(h.runs[i]) + "\n";
        }
    }
    out += "end\n";
    return out;
}

// Clears out first and fills it while reading, so a failure can leave part of the file in it.
// Callers parse into a separate table and use it only on success.
bool parseHistoryFile(const std::string& bytes, HorseHistory (&out)[HorseNumberLimit + 1],
                      std::string& problem) {
    for (HorseHistory& h : out) {
        h = HorseHistory{};
    }
    TextLines lines(bytes);
    int horse = 0;
    bool ended = false;
    bool first = true;
    auto fail = [&](const std::string& what) {
        problem = "line " + std::to_string(lines.number()) + ": " + what;
        return false;
    };
    std::string line;
    while (lines.next(line)) {
        if (ended) {
            return fail("there is more after \"end\"");
        }
        if (first) {
            first = false;
            // The first line must match exactly, without leading spaces; a line with the right
            // beginning but another ending gets its own message.
            if (line != HistoryVersionLine) {
                return fail(line.rfind("stridemark race history ", 0) == 0
                                ? "it was written by another version of Stridemark"
                                : "it is not a Stridemark race history (it begins \"" +
                                      shownText(line) + "\")");
            }
            continue;
        }
        // Indentation is dropped before the line is judged, so the two spaces before a run are for
        // the reader alone.
        const std::size_t lead = line.find_first_not_of(' ');
        const std::string body = lead == std::string::npos ? "" : line.substr(lead);
        if (body == "end") {
            ended = true;
        } else if (body.rfind("horse ", 0) == 0) {
            int32_t n = 0;
            if (!parseWholeNumber(body.substr(6), n) || n < 1 || n > HorsePoolSize) {
                return fail("\"" + shownText(body) + "\" names no pool horse");
            }
            // Numbers must rise strictly, which also catches a horse listed twice: 5 after 5 fails
            // just as 4 after 5 does.
            if (n <= horse) {
                return fail("horse " + std::to_string(n) + " out of order");
            }
            horse = n;
        } else if (body.rfind("run ", 0) == 0) {
            if (horse == 0) {
                return fail("a run before any horse");
            }
            HorseHistory& h = out[horse];
            // Checked before runs[h.count] is used below, which would otherwise index past the
            // array.
            if (h.count >= HistoryRuns) {
                return fail("more than 10 runs for horse " + std::to_string(horse));
            }
            std::string why;
            if (!parseRunLine(body.substr(4), h.runs[h.count], why)) {
                return fail(why);
            }
            // Counted only once the line has parsed, so the count covers complete runs.
            ++h.count;
        } else {
            return fail("\"" + shownText(body) + "\" is not a horse, a run or the end");
        }
    }
    if (first) {
        problem = "the file is empty";
        return false;
    }
    // The closing "end" shows that the file is whole; a file cut off between two lines would
    // otherwise look valid.
    if (!ended) {
        problem = "line " + std::to_string(lines.number() + 1) + ": the file ends before \"end\"";
        return false;
    }
    return true;
}

namespace {
const TextFileKind HistoryFile{"race history", HistoryFileBytesMax,
                               "the horses' past runs start empty"};
} // namespace

bool saveHistoryFile() {
    // A scratch table for the check, so that parsing the text does not disturb poolHistories.
    // Being static, it stays off the stack and the lambda can use it without a capture.
    static HorseHistory check[HorseNumberLimit + 1];
    return saveTextFile(historyFilePath(), HistoryFile, formatHistoryFile(poolHistories),
                        historyProtected, [](const std::string& bytes, std::string& problem) {
                            return parseHistoryFile(bytes, check, problem);
                        });
}

// Empties the pool's histories, then copies the file's in only if it loaded, so a rejected file
// leaves them empty, not half filled. Returns the loader's message.
std::string loadHistoryFile() {
    for (HorseHistory& h : poolHistories) {
        h = HorseHistory{};
    }
    static HorseHistory read[HorseNumberLimit + 1];
    const TextFileResult result = loadWithQuarantine(
        historyFilePath(), HistoryFile, [](const std::string& bytes, std::string& problem) {
            return parseHistoryFile(bytes, read, problem);
        });
    if (result.load == TextFileLoad::Loaded) {
        std::memcpy(poolHistories, read, sizeof poolHistories);
    }
    // Kept for saveHistoryFile, which passes it on with every save; loading therefore has to come
    // before the first save.
    historyProtected = result.keepOff();
    return result.message;
}

// Empties the pool's histories in memory and saves at once, so the old runs do not return at the
// next load. Stable histories are not touched.
void clearPoolHistories() {
    for (HorseHistory& h : poolHistories) {
        h = HorseHistory{};
    }
    saveHistoryFile();
}

// Clears the slot the new horse takes, so it does not inherit the runs of a horse that stood there
// before.
void stableHorseBought(int playerIndex, int slot) {
    if (playerIndex >= 0 && playerIndex < PLAYER_COUNT_MAX && slot >= 0 && slot < STABLE_SIZE) {
        stableHistories[playerIndex][slot] = HorseHistory{};
    }
}

// Closes the gap a sold horse leaves. stableCountBefore still includes that horse: with 4 horses
// and slot 1 sold, rows 2 and 3 move to 1 and 2, and row 3 is cleared.
void stableHorseSold(int playerIndex, int slot, int stableCountBefore) {
    if (playerIndex < 0 || playerIndex >= PLAYER_COUNT_MAX || slot < 0 || slot >= STABLE_SIZE) {
        return;
    }
    HorseHistory* row = stableHistories[playerIndex];
    // The clamp keeps the last index within the row, so row[k + 1] cannot run past it whatever
    // count is passed.
    const int last = std::clamp(stableCountBefore, 1, STABLE_SIZE) - 1;
    for (int k = slot; k < last; ++k) {
        row[k] = row[k + 1];
    }
    row[last] = HorseHistory{};
}

// Resets the state in memory only; history.txt is neither read nor written. The write protection
// is lifted as well, until a load sets it again.
void resetRaceHistories() {
    for (HorseHistory& h : poolHistories) {
        h = HorseHistory{};
    }
    for (auto& row : stableHistories) {
        for (HorseHistory& h : row) {
            h = HorseHistory{};
        }
    }
    raceNotes = RaceNotes{};
    formSubject = FormSubject{};
    historyProtected = false;
}
