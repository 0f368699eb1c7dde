// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options beyond settings.stn (whose layout is fixed): how the odds are made,
// the sound, pausing when the window is left, the picture's scaling and the window itself.
// Kept in options.txt in the game folder, a version line and one "name=value" line an option.
// Every option but the odds may be left out (its default applies), and a name the game does
// not know is passed over, so a file written by a later version still loads.
#pragma once

#include "platform/display.h"

#include <string>

enum class OddsMode {
    Classic,    // the original fixed odds, drawn from the rank of the runners' ratings
    HonestBook, // odds made by running the card's own race thousands of times (the default)
};

// The mode of a game folder with no options file: Honest book, the fair one. Game tests written
// against Classic's payouts set it for their run.
extern OddsMode newGameOddsMode;

// The mode in force. Lives for the whole run: read at start, switched on the options screen.
extern OddsMode oddsMode;
// Whether a race pauses when the game's window loses the focus (the default); off for players
// who watch from another window. Lives for the whole run, as oddsMode.
extern bool pauseWhenAway;

inline bool honestBook() {
    return oddsMode == OddsMode::HonestBook;
}

// The name a bankroll or a day is kept under in the high scores and the hall of fame: Classic's
// generous odds carry a mark, cut to fit a 28-byte name field with the mark whole, so its
// records never pass for the fair mode's.
inline constexpr char ClassicRecordMark[] = " (Classic)";
std::string recordName(const char* name, OddsMode mode);

// The file's first line; a file without it is not ours.
constexpr const char* OptionsVersionLine = "stridemark options 1";

// Everything the file holds.
struct GameOptions {
    OddsMode odds = OddsMode::HonestBook;
    int volume = 100; // master volume, 0..100
    bool muted = false;
    bool pauseWhenAway = true;
    Scaling scaling = Scaling::Even;
    WindowPlace window;
};

// The file's text for the options (LF line ends).
std::string optionsText(const GameOptions& options);
// False, leaving `options` alone, for a text that is not a whole options file of this version.
bool parseOptions(const std::string& text, GameOptions& options);
// The odds alone, as the file holds them.
std::string optionsText(OddsMode mode);
bool parseOptions(const std::string& text, OddsMode& mode);

// The options as options.txt last held them, or as last saved. Lives for the whole run. The
// odds and the focus pause are in force through oddsMode and pauseWhenAway; the sound, the
// scaling and the window belong to the platform, which the shell hands them to at start.
extern GameOptions gameOptions;

// Reads options.txt from the game folder into gameOptions, oddsMode and pauseWhenAway. A
// missing file means the defaults; a damaged one too, kept aside as options.txt.bad, and one
// that cannot be read is never written over in this run. Returns what the player should hear,
// empty when nothing. Called once at start, before the display starts.
std::string loadOptions();
// What saveOptions asks for the options only the game library knows (the sound, the picture,
// the window) before it writes; installed by the shell at start.
void setOptionsGatherer(void (*gather)(GameOptions& options));
// True when the two are the same window: full screen or not, the same size and place.
bool sameWindowPlace(const WindowPlace& a, const WindowPlace& b);
// True when the last loadOptions found no options.txt: the game's first start in this folder.
bool optionsFileMissing();
// Writes the options in force to options.txt (atomically); false, with a log line, when it
// could not be written. Called by the options screen's OK, the How to play card, M, and as
// the game ends with the window moved.
bool saveOptions();

// Back to the defaults, for test fixtures.
void resetOptions();
