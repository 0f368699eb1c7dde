// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game folder's files, their lines, numbers and names, and keeping a damaged one.
#include "data/text_file.h"

#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "platform/log.h"
#include "platform/utf8.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// Turns file bytes into lines, numbers and checked names, and controls how a game file is loaded
// and written back. The line reader walks a position through bytes the caller must keep alive:
// next gets its line from peek, then steps past the line end. Loading reads a file whole, hands it
// to the caller's parser and moves it aside when refused. Saving runs the parser first, so only
// bytes that would load again reach the disk.
bool TextLines::next(std::string& line) {
    if (!peek(line)) {
        return false;
    }
    const std::size_t end = bytes_.find('\n', pos_);
    pos_ = end == std::string::npos ? bytes_.size() : end + 1;
    ++number_;
    return true;
}

// The return value, not an empty line, marks the end: "A\r\n\nB" gives "A", "" and "B". A final
// line end adds no extra empty line, since the position is then at the size.
bool TextLines::peek(std::string& line) const {
    if (pos_ >= bytes_.size()) {
        return false;
    }
    const std::size_t end = bytes_.find('\n', pos_);
    // The cut stops before the LF, so a CR LF file leaves its CR as the last character; one is
    // dropped below.
    line = bytes_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

// A lone "-" is refused because no digit follows the sign; leading zeros pass, so "007" gives 7.
bool parseWholeNumber(const std::string& text, int32_t& out, int64_t lo, int64_t hi) {
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Eighteen digits cannot overflow the reading; a longer run is out of any range anyway.
    if (first == text.size() || text.size() - first > 18 ||
        text.find_first_not_of("0123456789", first) != std::string::npos) {
        return false;
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < lo || value > hi) {
        return false;
    }
    // The cast checks nothing itself, so lo and hi must lie within int32_t.
    out = static_cast<int32_t>(value);
    return true;
}

// Empty text passes, which is why checkNameFits tests for an empty name separately.
bool isPrintableText(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        const std::size_t n = printableCharacterAt(text, size, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the top bits 10 and are skipped: 0xC3 0xA9 counts once,
        // for its first byte.
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

std::string cutToFit(const std::string& text, std::size_t maxCharacters, std::size_t maxBytes) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < maxCharacters; ++count) {
        std::size_t n = printableCharacterAt(text.data(), text.size(), end);
        // An unprintable byte counts as one character, so the loop still moves forward.
        n = n == 0 ? 1 : n;
        // A character that would pass the byte limit is left out whole: "abc" plus a two-byte
        // letter, cut to 4 bytes, gives "abc".
        if (end + n > maxBytes) {
            break;
        }
        end += n;
    }
    return text.substr(0, end);
}

// Printability comes first because the character count relies on well-formed UTF-8. Both limits
// are needed: ten two-byte letters are 10 characters but 20 bytes.
NameFit checkNameFits(const std::string& name, std::size_t maxCharacters, std::size_t maxBytes) {
    if (!isPrintableText(name)) {
        return NameFit::Unprintable;
    }
    if (name.empty()) {
        return NameFit::Empty;
    }
    if (characterCount(name) > maxCharacters || name.size() > maxBytes) {
        return NameFit::TooLong;
    }
    return NameFit::Fits;
}

std::string shownText(const std::string& text, std::size_t limit) {
    std::string out;
    for (char c : text.substr(0, limit)) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    return text.size() > limit ? out + "..." : out;
}

bool saveTextFile(
    const std::string& path, const TextFileKind& kind, const std::string& bytes, bool keptOff,
    const std::function<bool(const std::string& bytes, std::string& problem)>& parse) {
    if (keptOff) {
        saveRefused(path, "it could not be read and is kept as it is");
        return false;
    }
    if (!gameFolderWritable()) {
        return false; // the player was told at start that nothing is saved
    }
    if (std::string problem; !parse(bytes, problem)) {
        saveRefused(path, ("it would not read back: " + problem).c_str());
        return false;
    }
    int error = 0;
    if (!writeFileAtomically(path, bytes.data(), bytes.size(), &error)) {
        bugLogWritef("Unable to save the %s", kind.what);
        saveFailed(path, error, nullptr);
        return false;
    }
    saveSucceeded(path);
    return true;
}

namespace {
// Moves a damaged file out of the game's way as "<path>.bad" (over an older one), so the
// player's data is kept for a look and the game can start that file afresh. True when moved;
// `where` gets the new path either way.
bool moveFileAside(const std::string& path, std::string& where) {
    where = path + ".bad";
    std::error_code ec;
    std::filesystem::remove_all(where, ec);
    // Resets ec, so the result tells of the move alone and not of clearing the older copy.
    std::filesystem::rename(path, where, ec);
    return !ec;
}
} // namespace

TextFileResult loadWithQuarantine(
    const std::string& path, const TextFileKind& kind,
    const std::function<bool(const std::string& bytes, std::string& problem)>& parse) {
    TextFileResult result;
    std::string bytes;
    int error = 0;
    if (!readWholeFile(path, kind.maxBytes, bytes, &error)) {
        if (error == ENOENT) {
            // A missing file is a normal first start: the default result goes back with no message
            // and nothing logged.
            return result;
        }
        std::string fresh = kind.freshStart;
        // freshStart is worded for mid-sentence use, but here it opens a sentence.
        fresh[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fresh[0])));
        result.load = TextFileLoad::Unreadable;
        result.message = "Stridemark cannot read its " + std::string(kind.what) + " " + path +
                         " (" + readErrorText(error) + "). " + fresh +
                         ", and that file is left as it is.";
    } else if (std::string problem; parse(bytes, problem)) {
        result.load = TextFileLoad::Loaded;
        return result;
    } else {
        std::string aside;
        const bool moved = moveFileAside(path, aside);
        // KeptAside leaves the path free for a new file; Stuck makes keepOff true, as the damaged
        // file still stands there.
        result.load = moved ? TextFileLoad::KeptAside : TextFileLoad::Stuck;
        result.message = "The " + std::string(kind.what) + " " + path + " is damaged (" + problem +
                         "). " +
                         (moved ? "It has been kept as " + aside + ", and " + kind.freshStart + "."
                                : "It could not be moved aside and is left as it is; " +
                                      std::string(kind.freshStart) + ".");
    }
    bugLogWrite(result.message.c_str());
    return result;
}
