// SPDX-License-Identifier: GPL-3.0-or-later
// Builds WAV files byte by byte for the WAV and sound tests, healthy or damaged on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavRecipe {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    uint32_t fmtSize = 18; // 16 is the short form without the extra-size word
    std::vector<uint8_t> samples = std::vector<uint8_t>(100, 128);
    // Chunks between "fmt " and "data": id and body (an odd body gets its pad byte).
    std::vector<std::pair<std::string, std::vector<uint8_t>>> between;
    bool withData = true;
};

inline void appendLe(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    }
}

inline void appendChunk(std::vector<uint8_t>& v, const std::string& id,
                        const std::vector<uint8_t>& body) {
    v.insert(v.end(), id.begin(), id.end());
    appendLe(v, static_cast<uint32_t>(body.size()), 4);
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) {
        v.push_back(0);
    }
}

inline std::vector<uint8_t> makeWav(const WavRecipe& s) {
    std::vector<uint8_t> fmt;
    appendLe(fmt, s.formatTag, 2);
    appendLe(fmt, s.channels, 2);
    appendLe(fmt, s.rate, 4);
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    appendLe(fmt, s.rate * align, 4);
    appendLe(fmt, align, 2);
    appendLe(fmt, s.bits, 2);
    if (s.fmtSize >= 18) {
        appendLe(fmt, 0, 2);
    }
    fmt.resize(s.fmtSize, 0);

    std::vector<uint8_t> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    appendChunk(f, "fmt ", fmt);
    for (const auto& [id, body] : s.between) {
        appendChunk(f, id, body);
    }
    if (s.withData) {
        appendChunk(f, "data", s.samples);
    }
    const uint32_t riff = static_cast<uint32_t>(f.size() - 8);
    for (int i = 0; i < 4; ++i) {
        f[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    }
    return f;
}

inline void putLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
    }
}
