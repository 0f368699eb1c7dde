// SPDX-License-Identifier: GPL-3.0-or-later
// The pool horses' files: reading, writing back after a race, renewing after a stakes final.
#include "data/horse_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stakes_field.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/random.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t usedHorseNumbers[HorseNumberLimit + 1];
int32_t stakesPurse = 0;

namespace {
// Both live for the whole run; empty means the game folder's horses/.
std::string poolFolder;
bool poolReadOnly = false;
bool toldReadOnly = false;
// Set by the last read of each horse: its file opened but held no horse.
bool damaged[HorseNumberLimit + 1];

// Names in pool files have 1..23 characters, of any letters a player may type; the runner's
// name field holds 27 bytes.
constexpr std::size_t NameLengthLimit = 23;
// Counts far beyond any career, and below where a race more would overflow.
constexpr long CountCeiling = 99999999;
// Far above anything a horse earns in a lifetime of late charges, far below where the race's
// integer conversions of a pace would overflow.
constexpr float AttributeCeiling = 1.0e6f;

bool printableName(const char* name) {
    const std::size_t size = std::strlen(name);
    return isPrintableText(name, size) && std::strspn(name, " ") < size;
}

float toFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// A count as strtol reads it, held to 0..CountCeiling; `clamped` tells when it had to be.
int32_t toCount(const std::string& text, bool& clamped) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    const long held = std::clamp(value, 0L, CountCeiling);
    clamped |= held != value;
    return static_cast<int32_t>(held);
}

// The text before the first "~", cut to the longest name the format holds: NameLengthLimit
// characters, in the record's 27 bytes.
void copyName(char (&name)[28], const std::string& line, bool& cut) {
    const std::string whole = line.substr(0, line.find('~'));
    const std::string text = cutToFit(whole, NameLengthLimit, sizeof name - 1);
    cut = text.size() < whole.size();
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), text.size());
}

// The next line, or an empty one after the last: a short file reads as zeroes, as it always has.
std::string nextLine(TextLines& lines) {
    std::string line;
    lines.next(line);
    return line;
}

bool repairOne(float& value, float floor, const char* field, int horseNumber) {
    float old = value;
    if (std::isnan(value) || value < floor) {
        value = floor;
    } else if (value > AttributeCeiling) {
        value = AttributeCeiling;
    } else {
        return false;
    }
    bugLogWritef("Repaired horse #%i: %s %g out of range, set to %g", horseNumber, field,
                 static_cast<double>(old), static_cast<double>(value));
    return true;
}

bool writeHorse(int horseNumber, const std::string& bytes) {
    if (poolReadOnly) {
        if (!toldReadOnly) {
            toldReadOnly = true;
            bugLogWrite("The horse pool is read-only in this run; no horse file is written");
        }
        return false;
    }
    int error = 0;
    if (writeFileAtomically(horseFilePath(horseNumber), bytes.data(), bytes.size(), &error)) {
        saveSucceeded(horseFilePath(horseNumber));
        return true;
    }
    bugLogWritef("Unable to write horse #%i; its file keeps its old content", horseNumber);
    // No box, as ever for a horse file: the game's own save after the race tells a full disk.
    saveFailed(horseFilePath(horseNumber), error, nullptr);
    return false;
}

// One fresh draw r of the game's generator; the regeneration names a new one each time.
int r() {
    return gameRand();
}
} // namespace

std::string horseFilePath(int horseNumber) {
    char name[32];
    if (!poolFolder.empty()) {
        std::snprintf(name, sizeof name, "/%i.txt", horseNumber);
        return poolFolder + name;
    }
    std::snprintf(name, sizeof name, "horses\\%i.txt", horseNumber);
    return gamePath(name);
}

void readPoolFrom(const std::string& folder, bool readOnly) {
    poolFolder = folder;
    poolReadOnly = readOnly;
    toldReadOnly = false;
}

HorseFile parseHorseFile(const std::string& bytes, unsigned* flaws) {
    HorseFile horse{};
    TextLines lines(bytes);
    bool cut = false;
    bool clamped = false;
    copyName(horse.name, nextLine(lines), cut);
    float* attributes[4] = {&horse.earlyPace, &horse.midPace, &horse.latePace, &horse.stamina};
    for (float* a : attributes) {
        *a = toFloat(nextLine(lines));
    }
    int32_t* counts[4] = {&horse.races, &horse.wins, &horse.places, &horse.shows};
    for (int32_t* c : counts) {
        *c = toCount(nextLine(lines), clamped);
    }
    if (flaws) {
        *flaws = (cut ? HorseNameCut : 0u) | (clamped ? HorseCountClamped : 0u) |
                 (printableName(horse.name) ? 0u : HorseNameUnreadable);
    }
    return horse;
}

bool readHorseFile(int horseNumber, HorseFile& out) {
    std::string bytes;
    int error = 0;
    if (!readWholeFile(horseFilePath(horseNumber), HorseFileBytesMax, bytes, &error)) {
        // A device, a pipe or a huge file holds no horse either: left out like a damaged one,
        // without the box of a file that will not open.
        if ((error == NotAPlainFile || error == FileTooLarge) && horseNumber >= 0 &&
            horseNumber <= HorseNumberLimit) {
            damaged[horseNumber] = true;
            bugLogWritef("Horse #%i: %s is %s; the horse is left out", horseNumber,
                         horseFilePath(horseNumber).c_str(), readErrorText(error).c_str());
        }
        return false;
    }
    unsigned flaws = 0;
    HorseFile horse = parseHorseFile(bytes, &flaws);
    if (horseNumber >= 0 && horseNumber <= HorseNumberLimit) {
        damaged[horseNumber] = (flaws & HorseNameUnreadable) != 0;
    }
    if (flaws & HorseNameUnreadable) {
        bugLogWritef("Horse #%i: %s holds no readable name; the horse is left out", horseNumber,
                     horseFilePath(horseNumber).c_str());
        return false;
    }
    if (flaws & HorseNameCut) {
        bugLogWritef("Horse #%i: name longer than %zu characters, cut to \"%s\"", horseNumber,
                     NameLengthLimit, horse.name);
    }
    if (flaws & HorseCountClamped) {
        bugLogWritef("Horse #%i: a race count outside 0..%li was clamped", horseNumber,
                     CountCeiling);
    }
    out = horse;
    return true;
}

bool horseFileDamaged(int horseNumber) {
    return horseNumber >= 0 && horseNumber <= HorseNumberLimit && damaged[horseNumber];
}

bool repairHorseAttributes(HorseFile& horse, int horseNumber) {
    bool repaired = repairOne(horse.earlyPace, 1.0f, "earlyPace", horseNumber);
    repaired |= repairOne(horse.midPace, 1.0f, "midPace", horseNumber);
    repaired |= repairOne(horse.latePace, 1.0f, "latePace", horseNumber);
    repaired |= repairOne(horse.stamina, 1.0f, "stamina", horseNumber);
    return repaired;
}

std::string formatHorseFile(const char* name, const float attributes[4], const int32_t counts[4],
                            bool finalLineEnd) {
    std::string out = name;
    out += "~\r\n";
    char line[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, "%.1f\r\n", static_cast<double>(attributes[i]));
        out += line;
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, "%i", counts[i]);
        out += line;
        if (i < 3 || finalLineEnd) {
            out += "\r\n";
        }
    }
    return out;
}

bool readRunnerFromFile(Runner& runner, int horseNumber) {
    HorseFile horse;
    if (!readHorseFile(horseNumber, horse)) {
        return false;
    }
    repairHorseAttributes(horse, horseNumber);
    clearRunner(runner);
    std::memcpy(runner.name, horse.name, sizeof runner.name);
    runner.earlyPace = horse.earlyPace;
    runner.midPace = horse.midPace;
    runner.latePace = horse.latePace;
    runner.stamina = horse.stamina;
    runner.races = horse.races;
    runner.wins = horse.wins;
    runner.places = horse.places;
    runner.shows = horse.shows;
    runner.fileNumber = horseNumber;
    runner.filled = 1;
    return true;
}

int loadRunner(int slot, int horseNumber) {
    if (slot < 0 || slot >= RUNNER_COUNT || !readRunnerFromFile(runners[slot], horseNumber)) {
        return 0;
    }
    if (horseNumber >= 1 && horseNumber <= HorseNumberLimit) {
        usedHorseNumbers[horseNumber] = 1;
    }
    if (settings.stakesRound >= 1 && settings.stakesRound <= 4) {
        stakesPurse = stakesPurseOfRound(settings.stakesRound);
    }
    return 1;
}

void saveRunners() {
    // A count read at the ceiling stays there: the file never holds more than it may.
    const auto countOne = [](int32_t& count) {
        count = count < CountCeiling ? count + 1 : static_cast<int32_t>(CountCeiling);
    };
    for (Runner& runner : runners) {
        countOne(runner.races);
        if (runner.place == 1) {
            countOne(runner.wins);
        } else if (runner.place == 2) {
            countOne(runner.places);
        } else if (runner.place == 3) {
            countOne(runner.shows);
        }
        if (runner.fileNumber == 0) {
            continue;
        }
        const float attributes[4] = {runner.earlyPace, runner.midPace, runner.latePace,
                                     runner.stamina};
        const int32_t counts[4] = {runner.races, runner.wins, runner.places, runner.shows};
        char name[sizeof runner.name + 1] = {};
        std::memcpy(name, runner.name, sizeof runner.name);
        writeHorse(runner.fileNumber, formatHorseFile(name, attributes, counts, false));
    }
}

void drawPoolAttributes(float attributes[4]) {
    int budget = 40;
    const int first = r() % 4;
    // The first attribute drawn is held back most, so no horse is strong everywhere.
    static constexpr int handicap[4] = {15, 10, 5, 0};
    for (int step = 0; step < 4; ++step) {
        int value = r() % budget - handicap[step];
        if (value < 5) {
            value = 5;
        }
        attributes[(first + step) % 4] = static_cast<float>(value);
        budget -= value;
    }
    attributes[r() % 4] += static_cast<float>(budget);
}

void regenerateHorsePool() {
    // New horses under the old names: their past runs belong to the horses that are gone.
    clearPoolHistories();
    for (Runner& runner : runners) {
        runner.fileNumber = 0;
        runner.races = 0;
        runner.wins = 0;
        runner.places = 0;
        runner.shows = 0;
    }
    for (int n = 1; n <= HorsePoolSize; ++n) {
        std::string bytes;
        if (!readWholeFile(horseFilePath(n), HorseFileBytesMax, bytes)) {
            continue;
        }
        TextLines lines(bytes);
        const std::string nameLine = nextLine(lines);

        float attributes[4];
        drawPoolAttributes(attributes);

        // A made-up career, then form earned from it.
        int32_t races = r() % 15 + 4;
        int32_t wins = 0, places = 0, shows = 0;
        for (int i = 0; i < races; ++i) {
            int v = r() % races + 1 - wins - places - shows;
            if (v == 1) {
                ++wins;
            } else if (v == 2) {
                ++places;
            } else if (v == 3) {
                ++shows;
            }
        }
        for (int i = 0; i < races; ++i) {
            int a = r() % 4;
            int q = r() % 3 + 1;
            double gain = q == 1 ? wins * 1.0 : q == 2 ? places * 0.5 : shows * 0.1;
            attributes[a] = static_cast<float>(attributes[a] + gain);
        }

        // The name line goes back as it was read, so a name is never changed by this.
        std::string out = nameLine + "\r\n";
        const int32_t counts[4] = {races, wins, places, shows};
        std::string rest = formatHorseFile("", attributes, counts, true);
        out += rest.substr(rest.find('\n') + 1);
        writeHorse(n, out);
    }
}

void resetHorseFiles() {
    std::memset(usedHorseNumbers, 0, sizeof usedHorseNumbers);
    stakesPurse = 0;
    std::memset(damaged, 0, sizeof damaged);
    readPoolFrom("", false);
}
