// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the screens draw while one of these lives, with its place and colour, so a test
// reads a screen as a player would.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <string>
#include <vector>

class DrawnText {
  public:
    struct Line {
        std::string text;
        int x, y;
        uint32_t colour;
    };

    DrawnText() {
        setTextObserver([this](const char* text, int x, int y, uint32_t colour) {
            lines.push_back({text, x, y, colour});
        });
    }
    ~DrawnText() { setTextObserver(nullptr); }
    DrawnText(const DrawnText&) = delete;
    DrawnText& operator=(const DrawnText&) = delete;

    void clear() { lines.clear(); }
    // The last text drawn at (x, y), or "" when nothing was.
    std::string at(int x, int y) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->x == x && it->y == y) {
                return it->text;
            }
        }
        return "";
    }
    bool has(const std::string& text) const {
        for (const Line& line : lines) {
            if (line.text == text) {
                return true;
            }
        }
        return false;
    }

    std::vector<Line> lines;
};
