// SPDX-License-Identifier: GPL-3.0-or-later
// The display on the headless video driver: set-up and its log, the paced flip on the fixed
// clock, the last frame kept for modal windows, and PNG screenshots.
#include "platform/display_fixture.h"

#include "platform/clock.h"
#include "platform/display_internal.h"
#include "platform/events.h"
#include "platform/sdl_host.h"
#include "platform/window.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Drives the display through a real window and renderer and checks what it leaves behind: log
// lines, elapsed clock time, window flags and PNG files. The device fixture turns the fixed clock
// on and creates the window before the test body calls initDisplay, and takes them down in
// reverse. Screenshots are read back with be32, readPng and zlib, so the pixels are judged
// independently of the code that wrote them. The last test runs on the plain fixture, with no
// display set up, and pins down how the calls refuse.
uint32_t be32(const std::vector<uint8_t>& v, size_t at) {
    return static_cast<uint32_t>(v[at]) << 24 | static_cast<uint32_t>(v[at + 1]) << 16 |
           static_cast<uint32_t>(v[at + 2]) << 8 | v[at + 3];
}

// Checks the chunk layout and CRCs and returns the unfiltered RGB rows.
std::vector<uint8_t> readPng(const std::string& path, uint32_t* width, uint32_t* height) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator stop this line from being parsed as a
    // function declaration.
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(f.size() > 8 && std::equal(signature, signature + 8, f.begin()));
    std::vector<uint8_t> idat;
    std::vector<std::string> chunks;
    // Length, type and CRC take 12 bytes around the data, so fewer than 12 bytes left means no
    // further chunk.
    for (size_t at = 8; at + 12 <= f.size();) {
        const uint32_t length = be32(f, at);
        const std::string type(f.begin() + static_cast<ptrdiff_t>(at + 4),
                               f.begin() + static_cast<ptrdiff_t>(at + 8));
        // The CRC covers type and data but not the length: a 13-byte IHDR is summed over 17 bytes
        // from at + 4, and its CRC is stored at at + 21.
        EXPECT_EQ(crc32(0, f.data() + at + 4, length + 4), be32(f, at + 8 + length)) << type;
        if (type == "IHDR") {
            *width = be32(f, at + 8);
            *height = be32(f, at + 12);
            // Eight bits per sample and colour type 2 (RGB without alpha) are what the three bytes
            // per pixel below depend on.
            EXPECT_EQ(f[at + 16], 8);
            EXPECT_EQ(f[at + 17], 2);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), f.begin() + static_cast<ptrdiff_t>(at + 8),
                        f.begin() + static_cast<ptrdiff_t>(at + 8 + length));
        }
        chunks.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Each row is one filter byte and then the pixels: 2401 bytes at width 800. The filter bytes
    // stay in the result, so callers have to step over them.
    std::vector<uint8_t> raw(static_cast<size_t>(*height) * (1 + 3 * *width));
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
    // uncompress stores the size it really produced in rawSize, so a stream with too few rows is
    // caught here.
    EXPECT_EQ(rawSize, raw.size());
    return raw;
}

class DisplayDeviceTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        useFixedStepClock(true);
        ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, nullptr));
    }
    void TearDown() override {
        releaseDisplay();
        destroyMainWindow();
        useFixedStepClock(false);
        DisplayTest::TearDown();
    }
};

TEST_F(DisplayDeviceTest, SetUpLogsEveryStepAndFlipsAtSixtyOnTheFixedClock) {
    ASSERT_EQ(initDisplay(800, 600, 16), 1);
    const auto lines = logLines();
    const std::vector<std::string> expected = {
        "Creating DD object...",
        "DirectDraw object created. Setting cooperation level...",
        "Cooperation level set successfully. Setting display mode...",
        "Display mode has been set. Creating surface...",
        "Surface created successfully. Getting attached surface...",
        "Attached surface has been GOT!",
    };
    ASSERT_GE(lines.size(), expected.size());
    // Comparing just the tail lets earlier set-up log what it likes; the size assertion above
    // keeps the iterator from running before begin().
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<ptrdiff_t>(expected.size()),
                                       lines.end()),
              expected);
    ASSERT_NE(backBuffer, nullptr);
    ASSERT_NE(hostRenderer(), nullptr);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(hostRenderer(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_SHOWN);

    const uint32_t start = clockMillis();
    for (int i = 0; i < 60; ++i) {
        fillBackBuffer(i % 32, 0, 0);
        flipDisplay();
    }
    // A sixtieth of a second is not a whole number of milliseconds: 60 flips of 16 ms make 960 and
    // of 17 ms make 1020, so the pacing has to carry the fraction.
    EXPECT_EQ(clockMillis() - start, 1000u);

    // A modal window redraws the last frame under itself and presents.
    hostDrawLastFrame();
    flipToGdi();

    // Alt+Enter: full screen on the desktop, an 800x600 window, and back; frames go on.
    EXPECT_TRUE(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    toggleFullscreen();
    // The desktop flag includes the SDL_WINDOW_FULLSCREEN bit, so this bit being clear rules out
    // both kinds of full screen.
    EXPECT_FALSE(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_FULLSCREEN);
    SDL_GetWindowSize(hostWindow(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    flipDisplay();
    toggleFullscreen();
    EXPECT_TRUE(SDL_GetWindowFlags(hostWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    flipDisplay();
}

TEST_F(DisplayDeviceTest, ScreenshotsAreNumberedPngsOfTheBackBuffer) {
    ASSERT_EQ(initDisplay(800, 600, 16), 1);
    fillBackBuffer(0, 0, 0);
    // A few known pixels: full red, full white and the dimmest grey the loader makes.
    Sprite s = {};
    createSprite(&s, 3, 1, 1, 0);
    BitmapFile b = {};
    b.infoHeader[4] = 3;
    b.infoHeader[8] = 1;
    b.infoHeader[14] = 16;
    const uint16_t px[3] = {0xF800, 0xFFFF, 0x0841};
    b.pixels = static_cast<uint8_t*>(std::malloc(6));
    b.pixelBytes = 6;
    std::memcpy(b.pixels, px, 6);
    ASSERT_EQ(loadSpriteFrame(&s, 0, &b, 0, 0), 1);
    freeBitmapFile(&b);
    setSpritePosition(&s, 10, 20);
    drawSprite(&s);
    destroySprite(&s);

    // The pictures folder is made on the first F12; the game folder gets none of them.
    const auto pictures = folder / "Pictures" / "Stridemark";
    ASSERT_EQ(saveScreenshot(), 1);
    ASSERT_EQ(saveScreenshot(), 1);
    EXPECT_TRUE(std::filesystem::exists(pictures / "screenshot0001.png"));
    EXPECT_TRUE(std::filesystem::exists(pictures / "screenshot0002.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot0001.png"));
    const auto lines = logLines();
    EXPECT_NE(lines.back().find("screenshot0002.png"), std::string::npos);
    EXPECT_EQ(screenNote(), "Screenshot saved: " + (pictures / "screenshot0002.png").string());

    uint32_t width = 0, height = 0;
    const auto raw = readPng((pictures / "screenshot0001.png").string(), &width, &height);
    ASSERT_EQ(width, 800u);
    ASSERT_EQ(height, 600u);
    auto rgb = [&](int x, int y) {
        const uint8_t* p = raw.data() + static_cast<size_t>(y) * (1 + 3 * width) + 1 + 3 * x;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(10, 20), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(11, 20), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgb(12, 20), (std::vector<int>{8, 8, 8}));
    EXPECT_EQ(rgb(0, 0), (std::vector<int>{0, 0, 0}));
}

// F12's note lies over the frames shown for four seconds and never in the back buffer, so the
// game's own picture, and the next screenshot, are untouched by it.
TEST_F(DisplayDeviceTest, TheScreenshotNoteIsShownOverTheFramesForAWhile) {
    ASSERT_EQ(initDisplay(800, 600, 16), 1);
    auto shownAt = [](int x, int y) {
        uint32_t pixel = 0;
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(hostRenderer(), static_cast<float>(x), static_cast<float>(y), &wx,
                                  &wy);
        SDL_Rect one = {wx, wy, 1, 1};
        SDL_RenderReadPixels(hostRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xFFFFFFu;
    };
    fillBackBuffer(0, 0, 0);
    flipDisplay();
    ASSERT_EQ(saveScreenshot(), 1);
    flipDisplay();
    EXPECT_NE(shownAt(20, 590), 0u) << "the note's band is on screen";
    EXPECT_EQ(surfacePixel(backBuffer, 2, 590), 0) << "the back buffer keeps the game's picture";
    ASSERT_EQ(saveScreenshot(), 1);
    uint32_t width = 0, height = 0;
    const auto raw = readPng((folder / "Pictures" / "Stridemark" / "screenshot0002.png").string(),
                             &width, &height);
    ASSERT_EQ(height, 600u);
    EXPECT_EQ(raw[static_cast<size_t>(590) * (1 + 3 * width) + 1 + 3 * 2], 0);

    for (int i = 0; i < 4 * 60 + 1; ++i) {
        flipDisplay();
    }
    EXPECT_EQ(screenNote(), "");
    EXPECT_EQ(shownAt(20, 590), 0u) << "the note has gone from the screen";
}

// Idle screens redraw the same picture every step; only a picture that differs from the one on
// screen is converted and presented, and the step is counted and paced all the same.
TEST_F(DisplayDeviceTest, PresentsAChangedPictureOnlyAndKeepsTheStepsOfTheClock) {
    ASSERT_EQ(initDisplay(800, 600, 16), 1);
    uint32_t steps = 0;
    auto flipCounted = [&steps] {
        ++steps;
        const uint64_t before = framesPresented();
        flipDisplay();
        return framesPresented() - before;
    };
    auto setPixel = [](int x, int y, uint16_t value) {
        SDL_Surface* s = backBuffer->surface;
        ASSERT_EQ(SDL_LockSurface(s), 0);
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2, &value, 2);
        SDL_UnlockSurface(s);
    };
    fillBackBuffer(0, 0, 0);
    EXPECT_EQ(flipCounted(), 1u) << "the first frame is always shown";
    EXPECT_EQ(flipCounted(), 0u);

    // One pixel anywhere, the first and the very last included, is a new picture; drawing the
    // same picture again is not.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
        setPixel(x, y, 0x0841);
        EXPECT_EQ(flipCounted(), 1u) << x << "," << y;
        EXPECT_EQ(flipCounted(), 0u) << x << "," << y;
        setPixel(x, y, 0);
        EXPECT_EQ(flipCounted(), 1u) << x << "," << y << " put back";
    }
    fillBackBuffer(0, 0, 0);
    EXPECT_EQ(flipCounted(), 0u) << "cleared and drawn alike is the same picture";

    // A modal window drew over the last frame, or the window was uncovered: the same picture
    // is shown again, or the window would keep the dialog's picture or nothing.
    hostDrawLastFrame();
    SDL_RenderPresent(hostRenderer());
    EXPECT_EQ(flipCounted(), 1u) << "after a modal window";
    EXPECT_EQ(flipCounted(), 0u);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(hostWindow());
    SDL_PushEvent(&exposed);
    pumpEvents();
    EXPECT_EQ(flipCounted(), 1u) << "after the window was uncovered";
    toggleFullscreen();
    EXPECT_EQ(flipCounted(), 1u) << "after Alt+Enter";
    toggleFullscreen();
    EXPECT_EQ(flipCounted(), 1u) << "after Alt+Enter back";

    // The old way, for benchmarks: every step presented.
    setSkipUnchangedFrames(false);
    EXPECT_EQ(flipCounted(), 1u);
    EXPECT_EQ(flipCounted(), 1u);
    setSkipUnchangedFrames(true);
    EXPECT_EQ(flipCounted(), 1u) << "switching back starts from what the last present showed";
    EXPECT_EQ(flipCounted(), 0u);
    EXPECT_EQ(clockMillis(), steps * 1000 / 60) << "every step, shown or not, lasts its 1/60 s";
}

TEST_F(DisplayTest, WithoutADisplayEverythingRefusesQuietly) {
    EXPECT_EQ(saveScreenshot(), 0);
    EXPECT_EQ(saveBackBufferPng((folder / "x.png").c_str()), 0);
    // The calls without a result are checked merely by returning.
    fillBackBuffer(1, 1, 1);
    flipToGdi();
    hostDrawLastFrame();
    EXPECT_EQ(surfacePixel(nullptr, 0, 0), 0);
    EXPECT_EQ(attachClipper(nullptr, 1, nullptr), nullptr);
    releaseDisplay();
}

} // namespace
