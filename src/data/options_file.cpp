// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options file, options.txt: odds, sound, focus, scaling and the window.
#include "data/options_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

OddsMode oddsMode = OddsMode::Classic;
bool pauseWhenAway = true;
GameOptions gameOptions;

namespace {
const char* const FileName = "options.txt";
// Lives for the whole run: set by loadOptions.
bool fileMissing = false;
void (*gatherer)(GameOptions&) = nullptr;

std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

bool onOff(const std::string& value, bool& out) {
    if (value == "on" || value == "off") {
        out = value == "on";
        return true;
    }
    return false;
}

// "full screen", "1200x700", "1200x700 at 64,40" or either size after "full screen, window ".
bool parseWindow(const std::string& value, WindowPlace& out) {
    WindowPlace place;
    std::string rest = value;
    const std::string full = "full screen";
    if (rest.rfind(full, 0) == 0) {
        place.fullScreen = true;
        rest = rest.substr(full.size());
        if (rest.empty()) {
            out = place;
            return true;
        }
        const std::string then = ", window ";
        if (rest.rfind(then, 0) != 0) {
            return false;
        }
        rest = rest.substr(then.size());
    } else {
        place.fullScreen = false;
    }
    int w = 0, h = 0, x = 0, y = 0, used = 0;
    if (std::sscanf(rest.c_str(), "%dx%d at %d,%d%n", &w, &h, &x, &y, &used) == 4 &&
        used == static_cast<int>(rest.size())) {
        place.placed = true;
    } else if (!(std::sscanf(rest.c_str(), "%dx%d%n", &w, &h, &used) == 2 &&
                 used == static_cast<int>(rest.size()))) {
        return false;
    }
    if (w < 320 || h < 240 || w > 16384 || h > 16384 || x < -32768 || x > 32767 || y < -32768 ||
        y > 32767) {
        return false;
    }
    place.width = w;
    place.height = h;
    place.x = x;
    place.y = y;
    out = place;
    return true;
}

std::string windowText(const WindowPlace& w) {
    std::string text = w.fullScreen ? "full screen" : "";
    if (w.width >= 320 && w.height >= 240) {
        char size[64];
        if (w.placed) {
            std::snprintf(size, sizeof size, "%dx%d at %d,%d", w.width, w.height, w.x, w.y);
        } else {
            std::snprintf(size, sizeof size, "%dx%d", w.width, w.height);
        }
        text += w.fullScreen ? std::string(", window ") + size : std::string(size);
    } else if (!w.fullScreen) {
        text = "800x600";
    }
    return text;
}

} // namespace

std::string optionsText(const GameOptions& o) {
    std::string text = OptionsVersionLine;
    text += "\nodds=";
    text += o.odds == OddsMode::HonestBook ? "honest book" : "classic";
    text += "\nvolume=" + std::to_string(o.volume);
    text += std::string("\nsound=") + (o.muted ? "off" : "on");
    text += std::string("\npause when away=") + (o.pauseWhenAway ? "on" : "off");
    text += "\nscaling=";
    text += o.scaling == Scaling::Sharp    ? "sharp"
            : o.scaling == Scaling::Smooth ? "smooth"
                                           : "even";
    text += "\nwindow=" + windowText(o.window);
    text += "\n";
    return text;
}

bool parseOptions(const std::string& text, GameOptions& options) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || trimmed(line) != OptionsVersionLine) {
        return false;
    }
    GameOptions read;
    bool sawOdds = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty()) {
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            return false;
        }
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        bool ok = true;
        if (name == "odds") {
            ok = value == "classic" || value == "honest book";
            read.odds = value == "honest book" ? OddsMode::HonestBook : OddsMode::Classic;
            sawOdds = ok;
        } else if (name == "volume") {
            int v = -1, used = 0;
            ok = std::sscanf(value.c_str(), "%d%n", &v, &used) == 1 &&
                 used == static_cast<int>(value.size()) && v >= 0 && v <= 100;
            read.volume = ok ? v : read.volume;
        } else if (name == "sound") {
            bool on = true;
            ok = onOff(value, on);
            read.muted = !on;
        } else if (name == "pause when away") {
            ok = onOff(value, read.pauseWhenAway);
        } else if (name == "scaling") {
            ok = value == "even" || value == "sharp" || value == "smooth";
            read.scaling = value == "sharp"    ? Scaling::Sharp
                           : value == "smooth" ? Scaling::Smooth
                                               : Scaling::Even;
        } else if (name == "window") {
            ok = parseWindow(value, read.window);
        }
        // Any other name is a later version's option: passed over.
        if (!ok) {
            return false;
        }
    }
    if (!sawOdds) {
        return false;
    }
    options = read;
    return true;
}

void loadOptions() {
    GameOptions options;
    std::string text;
    int error = 0;
    const bool read = readWholeFile(gamePath(FileName), text, &error);
    fileMissing = !read && error == ENOENT;
    if (!read) {
        if (error != ENOENT) {
            bugLogWritef("options.txt could not be read (error %i); the default options apply",
                         error);
        }
    } else if (!parseOptions(text, options)) {
        bugLogWrite("options.txt is damaged; the default options apply");
        options = GameOptions{};
    }
    gameOptions = options;
    oddsMode = options.odds;
    pauseWhenAway = options.pauseWhenAway;
}

void setOptionsGatherer(void (*gather)(GameOptions& options)) {
    gatherer = gather;
}

bool sameWindowPlace(const WindowPlace& a, const WindowPlace& b) {
    return a.fullScreen == b.fullScreen && a.width == b.width && a.height == b.height &&
           a.placed == b.placed && (!a.placed || (a.x == b.x && a.y == b.y));
}

bool saveOptions() {
    if (!gameFolderWritable()) {
        bugLogWrite("options.txt not saved: the game folder cannot be written");
        return false;
    }
    gameOptions.odds = oddsMode;
    gameOptions.pauseWhenAway = pauseWhenAway;
    if (gatherer) {
        gatherer(gameOptions);
    }
    const std::string text = optionsText(gameOptions);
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
    oddsMode = OddsMode::Classic;
    pauseWhenAway = true;
    fileMissing = false;
    gameOptions = GameOptions{};
    gatherer = nullptr;
}
