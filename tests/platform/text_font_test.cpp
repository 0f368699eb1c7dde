// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts by face name at the cell height asked for, and text drawn the same with the cache on
// or off.
#include "platform/display_fixture.h"

#include "platform/display_internal.h"

#include <algorithm>

namespace {

SDL_Surface* groundOf(DisplaySurface* s) {
    return s->surface;
}

class TextTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        surface = createSurface(200, 60, 0, 0);
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override {
        releaseSurface(surface);
        setTextCacheEnabled(true);
        DisplayTest::TearDown();
    }
    std::vector<uint16_t> pixels() const {
        std::vector<uint16_t> out;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                out.push_back(surfacePixel(surface, x, y));
            }
        }
        return out;
    }
    DisplaySurface* surface = nullptr;
};

struct FontCase {
    const char* face;
    int height;
    const char* style;
};

void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.face << " " << c.height << " " << c.style;
}

class GameFontHeight : public ::testing::TestWithParam<FontCase> {};

// The ten fonts the game makes; a line of text must be exactly as tall as the layout expects.
TEST_P(GameFontHeight, CellHeightIsTheHeightAskedFor) {
    const FontCase& c = GetParam();
    const GameFont font = createGameFont(c.height, c.face, c.style);
    ASSERT_NE(font, 0);
    EXPECT_EQ(gameFontHeight(font), c.height);
    DisplaySurface* s = createSurface(300, 100, 0, 0);
    ASSERT_NE(drawText("Hg", 0, 0, 0xFFFFFF, s, font), 0);
    int bottom = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (surfacePixel(s, x, y)) {
                bottom = y;
            }
        }
    }
    // The descender of g reaches the bottom of the cell, give or take its antialiased edge.
    EXPECT_GE(bottom, c.height * 3 / 4);
    EXPECT_LE(bottom, c.height);
    releaseSurface(s);
}

INSTANTIATE_TEST_SUITE_P(TenFonts, GameFontHeight,
                         ::testing::Values(FontCase{"Comic Sans MS", 18, "r"},
                                           FontCase{"Comic Sans MS", 14, "r"},
                                           FontCase{"Comic Sans MS", 17, "r"},
                                           FontCase{"Arial", 20, "i"}, FontCase{"Arial", 21, "i"},
                                           FontCase{"Arial", 22, "r"}, FontCase{"Arial", 25, "i"},
                                           FontCase{"Arial", 30, "i"}, FontCase{"Arial", 40, "i"},
                                           FontCase{"Arial", 50, "i"}, FontCase{"Arial", 20, "b"}));

TEST_F(TextTest, CachedTextMatchesFreshlyRenderedText) {
    const GameFont font = createGameFont(20, "Arial", "i");
    ASSERT_NE(font, 0);
    auto drawAll = [&] {
        // Over a coloured ground so that the blend of the antialiased edges counts.
        SDL_Rect ground{0, 0, 200, 60};
        SDL_FillRect(groundOf(surface), &ground, 0x39E7);
        drawText("Post time 0:59", 3, 2, textColour(255, 255, 0), surface, font);
        drawText("Post time 0:59", -5, 30, textColour(200, 0, 0), surface, font);
        drawText("TOP PLAYERS", 120, 40, 0x646464, surface, font);
    };
    setTextCacheEnabled(false);
    drawAll();
    const auto uncached = pixels();
    setTextCacheEnabled(true);
    releaseSurface(surface);
    surface = createSurface(200, 60, 0, 0);
    drawAll(); // fills the cache
    releaseSurface(surface);
    surface = createSurface(200, 60, 0, 0);
    drawAll(); // from the cache
    EXPECT_EQ(pixels(), uncached);
    EXPECT_NE(std::count(uncached.begin(), uncached.end(), 0), static_cast<long>(uncached.size()));
}

TEST_F(TextTest, TextIsDrawnInItsColourOverATransparentBackground) {
    const GameFont font = createGameFont(40, "Arial", "r");
    ASSERT_NE(font, 0);
    // The ground stays where no ink falls; solid ink takes the colour 0x00BBGGRR exactly.
    ASSERT_EQ(drawText("I", 10, 0, textColour(255, 0, 0), surface, font), 1);
    const auto p = pixels();
    EXPECT_GT(std::count(p.begin(), p.end(), 0xF800), 10);
    EXPECT_EQ(surfacePixel(surface, 199, 59), 0);
    EXPECT_EQ(drawText("", 0, 0, 0, surface, font), 1);
    EXPECT_EQ(drawText("clipped", 190, 50, 0xFFFFFF, surface, font), 1);
    EXPECT_EQ(drawText("gone", 5000, -5000, 0xFFFFFF, surface, font), 1);
    // No font chosen: the default one, as "Loading..." is drawn before the game's fonts exist.
    EXPECT_EQ(drawText("Loading...", 0, 0, textColour(0, 255, 0), surface, 0), 1);
    EXPECT_EQ(drawText("x", 0, 0, 0, surface, 9999), 1);
}

// A name that does not fit its box is cut at a letter, not a blank, with an ellipsis before
// the suffix; one that fits is left whole, and the first letter always stays.
TEST_F(TextTest, LongNamesAreCutShortToFitTheirBox) {
    const GameFont font = createGameFont(20, "Arial", "r");
    ASSERT_NE(font, 0);
    const int room = textWidth("Misty Rambler (#9)", font);
    EXPECT_EQ(fitText("Misty Rambler", " (#9)", font, room), "Misty Rambler (#9)");
    const std::string cut = fitText("Misty Rambler Express", " (#9)", font, room);
    EXPECT_LE(textWidth(cut.c_str(), font), room);
    const std::string ellipsis = "\u2026 (#9)";
    ASSERT_GT(cut.size(), ellipsis.size());
    EXPECT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
    EXPECT_EQ(
        std::string("Misty Rambler Express").rfind(cut.substr(0, cut.size() - ellipsis.size()), 0),
        0u);
    EXPECT_EQ(cut.find(" \u2026"), std::string::npos);
    EXPECT_EQ(fitText("Misty Rambler Express", "", font, 1), "M\u2026");
    EXPECT_EQ(fitText("", "", font, 1), "");
    // Every cut of a name of two-byte letters is whole letters.
    const std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    for (int w = 1; w < textWidth(accents.c_str(), font); w += 3) {
        const std::string fitted = fitText(accents.c_str(), "", font, w);
        EXPECT_EQ(fitted.substr(0, fitted.size() - 3).size() % 2, 0u) << w;
    }
}

TEST(TextFonts, UnknownFacesStillGiveAFont) {
    EXPECT_NE(createGameFont(16, "No Such Face Anywhere", "r"), 0);
    EXPECT_EQ(createGameFont(0, "Arial", "r"), 0);
    EXPECT_EQ(createGameFont(-5, "Arial", "r"), 0);
}

} // namespace
