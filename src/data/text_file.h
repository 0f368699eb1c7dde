// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game folder's files: regular files only and never more than a file of their kind
// can hold, their lines and numbers, what counts as printable text, and the one answer to a file
// that will not read (it is kept, never written over, and the player is told once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/read_file.h"

// The most a file of each kind may hold, a good many times what the game ever writes: a larger
// file is damaged, and the read stops there instead of taking the machine's memory.
constexpr std::size_t HorseFileBytesMax = 64 * 1024;
constexpr std::size_t SettingsFileBytesMax = 64 * 1024;
constexpr std::size_t OptionsFileBytesMax = 64 * 1024;
constexpr std::size_t HistoryFileBytesMax = 4 * 1024 * 1024;
constexpr std::size_t HallFileBytesMax = 1024 * 1024;
constexpr std::size_t SavedGameBytesMax = 4 * 1024 * 1024;

// readWholeFile, NotAPlainFile, FileTooLarge and readErrorText come with platform/read_file.h:
// the assets are read the same way.

// The lines of a file one at a time, each without its line end (CR LF or LF), counted from 1
// for messages. A last line without a line end is a line.
class TextLines {
  public:
    explicit TextLines(const std::string& bytes) : bytes_(bytes) {}
    // The next line; false at the end of the file.
    bool next(std::string& line);
    // The next line without moving past it.
    bool peek(std::string& line) const;
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // The number of the line last read, 0 before the first.
    int number() const { return number_; }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Digits with an optional minus sign and nothing else ("5 ", "+5" and "5x" are not numbers),
// within lo..hi. False, leaving `out` alone, otherwise.
bool parseWholeNumber(const std::string& text, int32_t& out, int64_t lo = INT32_MIN,
                      int64_t hi = INT32_MAX);

// True when the `size` bytes at `text` are printable: no control characters, and any byte above
// 0x7F part of a well-formed UTF-8 character (a player may type a name with accents). Binary
// garbage almost never passes.
bool isPrintableText(const char* text, std::size_t size);
inline bool isPrintableText(const std::string& text) {
    return isPrintableText(text.data(), text.size());
}
// The characters of printable text (a UTF-8 character counts once, whatever its bytes).
std::size_t characterCount(const std::string& text);
// The longest start of printable `text` of at most `maxCharacters` characters and `maxBytes`
// bytes, never cut through a character.
std::string cutToFit(const std::string& text, std::size_t maxCharacters, std::size_t maxBytes);
// Whether a name fits a field: printable, 1..maxCharacters characters and at most maxBytes bytes.
enum class NameFit { Fits, Empty, TooLong, Unprintable };
NameFit checkNameFits(const std::string& name, std::size_t maxCharacters, std::size_t maxBytes);

// Text from a file as a message may quote it: at most `limit` characters, the rest "...", and
// anything not printable ASCII as "?".
std::string shownText(const std::string& text, std::size_t limit = 40);

// One kind of file the game folder holds, for the messages about it.
struct TextFileKind {
    const char* what;       // "race history", as in "its race history <path>"
    std::size_t maxBytes;   // what readWholeFile may take of it
    const char* freshStart; // what the game does instead: "the hall starts empty"
};

// What came of loadWithQuarantine.
enum class TextFileLoad {
    Missing,    // no file: a first start
    Loaded,     // read and parsed
    Unreadable, // there but not readable (permissions, a device, too large): left as it is
    KeptAside,  // read but damaged: moved to "<path>.bad"
    Stuck,      // read but damaged, and it could not be moved: left as it is
};
struct TextFileResult {
    TextFileLoad load = TextFileLoad::Missing;
    // For the player and the log, empty when Missing or Loaded.
    std::string message;
    // True when the file is still in place and not the game's to write over in this run.
    bool keepOff() const { return load == TextFileLoad::Unreadable || load == TextFileLoad::Stuck; }
};

// Reads `path` as a file of `kind` and hands its bytes to `parse`, which says what is wrong in
// `problem` when it refuses them. A file that cannot be read is left as it is; one that reads but
// does not parse is moved aside as "<path>.bad"; either way the message says so, and is logged.
// The caller tells the player and, on keepOff, writes nothing over it.
TextFileResult loadWithQuarantine(
    const std::string& path, const TextFileKind& kind,
    const std::function<bool(const std::string& bytes, std::string& problem)>& parse);

// Writes `bytes` over `path`, a file of `kind` that loadWithQuarantine read, atomically: never
// over a file it left in place (`keptOff`), nor in a game folder that cannot be written, nor
// when `parse` refuses the bytes (the next start would keep them aside, and the last good save
// would be lost with them). A failed or refused save is logged and the screens show "Not saved"
// until one works. True when written. Called by the saves of history.txt, hall.txt and
// options.txt.
bool saveTextFile(const std::string& path, const TextFileKind& kind, const std::string& bytes,
                  bool keptOff,
                  const std::function<bool(const std::string& bytes, std::string& problem)>& parse);
