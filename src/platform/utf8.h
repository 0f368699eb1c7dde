// SPDX-License-Identifier: GPL-3.0-or-later
// What a byte of UTF-8 text begins: the one walk over characters that the log and the game's
// files share.
#pragma once

#include <cstddef>

// The bytes of the printable character at `text[i]` (of `size` bytes): 1 for printable ASCII,
// 2..4 for a well-formed UTF-8 character, 0 for a control character, a stray or cut-off byte, or
// an over-long or out-of-range form. Never reads past `size`.
inline std::size_t printableCharacterAt(const char* text, std::size_t size, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        return c < 0x20 || c == 0x7F ? 0 : 1;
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
        return 0;
    }
    // The second byte's range where the first allows less: no over-long form, no UTF-16
    // surrogate, nothing beyond U+10FFFF.
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F)) {
        return 0;
    }
    for (std::size_t k = 1; k <= follow; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return follow + 1;
}
