// SPDX-License-Identifier: GPL-3.0-or-later
// Sprites: hit testing on the border, the animation counter, frame cutting at the image's
// edges, and blits clipped to the screen.
#include "platform/display_fixture.h"

namespace {

// Exercises sprites from plain arithmetic up to pixels on the screen. The first tests use bare
// Sprite structs for hit testing and the animation counter. The drawing tests run on a fixture
// that sets up an 800 by 600 back buffer with a clipper. There, makeImage computes an image,
// loadSpriteFrame cuts a piece of it into a frame surface, drawSprite blits that to the back
// buffer, and surfacePixel reads the result back for comparison with imagePixel. A sprite needs
// createSprite before a frame can be loaded or drawn.
TEST(SpriteHitTest, BorderIsOutside) {
    Sprite s = {};
    setSpritePosition(&s, 10, 10);
    s.width = 20;
    s.height = 20;
    // The box runs from 10 to 30 on both axes and a point counts when it lies strictly between: 11
    // and 29 are inside, 10 and 30 are not.
    struct {
        int x, y, inside;
    } points[] = {{11, 11, 1}, {29, 29, 1}, {20, 20, 1}, {10, 15, 0}, {30, 15, 0},
                  {15, 10, 0}, {15, 30, 0}, {9, 9, 0},   {31, 31, 0}};
    for (const auto& p : points) {
        EXPECT_EQ(spriteContainsPoint(&s, p.x, p.y), p.inside) << p.x << "," << p.y;
    }
    // Position and size are all 0, and no point lies strictly between 0 and 0, so even the
    // sprite's own corner is outside.
    Sprite never = {};
    EXPECT_EQ(spriteContainsPoint(&never, 0, 0), 0);
}

TEST(SpriteAnimation, RateFortyChangesFrameOnEveryThirdCallAndCyclesElevenFrames) {
    Sprite s = {};
    s.frameCount = 11;
    std::vector<int> counters, frames;
    // Forty calls are enough to see the wrap: the eleven frames take 33 calls, and the remaining
    // calls start the cycle again.
    for (int call = 0; call < 40; ++call) {
        animateSprite(&s, 40.0f);
        counters.push_back(s.animCounter);
        frames.push_back(s.frame);
    }
    // 40, 80, 120, then the frame advances on the following call and the counter restarts.
    EXPECT_EQ((std::vector<int>{counters.begin(), counters.begin() + 5}),
              (std::vector<int>{40, 80, 120, 40, 80}));
    EXPECT_EQ((std::vector<int>{frames.begin(), frames.begin() + 7}),
              (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
    // Frames 0..10 in turn, never 11.
    for (size_t i = 0; i < frames.size(); ++i) {
        // Call 32 gives 32 / 3 = 10, the last frame; call 33 gives 11 % 11 = 0.
        EXPECT_EQ(frames[i], static_cast<int>((i / 3) % 11)) << "call " << i;
    }
}

TEST(SpriteAnimation, FractionalRatesAreTruncatedEachCall) {
    Sprite s = {};
    s.frameCount = 11;
    // 0.9 cut to a whole number adds 0. Rounding would leave 1 here.
    animateSprite(&s, 0.9f);
    EXPECT_EQ(s.animCounter, 0);
}

class SpriteTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        backBuffer = createSurface(800, 600, 0, 0);
        ASSERT_NE(backBuffer, nullptr);
        const ClipRect screen{0, 0, 800, 600};
        // One rectangle covers the whole surface, so (799, 599) is the last pixel a blit may
        // touch. The off-screen placements below depend on this clipper.
        screenClipper = attachClipper(backBuffer, 1, &screen);
        ASSERT_NE(screenClipper, nullptr);
    }
    void TearDown() override {
        // This also runs after tests that never created the sprite or already destroyed it, so
        // destroySprite has to accept both. Teardown goes in the reverse order of SetUp.
        destroySprite(&sprite);
        releaseDisplay();
        DisplayTest::TearDown();
    }

    // A 16-bit image whose pixel (x, y) is 0x100 * (y + 1) + x + 1: never 0, easy to check.
    void makeImage(int width, int height) {
        // Lets a test build a second image without leaking the first; the reset that follows
        // clears old header fields.
        freeBitmapFile(&bitmap);
        bitmap = {};
        // The BMP info header keeps the width at byte 4, the height at 8 and the bits per pixel at
        // 14.
        put32v(bitmap.infoHeader, 4, width);
        put32v(bitmap.infoHeader, 8, height);
        bitmap.infoHeader[14] = 16;
        // Rows are packed without padding. The widths used here, 40, 10 and 4, give rows of 80, 20
        // and 8 bytes, which already meet BMP's four-byte row rule.
        bitmap.pixelBytes = static_cast<uint32_t>(width * height * 2);
        bitmap.pixels = static_cast<uint8_t*>(std::malloc(bitmap.pixelBytes));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint16_t v = static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
                std::memcpy(bitmap.pixels + (y * width + x) * 2, &v, 2);
            }
        }
    }
    static void put32v(uint8_t* p, int at, int v) {
        for (int i = 0; i < 4; ++i) {
            // Little-endian, lowest byte first: 1000 is 0x3E8 and is stored as E8 03 00 00.
            p[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        }
    }
    static uint16_t imagePixel(int x, int y) {
        // Must stay the same formula as in makeImage. Pixel (20, 0) is 0x100 + 21 = 0x115; the
        // column stays within the low byte as long as x is below 255.
        return static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
    }

    Sprite sprite = {};
};

TEST_F(SpriteTest, CreationLogsAndMakesFrameCountPlusOneFrames) {
    createSprite(&sprite, 20, 10, 1, 1);
    EXPECT_NE(sprite.frameSurfaces[0], nullptr);
    EXPECT_NE(sprite.frameSurfaces[1], nullptr);
    EXPECT_EQ(sprite.frameSurfaces[2], nullptr);
    const auto lines = logLines();
    // Guards the index below: size() - 2 would wrap around on a shorter log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Creating surface...");
    EXPECT_EQ(lines.back(), "Created...");

    // Frame 1 of a one-frame-count sprite is a usable highlight frame.
    makeImage(40, 10);
    ASSERT_EQ(loadSpriteFrame(&sprite, 0, &bitmap, 0, 0), 1);
    // The 40 pixel wide image holds two cells of 20, so a left edge of 20 cuts columns 20 to 39.
    ASSERT_EQ(loadSpriteFrame(&sprite, 1, &bitmap, 20, 0), 1);
    EXPECT_EQ(loadSpriteFrame(&sprite, 2, &bitmap, 0, 0), 0);
    setSpritePosition(&sprite, 100, 100);
    setSpriteFrame(&sprite, 1);
    EXPECT_EQ(drawSprite(&sprite), 1);
    EXPECT_EQ(surfacePixel(backBuffer, 100, 100), imagePixel(20, 0));
    // A 20 by 10 frame at (100, 100) ends at (119, 109), which shows the image's pixel (39, 9).
    EXPECT_EQ(surfacePixel(backBuffer, 119, 109), imagePixel(39, 9));
}

TEST_F(SpriteTest, FramePastTheImageEdgesIsBlackWhereNothingWasRead) {
    makeImage(10, 8);
    createSprite(&sprite, 6, 5, 1, 1);
    // With a 10 by 8 image, (7, 6) leaves 3 by 2 real pixels, and (-3, -2) puts the image's first
    // pixel at (3, 2) in the frame. The other origins miss the image altogether; the last is so
    // large that a byte offset computed in 32 bits would overflow.
    struct {
        int left, top;
    } origins[] = {{7, 6}, {-3, -2}, {-100, 0}, {0, 1000}, {2147483600, 2147483600}};
    for (const auto& o : origins) {
        // The same frame is loaded again for every origin, so black outside the image also proves
        // that pixels from the previous load are overwritten.
        ASSERT_EQ(loadSpriteFrame(&sprite, 0, &bitmap, o.left, o.top), 1);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int64_t sx = int64_t{o.left} + x, sy = int64_t{o.top} + y;
                const bool inside = sx >= 0 && sx < 10 && sy >= 0 && sy < 8;
                EXPECT_EQ(surfacePixel(sprite.frameSurfaces[0], x, y),
                          inside ? imagePixel(static_cast<int>(sx), static_cast<int>(sy)) : 0)
                    << "origin " << o.left << "," << o.top << " pixel " << x << "," << y;
            }
        }
    }
    // A header that claims more rows than the buffer holds reads only what is there.
    put32v(bitmap.infoHeader, 8, 1000);
    // From row 6, frame row 1 shows image row 7, the last one in the 160 byte buffer. Frame row 2
    // would be row 8, which the header claims but the buffer lacks.
    ASSERT_EQ(loadSpriteFrame(&sprite, 0, &bitmap, 0, 6), 1);
    EXPECT_EQ(surfacePixel(sprite.frameSurfaces[0], 0, 1), imagePixel(0, 7));
    EXPECT_EQ(surfacePixel(sprite.frameSurfaces[0], 0, 2), 0);
}

TEST_F(SpriteTest, BlackIsTransparentAndOffScreenSpritesAreClipped) {
    makeImage(4, 4);
    std::memset(bitmap.pixels, 0, 2); // pixel (0, 0) black
    createSprite(&sprite, 4, 4, 1, 1);
    ASSERT_EQ(loadSpriteFrame(&sprite, 0, &bitmap, 0, 0), 1);

    fillBackBufferValue(0xFFFF);
    setSpritePosition(&sprite, 0, 0);
    drawSprite(&sprite);
    // The white background shows through here because black was skipped; no pixel of this image is
    // 0xFFFF.
    EXPECT_EQ(surfacePixel(backBuffer, 0, 0), 0xFFFF);
    EXPECT_EQ(surfacePixel(backBuffer, 1, 0), imagePixel(1, 0));

    struct Placement {
        float x, y;
        int checkX, checkY; // a screen pixel the sprite covers, or -1
        uint16_t expected;
    } placements[] = {
        {-2, -2, 0, 0, imagePixel(2, 2)},
        {798, 598, 799, 599, imagePixel(1, 1)},
        {-2.5f, 5, 0, 5, imagePixel(2, 0)}, // truncation toward zero: x = -2
        {-50, -50, -1, -1, 0},
        {900, 700, -1, -1, 0},
        {1e30f, -1e30f, -1, -1, 0},
    };
    for (const Placement& p : placements) {
        fillBackBuffer(0, 0, 0);
        sprite.x = p.x;
        sprite.y = p.y;
        // Drawing succeeds even when nothing is visible. 1e30 does not fit an int, and C++ leaves
        // such a conversion undefined, so the position must be limited before it is converted.
        EXPECT_EQ(drawSprite(&sprite), 1) << p.x << "," << p.y;
        if (p.checkX >= 0) {
            EXPECT_EQ(surfacePixel(backBuffer, p.checkX, p.checkY), p.expected)
                << p.x << "," << p.y;
        }
    }
}

TEST_F(SpriteTest, NeverCreatedOrEmptySpritesDrawNothing) {
    fillBackBuffer(0, 0, 0);
    Sprite never = {};
    EXPECT_EQ(drawSprite(&never), 0);
    // A frame count of 2 gives surfaces 0 to 2, so 5 and -1 both name frames without one.
    createSprite(&sprite, 4, 4, 2, 1);
    setSpriteFrame(&sprite, 5);
    EXPECT_EQ(drawSprite(&sprite), 0);
    setSpriteFrame(&sprite, -1);
    EXPECT_EQ(drawSprite(&sprite), 0);
    destroySprite(&sprite);
    // Frame 0 is a valid number again, so the refusal below comes from the surface being gone.
    setSpriteFrame(&sprite, 0);
    EXPECT_EQ(drawSprite(&sprite), 0);
    EXPECT_EQ(surfacePixel(backBuffer, 0, 0), 0);
}

TEST_F(SpriteTest, FillUsesFiveBitComponents) {
    fillBackBuffer(1, 1, 1);
    // The pixel is 5-6-5: red 1 is 0x0800, green 1 is doubled to fill six bits and gives 0x0040,
    // blue 1 is 0x0001.
    EXPECT_EQ(surfacePixel(backBuffer, 0, 0), 0x0841);
    EXPECT_EQ(surfacePixel(backBuffer, 799, 599), 0x0841);
    fillBackBuffer(31, 0, 0);
    EXPECT_EQ(surfacePixel(backBuffer, 400, 300), 0xF800);
}

} // namespace
