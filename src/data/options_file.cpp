// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options file, options.txt: odds, sound, focus, scaling and the window.
#include "data/options_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/text_file.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdio>

// Turns the options into "name=value" text and back, and keeps the copies the rest of the game
// reads. loadOptions parses the file into a local GameOptions and then hands it to gameOptions,
// oddsMode and pauseWhenAway together. The last two are the live values, so saveOptions copies
// them back into gameOptions and runs the gatherer before it builds the text. Parsing is all or
// nothing: one bad value in a known option refuses the whole text and leaves the caller's options
// as they were. What loadOptions learns about the file stays in two flags, one of which goes along
// with every later save.
OddsMode newGameOddsMode = OddsMode::HonestBook;
OddsMode oddsMode = OddsMode::HonestBook;
bool pauseWhenAway = true;
GameOptions gameOptions;

namespace {
const char* const FileName = "options.txt";
// All live for the whole run: set by loadOptions and the shell.
bool fileMissing = false;
bool fileKeptOff = false; // there but unreadable, and left as it is
// Null until setOptionsGatherer installs one; saveOptions then writes gameOptions without asking.
void (*gatherer)(GameOptions&) = nullptr;

// Drops carriage returns and spaces at the end only, so a file with CRLF line ends parses too.
// Leading spaces stay and become part of the option's name.
std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

// Leaves `out` untouched for any other word, and case counts: "On" is refused.
bool onOff(const std::string& value, bool& out) {
    if (value == "on" || value == "off") {
        out = value == "on";
        return true;
    }
    return false;
}

// "full screen", "1200x700", "1200x700 at 64,40" or either size after "full screen, window ".
bool parseWindow(const std::string& value, WindowPlace& out) {
    // Filled in locally and copied to `out` only on success, so a refused value changes nothing.
    WindowPlace place;
    std::string rest = value;
    const std::string full = "full screen";
    if (rest.rfind(full, 0) == 0) {
        place.fullScreen = true;
        rest = rest.substr(full.size());
        // Full screen with no size after it keeps the size and place WindowPlace starts with.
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
    // sscanf doesn't count %n in its result, so 4 means all four numbers were read, and `used`
    // must reach the end of the text. "1200x700 at 64,40" gives 4 and 17 of 17 characters.
    // "1200x700" stops at 2 and goes to the second form, where 8 of 8 match; "1200x700 at 64"
    // fails there, as 8 is short of 14.
    if (std::sscanf(rest.c_str(), "%dx%d at %d,%d%n", &w, &h, &x, &y, &used) == 4 &&
        used == static_cast<int>(rest.size())) {
        place.placed = true;
    } else if (!(std::sscanf(rest.c_str(), "%dx%d%n", &w, &h, &used) == 2 &&
                 used == static_cast<int>(rest.size()))) {
        return false;
    }
    // x and y are still 0 when no place was given, so a bare size passes their range check.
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
    // A size parseWindow would refuse as too small is not written: full screen then stands alone,
    // and a window gets a stock size, so the line still parses.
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

std::string recordName(const char* name, OddsMode mode) {
    std::string who(name ? name : "");
    who = who.substr(0, std::min<size_t>(who.find('\0'), 27));
    if (mode != OddsMode::Classic) {
        return who;
    }
    // The mark takes 10 bytes, which leaves 17 of the 27 for the name.
    constexpr size_t Room = 27 - (sizeof ClassicRecordMark - 1);
    if (who.size() > Room) {
        size_t cut = Room;
        // In UTF-8 a byte of the form 10xxxxxx continues a letter, so the cut moves back to that
        // letter's first byte. With a two-byte letter at bytes 16 and 17, the cut goes from 17 to
        // 16 and the whole letter is dropped.
        while (cut > 0 && (static_cast<unsigned char>(who[cut]) & 0xC0) == 0x80) {
            --cut; // never half a letter
        }
        who.resize(cut);
    }
    return who + ClassicRecordMark;
}

// The words written here must stay the ones parseOptionsFile compares against, or a saved file
// would not load again.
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

namespace {
bool parseOptionsFile(const std::string& text, GameOptions& options, std::string& problem) {
    TextLines lines(text);
    std::string line;
    if (!lines.next(line) || trimmed(line) != OptionsVersionLine) {
        problem = "it does not begin \"" + std::string(OptionsVersionLine) + "\"";
        return false;
    }
    GameOptions read;
    bool sawOdds = false;
    while (lines.next(line)) {
        line = trimmed(line);
        if (line.empty()) {
            continue;
        }
        // Splits at the first '=', so a value may hold further ones. A line without any is
        // refused, unlike an unknown name.
        const std::size_t eq = line.find('=');
        bool ok = eq != std::string::npos;
        const std::string name = ok ? line.substr(0, eq) : line;
        const std::string value = ok ? line.substr(eq + 1) : "";
        if (!ok) {
        } else if (name == "odds") {
            ok = value == "classic" || value == "honest book";
            read.odds = value == "honest book" ? OddsMode::HonestBook : OddsMode::Classic;
            // Only a valid odds line counts. If a name comes twice, the later line wins.
            sawOdds = sawOdds || ok;
        } else if (name == "volume") {
            // The whole value must be the number: "80" uses 2 of 2 characters, while "80%" uses 2
            // of 3 and is refused.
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
            problem = "line " + std::to_string(lines.number()) + ": \"" + shownText(line) +
                      "\" is not an option";
            return false;
        }
    }
    // The odds are the one required option, so a file cut off after its version line is refused.
    if (!sawOdds) {
        problem = "it holds no options";
        return false;
    }
    options = read;
    return true;
}

// Parses into options that are thrown away; saveOptions passes it to saveTextFile as the check on
// the bytes.
bool acceptable(const std::string& bytes, std::string& problem) {
    GameOptions options;
    return parseOptionsFile(bytes, options, problem);
}
} // namespace

bool parseOptions(const std::string& text, GameOptions& options) {
    std::string problem;
    return parseOptionsFile(text, options, problem);
}

std::string optionsText(OddsMode mode) {
    GameOptions options;
    options.odds = mode;
    return optionsText(options);
}

bool parseOptions(const std::string& text, OddsMode& mode) {
    GameOptions options;
    if (!parseOptions(text, options)) {
        return false;
    }
    mode = options.odds;
    return true;
}

const TextFileKind OptionsFile{"options file", OptionsFileBytesMax, "the default options apply"};

std::string loadOptions() {
    GameOptions options;
    options.odds = newGameOddsMode;
    const TextFileResult result =
        loadWithQuarantine(gamePath(FileName), OptionsFile,
                           [&options](const std::string& bytes, std::string& problem) {
                               return parseOptionsFile(bytes, options, problem);
                           });
    // Anything but a full load starts again from the defaults, whatever the callback left in
    // `options`.
    if (result.load != TextFileLoad::Loaded) {
        options = GameOptions{};
        options.odds = newGameOddsMode;
    }
    fileMissing = result.load == TextFileLoad::Missing;
    fileKeptOff = result.keepOff();
    gameOptions = options;
    oddsMode = options.odds;
    pauseWhenAway = options.pauseWhenAway;
    return result.message;
}

void setOptionsGatherer(void (*gather)(GameOptions& options)) {
    gatherer = gather;
}

// The coordinates count only when both windows are placed; otherwise leftover x and y values make
// no difference.
bool sameWindowPlace(const WindowPlace& a, const WindowPlace& b) {
    return a.fullScreen == b.fullScreen && a.width == b.width && a.height == b.height &&
           a.placed == b.placed && (!a.placed || (a.x == b.x && a.y == b.y));
}

bool saveOptions() {
    // The live values go in before the gatherer runs, so whatever it sets is what gets written.
    gameOptions.odds = oddsMode;
    gameOptions.pauseWhenAway = pauseWhenAway;
    if (gatherer) {
        gatherer(gameOptions);
    }
    return saveTextFile(gamePath(FileName), OptionsFile, optionsText(gameOptions), fileKeptOff,
                        acceptable);
}

bool optionsFileMissing() {
    return fileMissing;
}

// Takes newGameOddsMode as it stands and does not reset it, so a test that changed it keeps its
// choice.
void resetOptions() {
    oddsMode = newGameOddsMode;
    pauseWhenAway = true;
    fileMissing = false;
    fileKeptOff = false;
    gameOptions = GameOptions{};
    gameOptions.odds = newGameOddsMode;
    gatherer = nullptr;
}
