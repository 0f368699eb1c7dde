// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as a readable name in the game's files: printable text, ASCII or UTF-8.
#pragma once

#include <cstddef>

// True when the `size` bytes at `text` are printable: no control characters, and any byte
// above 0x7F part of a well-formed UTF-8 character (a player may type a name with accents).
// Binary garbage almost never passes.
inline bool isPrintableText(const char* text, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) {
                return false;
            }
            ++i;
            continue;
        }
        std::size_t follow = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        }
        if (follow == 0 || i + follow >= size) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}
