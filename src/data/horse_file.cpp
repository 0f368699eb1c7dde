// The pool horses' files: reading, writing back after a race, renewing after a stakes final.
#include "data/horse_file.h"

#include "data/atomic_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stakes_field.h"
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
constexpr std::size_t NameLineLimit = 25;
constexpr std::size_t NumberLineLimit = 9;
// Far above anything a horse earns in a lifetime of late charges, far below where the race's
// integer conversions of a pace would overflow.
constexpr float AttributeCeiling = 1.0e6f;

// Reads like a text-mode line read with a size limit: takes characters until the limit is
// reached or a line end (CR LF or LF, counted as one character) has been taken. The returned
// text holds no line end; `endedLine` tells whether the line end was reached.
std::string readChunk(const std::string& bytes, std::size_t& pos, std::size_t limit,
                      bool* endedLine = nullptr) {
    std::string text;
    std::size_t taken = 0;
    bool ended = false;
    while (pos < bytes.size() && taken < limit) {
        char c = bytes[pos];
        if (c == '\n') {
            ++pos;
            ended = true;
            break;
        }
        if (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
            pos += 2;
            ended = true;
            break;
        }
        text += c;
        ++pos;
        ++taken;
    }
    if (endedLine) {
        *endedLine = ended;
    }
    return text;
}

float toFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

int32_t toInt(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

void copyName(char (&name)[28], const std::string& line) {
    std::size_t end = line.find('~');
    std::string text = line.substr(0, end);
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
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
    if (writeFileAtomically(horseFilePath(horseNumber), bytes.data(), bytes.size())) {
        return true;
    }
    bugLogWritef("Unable to write horse #%i; its file keeps its old content", horseNumber);
    return false;
}

// One fresh draw r of the game's generator; the regeneration names a new one each time.
int r() {
    return gameRand();
}
} // namespace

std::string horseFilePath(int horseNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "horses\\%i.txt", horseNumber);
    return gamePath(name);
}

HorseFile parseHorseFile(const std::string& bytes) {
    HorseFile horse{};
    std::size_t pos = 0;
    copyName(horse.name, readChunk(bytes, pos, NameLineLimit));
    float* attributes[4] = {&horse.earlyPace, &horse.midPace, &horse.latePace, &horse.stamina};
    for (float* a : attributes) {
        *a = toFloat(readChunk(bytes, pos, NumberLineLimit));
    }
    int32_t* counts[4] = {&horse.races, &horse.wins, &horse.places, &horse.shows};
    for (int32_t* c : counts) {
        *c = toInt(readChunk(bytes, pos, NumberLineLimit));
    }
    return horse;
}

bool readHorseFile(int horseNumber, HorseFile& out) {
    std::string bytes;
    if (!readWholeFile(horseFilePath(horseNumber), bytes)) {
        return false;
    }
    out = parseHorseFile(bytes);
    return true;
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
    for (Runner& runner : runners) {
        runner.races += 1;
        if (runner.place == 1) {
            runner.wins += 1;
        } else if (runner.place == 2) {
            runner.places += 1;
        } else if (runner.place == 3) {
            runner.shows += 1;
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
    for (Runner& runner : runners) {
        runner.fileNumber = 0;
        runner.races = 0;
        runner.wins = 0;
        runner.places = 0;
        runner.shows = 0;
    }
    for (int n = 1; n <= HorsePoolSize; ++n) {
        std::string bytes;
        if (!readWholeFile(horseFilePath(n), bytes)) {
            continue;
        }
        std::size_t pos = 0;
        const std::string nameLine = readChunk(bytes, pos, NameLineLimit);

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
}
