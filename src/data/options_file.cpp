// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options file, options.txt: how the odds are made.
#include "data/options_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

OddsMode newGameOddsMode = OddsMode::HonestBook;
OddsMode oddsMode = OddsMode::HonestBook;

namespace {
const char* const FileName = "options.txt";
// Lives for the whole run: set by loadOptions.
bool fileMissing = false;

std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}
} // namespace

std::string recordName(const char* name, OddsMode mode) {
    std::string who(name ? name : "");
    who = who.substr(0, std::min<size_t>(who.find('\0'), 27));
    if (mode != OddsMode::Classic) {
        return who;
    }
    constexpr size_t Mark = sizeof ClassicRecordMark - 1;
    return who.substr(0, 27 - Mark) + ClassicRecordMark;
}

std::string optionsText(OddsMode mode) {
    std::string text = OptionsVersionLine;
    text += "\nodds=";
    text += mode == OddsMode::HonestBook ? "honest book" : "classic";
    text += "\n";
    return text;
}

bool parseOptions(const std::string& text, OddsMode& mode) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || trimmed(line) != OptionsVersionLine) {
        return false;
    }
    OddsMode read = OddsMode::Classic;
    bool sawOdds = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty()) {
            continue;
        }
        if (line == "odds=classic") {
            read = OddsMode::Classic;
        } else if (line == "odds=honest book") {
            read = OddsMode::HonestBook;
        } else {
            return false;
        }
        sawOdds = true;
    }
    if (!sawOdds) {
        return false;
    }
    mode = read;
    return true;
}

void loadOptions() {
    oddsMode = newGameOddsMode;
    std::string text;
    int error = 0;
    const bool read = readWholeFile(gamePath(FileName), text, &error);
    fileMissing = !read && error == ENOENT;
    if (!read) {
        if (error != ENOENT) {
            bugLogWritef("options.txt could not be read (error %i); the default options apply",
                         error);
        }
        return;
    }
    if (!parseOptions(text, oddsMode)) {
        bugLogWrite("options.txt is damaged; the default options apply");
    }
}

bool saveOptions() {
    if (!gameFolderWritable()) {
        bugLogWrite("options.txt not saved: the game folder cannot be written");
        return false;
    }
    const std::string text = optionsText(oddsMode);
    int error = 0;
    if (!writeFileAtomically(gamePath(FileName), text.data(), text.size(), &error)) {
        bugLogWrite("options.txt could not be written");
        saveFailed(gamePath(FileName), error, nullptr);
        return false;
    }
    saveSucceeded(gamePath(FileName));
    return true;
}

bool optionsFileMissing() {
    return fileMissing;
}

void resetOptions() {
    oddsMode = newGameOddsMode;
    fileMissing = false;
}
