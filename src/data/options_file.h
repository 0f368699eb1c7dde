// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own options beyond settings.stn (whose layout is fixed): how the odds are made.
// Kept in options.txt in the game folder, a version line and one "name=value" line an option.
#pragma once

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

// The options as the file holds them, and the file's text for them (LF line ends).
std::string optionsText(OddsMode mode);
// False, leaving `mode` alone, for a text that is not a whole options file of this version.
bool parseOptions(const std::string& text, OddsMode& mode);

// Reads options.txt from the game folder. A missing file means the defaults; a damaged one
// too, kept aside as options.txt.bad, and one that cannot be read is never written over in this
// run. Returns what the player should hear, empty when nothing. Called once at start.
std::string loadOptions();
// True when the last loadOptions found no options.txt: the game's first start in this folder.
bool optionsFileMissing();
// Writes options.txt (atomically); false, with a log line, when it could not be written.
// Called by the options screen's OK.
bool saveOptions();

// Back to the defaults, for test fixtures.
void resetOptions();
