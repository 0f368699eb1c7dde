// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the horse-file, settings, card and stakes tests: the game's start values, a
// temporary game folder with an empty horses/ folder, and every message box recorded.
#pragma once

#include "support/game_fixture.h"

#include "data/atomic_file.h"
#include "data/horse_file.h"
#include "data/race_card.h"
#include "platform/modal.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class DataFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::filesystem::create_directories(folder / "horses");
    }
    void TearDown() override {
        setAtomicWriteHook(nullptr);
        GameFixture::TearDown();
    }

    static void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path horsePath(int n) const {
        return folder / "horses" / (std::to_string(n) + ".txt");
    }

    // A pool horse in the format the game writes, with a record that scores `score`.
    void writeHorse(int n, int score, const char* name = nullptr, float pace = 10.0f) {
        char text[256];
        std::string fallback = "Horse " + std::to_string(n);
        std::snprintf(
            text, sizeof text, "%s~\r\n%.1f\r\n%.1f\r\n%.1f\r\n%.1f\r\n%i\r\n%i\r\n0\r\n0\r\n",
            name ? name : fallback.c_str(), pace, pace, pace, pace, 3 * score + 1, 3 * score);
        writeBytes(horsePath(n), text);
    }
    // Every pool horse 1..count, scored by `score(n)`.
    template <typename F> void writePool(int count, F score) {
        for (int n = 1; n <= count; ++n) {
            writeHorse(n, score(n));
        }
    }

    bool logHas(const std::string& text) const {
        for (const std::string& line : logLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};
