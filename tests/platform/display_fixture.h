// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixture of the display tests: a temporary game folder (so the log and screenshots land
// there) and helpers that build BMP files byte by byte.
#pragma once

#include "platform/display.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DisplayTest : public GameFixture {
  protected:
    void TearDown() override {
        freeBitmapFile(&bitmap);
        GameFixture::TearDown();
    }

    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    BitmapFile bitmap = {};
};

struct Rgb {
    uint8_t r, g, b;
};

inline void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

inline void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
    }
}

// A 24-bit BMP, bottom row first, rows padded to four bytes; pixels given top row first.
inline std::vector<uint8_t> makeBmp24(int width, int height, const std::vector<Rgb>& topDown) {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t imageBytes = stride * static_cast<size_t>(height);
    std::vector<uint8_t> f(54 + imageBytes, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, static_cast<uint32_t>(f.size()));
    put32(f, 10, 54);
    put32(f, 14, 40);
    put32(f, 18, static_cast<uint32_t>(width));
    put32(f, 22, static_cast<uint32_t>(height));
    put16(f, 26, 1);
    put16(f, 28, 24);
    put32(f, 34, static_cast<uint32_t>(imageBytes));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = f.data() + 54 + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Rgb& p = topDown[static_cast<size_t>(y * width + x)];
            row[x * 3 + 0] = p.b;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.r;
        }
    }
    return f;
}

// The value a 24-bit pixel becomes: five bits each, green in the top of its field.
constexpr uint16_t converted(int r, int g, int b) {
    return static_cast<uint16_t>((b >> 3) | (g >> 3) << 6 | (r >> 3) << 11);
}
