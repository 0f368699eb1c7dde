// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options file, options.txt: how the odds are made.
#include "data/options_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <algorithm>

OddsMode newGameOddsMode = OddsMode::HonestBook;
OddsMode oddsMode = OddsMode::HonestBook;

namespace {
const char* const FileName = "options.txt";
// Both live for the whole run: set by loadOptions.
bool fileMissing = false;
bool fileKeptOff = false; // there but unreadable, and left as it is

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
    constexpr size_t Room = 27 - (sizeof ClassicRecordMark - 1);
    if (who.size() > Room) {
        size_t cut = Room;
        while (cut > 0 && (static_cast<unsigned char>(who[cut]) & 0xC0) == 0x80) {
            --cut; // never half a letter
        }
        who.resize(cut);
    }
    return who + ClassicRecordMark;
}

std::string optionsText(OddsMode mode) {
    std::string text = OptionsVersionLine;
    text += "\nodds=";
    text += mode == OddsMode::HonestBook ? "honest book" : "classic";
    text += "\n";
    return text;
}

namespace {
bool parseOptionsFile(const std::string& text, OddsMode& mode, std::string& problem) {
    TextLines lines(text);
    std::string line;
    if (!lines.next(line) || trimmed(line) != OptionsVersionLine) {
        problem = "it does not begin \"" + std::string(OptionsVersionLine) + "\"";
        return false;
    }
    OddsMode read = OddsMode::Classic;
    bool sawOdds = false;
    while (lines.next(line)) {
        line = trimmed(line);
        if (line.empty()) {
            continue;
        }
        if (line == "odds=classic") {
            read = OddsMode::Classic;
        } else if (line == "odds=honest book") {
            read = OddsMode::HonestBook;
        } else {
            problem = "line " + std::to_string(lines.number()) + ": \"" + shownText(line) +
                      "\" is not an option";
            return false;
        }
        sawOdds = true;
    }
    if (!sawOdds) {
        problem = "it holds no options";
        return false;
    }
    mode = read;
    return true;
}
} // namespace

bool parseOptions(const std::string& text, OddsMode& mode) {
    std::string problem;
    return parseOptionsFile(text, mode, problem);
}

const TextFileKind OptionsFile{"options file", OptionsFileBytesMax, "the default options apply"};

std::string loadOptions() {
    oddsMode = newGameOddsMode;
    const TextFileResult result = loadWithQuarantine(
        gamePath(FileName), OptionsFile, [](const std::string& bytes, std::string& problem) {
            return parseOptionsFile(bytes, oddsMode, problem);
        });
    fileMissing = result.load == TextFileLoad::Missing;
    fileKeptOff = result.keepOff();
    return result.message;
}

bool saveOptions() {
    return saveTextFile(gamePath(FileName), OptionsFile, optionsText(oddsMode), fileKeptOff,
                        [](const std::string& bytes, std::string& problem) {
                            OddsMode mode;
                            return parseOptionsFile(bytes, mode, problem);
                        });
}

bool optionsFileMissing() {
    return fileMissing;
}

void resetOptions() {
    oddsMode = newGameOddsMode;
    fileMissing = false;
    fileKeptOff = false;
}
