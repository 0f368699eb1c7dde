// SPDX-License-Identifier: GPL-3.0-or-later
// settings.stn: the settings block saved and loaded whole, and repaired after a load.
#include "data/settings_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/horse_file.h"
#include "data/players.h"
#include "data/stakes_field.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/problem.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Whether a save may go to the disk at all; says in the log why not.
bool savingAllowed() {
    if (settingsFileProtected()) {
        bugLogWrite("Settings not saved: settings.stn could not be read and is kept as it is");
        return false;
    }
    if (!gameFolderWritable()) {
        bugLogWrite("Settings not saved: the game folder cannot be written");
        return false;
    }
    return true;
}

// Writes the block; a failure is logged, counted as not saved and, the first time in a run,
// told with `tellText`.
bool writeBlock(const SettingsBlock& block, const char* tellText) {
    const std::string stored = encodeSettings(block);
    int error = 0;
    if (writeFileAtomically(settingsFilePath(), stored.data(), stored.size(), &error)) {
        saveSucceeded(settingsFilePath());
        return true;
    }
    saveFailed(settingsFilePath(), error, tellText);
    return false;
}

// Lives for the whole run: a damaged file was kept aside and the player told.
bool damageTold = false;

// The damaged file as it was, kept as settings.stn.bad before the repaired block replaces it
// at the next save, and the player told once. When no copy can be made, the file itself is
// kept: it is not written over in this run.
void keepDamagedSettings(const std::string& stored, const char* what) {
    if (damageTold) {
        return;
    }
    damageTold = true;
    const std::string path = settingsFilePath();
    const std::string aside = path + ".bad";
    int error = 0;
    const bool kept =
        gameFolderWritable() && writeFileAtomically(aside, stored.data(), stored.size(), &error);
    if (!kept) {
        protectSettingsFile(std::strerror(error ? error : EROFS), false);
    }
    const std::string text =
        "The settings file " + path + " is damaged (" + what + "). " +
        (kept ? "It has been kept as " + aside +
                    ", and the game goes on with the values it could not use put right."
              : "It could not be kept aside and is left as it is; the game goes on with the "
                "values it could not use put right.");
    bugLogWrite(text.c_str());
    reportProblem("Settings file error", text.c_str());
}

void restartPostTime(SettingsBlock& block) {
    block.postMinutes = block.postTimeLength;
    block.postSeconds = 0.0f;
}

// The calendar and options a first run starts with.
void firstRunCalendar(SettingsBlock& block) {
    block.announcerOn = 1;
    block.day = 1;
    block.month = 1;
    block.year = 2002;
    restartPostTime(block);
    block.raceNumber = 1;
    block.treesOn = 1;
    block.daysUntilStakes = 10;
}

// One repair of an integer field that must lie in lo..hi.
int repairRange(int32_t& field, const char* name, int32_t lo, int32_t hi, int32_t fix) {
    if (field >= lo && field <= hi) {
        return 0;
    }
    bugLogWritef("Repaired settings: %s %i out of range, set to %i", name, field, fix);
    field = fix;
    return 1;
}

int repairStakesTable(StakesEntry* table, int size, int round) {
    int repairs = 0;
    for (int e = 0; e < size; ++e) {
        // Horse 0 is an entry no series has filled yet: every new file holds them.
        int32_t horse = table[e].horse;
        if (horse < 0 || horse > HorsePoolSize) {
            bugLogWritef("Repaired settings: stakes round %i entry %i horse %i out of range, "
                         "set to 0",
                         round, e, horse);
            table[e].horse = 0;
            ++repairs;
        }
    }
    return repairs;
}
} // namespace

std::string settingsFilePath() {
    return gamePath("settings.stn");
}

std::string encodeSettings(const SettingsBlock& block) {
    const auto* bytes = reinterpret_cast<const char*>(&block);
    std::string out;
    out.reserve(sizeof block + 64);
    for (std::size_t i = 0; i < sizeof block; ++i) {
        if (bytes[i] == '\n') {
            out += '\r';
        }
        out += bytes[i];
    }
    return out;
}

std::size_t decodeSettings(const std::string& stored, SettingsBlock& block) {
    auto* bytes = reinterpret_cast<char*>(&block);
    std::size_t filled = 0;
    for (std::size_t i = 0; i < stored.size() && filled < sizeof block; ++i) {
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            ++i;
        }
        bytes[filled++] = stored[i];
    }
    return filled;
}

void saveSettings() {
    if (settings.day <= 0 || settings.month <= 0 || !savingAllowed()) {
        return;
    }
    if (!writeBlock(settings, "Unable to save game settings.")) {
        bugLogWrite("UNABLE TO SAVE GAME SETTINGS");
    }
}

void resetSettingsFile() {
    damageTold = false;
}

int repairSettings(SettingsBlock& block) {
    int repairs = 0;
    for (int i = 0; i < 3; ++i) {
        HighScore& entry = block.highScores[i];
        const void* end = std::memchr(entry.name, 0, sizeof entry.name);
        const char* why = nullptr;
        if (end == nullptr) {
            why = "name not terminated";
        } else if (!isPrintableText(entry.name, std::strlen(entry.name))) {
            why = "name not printable text";
        } else if (entry.money < 0) {
            why = "negative money";
        }
        if (why) {
            bugLogWritef("Repaired settings: high score %i cleared (%s)", i + 1, why);
            entry = HighScore{};
            ++repairs;
        }
    }
    repairs += repairRange(block.playerCount, "playerCount", 1, 4, 1);
    repairs += repairRange(block.racesPerDay, "racesPerDay", 10, 10, 10);
    repairs += repairRange(block.day, "day", 1, 31, 1);
    repairs += repairRange(block.month, "month", 1, 13, 1);
    repairs += repairRange(block.year, "year", 2002, 9999, 2002);
    repairs += repairRange(block.daysUntilStakes, "daysUntilStakes", 0, 10, 10);
    repairs += repairRange(block.raceNumber, "raceNumber", 1, 10, 1);
    repairs += repairRange(block.cardRace, "cardRace", 0, 10, 0);
    repairs += repairRange(block.stakesRound, "stakesRound", 0, 4, 0);
    // While a series runs its race must lie inside the round, or the card reads past it.
    const int32_t lastRace = block.stakesRound == 0 ? 10 : stakesRacesInRound(block.stakesRound);
    repairs +=
        repairRange(block.stakesRace, "stakesRace", block.stakesRound == 0 ? 0 : 1, lastRace, 1);
    repairs += repairStakesTable(block.stakesRound1, 100, 1);
    repairs += repairStakesTable(block.stakesRound2, 40, 2);
    repairs += repairStakesTable(block.stakesRound3, 20, 3);
    repairs += repairStakesTable(block.stakesRound4, 10, 4);
    if (repairRange(block.postTimeLength, "postTimeLength", 1, 5, 1)) {
        ++repairs;
        restartPostTime(block);
    }
    repairs += repairRange(block.postMinutes, "postMinutes", 0, INT32_MAX, block.postTimeLength);
    if (!std::isfinite(block.postSeconds)) {
        bugLogWrite("Repaired settings: postSeconds not a number, set to 0");
        block.postSeconds = 0.0f;
        ++repairs;
    }
    return repairs;
}

int loadSettings() {
    std::string stored;
    int error = 0;
    if (!readWholeFile(settingsFilePath(), SettingsFileBytesMax, stored, &error)) {
        // Only a file that is not there may be made anew; one that is there but will not
        // read may still hold a calendar and high scores worth keeping.
        if (error != ENOENT) {
            protectSettingsFile(readErrorText(error));
        }
        return 0;
    }
    SettingsBlock block = settings;
    const std::size_t filled = decodeSettings(stored, block);
    if (filled < sizeof block) {
        // A cut-off file: what it does not hold starts as a first run would, not from whatever
        // the block held (at a new game, the zeroes of start-up: year 0, race 0, and a stakes
        // series due at once).
        bugLogWritef("settings.stn holds %zu of %zu bytes; the rest starts afresh", filled,
                     sizeof block);
        block = settings;
        firstRunCalendar(block);
        decodeSettings(stored, block);
    }
    settings = block;
    restartPostTime(settings);
    const int repairs = repairSettings(settings);
    if (filled < sizeof block || repairs > 0) {
        char what[96];
        if (filled < sizeof block) {
            std::snprintf(what, sizeof what, "it holds %zu of its %zu bytes", filled, sizeof block);
        } else {
            std::snprintf(what, sizeof what, "%i of its values could not be used", repairs);
        }
        keepDamagedSettings(stored, what);
    }
    return 1;
}

int loadHighScores() {
    std::string stored;
    int error = 0;
    if (!readWholeFile(settingsFilePath(), SettingsFileBytesMax, stored, &error)) {
        return 0;
    }
    SettingsBlock block{};
    decodeSettings(stored, block);
    for (int i = 0; i < 3; ++i) {
        const HighScore& entry = block.highScores[i];
        const void* end = std::memchr(entry.name, 0, sizeof entry.name);
        const bool sound = end != nullptr && isPrintableText(entry.name, std::strlen(entry.name)) &&
                           entry.money >= 0;
        settings.highScores[i] = sound ? entry : HighScore{};
    }
    return 1;
}

void openSettings() {
    bugLogWrite("Setting gameMode and mouseX=10");
    gameMode = MODE_RACE_DAY;
    bugLogWrite("Success");
    if (!loadSettings()) {
        bugLogWrite("Settings file doesn't exist, attempting to make one");
        // The first-run values hold in memory whatever the disk does: the game always plays.
        firstRunCalendar(settings);
        if (!savingAllowed()) {
            // The player was told why at start, once.
        } else if (writeBlock(settings, "Unable to save the initial settings to disk.")) {
            bugLogWrite("Success creating settings.stn");
        }
    }
    bugLogWrite("Done with loading/creating settings.");
}
