// SPDX-License-Identifier: GPL-3.0-or-later
// Frame benchmark: a headless race-like frame (two full-screen colour-keyed blits, 30 sprites,
// 100 strings, the flip) timed with the text cache on and off.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A sprite whose single frame is a pattern with black (transparent) holes in it.
void makePatternSprite(Sprite* sprite, int width, int height, uint16_t seed) {
    // Builds a one-frame sprite from a bitmap assembled in memory, so the benchmark needs no
    // picture files. Only the width, the height and the depth are written into the zeroed header.
    createSprite(sprite, width, height, 1, 1);
    BitmapFile image = {};
    // Both sizes are stored low byte first, as a BMP info header holds them: a width of 800
    // (0x320) becomes 0x20, 0x03, 0, 0.
    for (int i = 0; i < 4; ++i) {
        image.infoHeader[4 + i] = static_cast<uint8_t>(width >> (8 * i));
        image.infoHeader[8 + i] = static_cast<uint8_t>(height >> (8 * i));
    }
    image.infoHeader[14] = 16;
    // Two bytes a pixel with no padding between rows. The widths used, 800 and 106, give rows of
    // 1600 and 212 bytes, multiples of four as BMP rows must be.
    image.pixelBytes = static_cast<uint32_t>(width * height * 2);
    image.pixels = static_cast<uint8_t*>(std::malloc(image.pixelBytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Squares of 16 pixels, every third one along a row a hole: at y = 0 the holes start
            // at x = 0, 48, 96.
            const bool hole = ((x / 16) + (y / 16)) % 3 == 0;
            // The low bit is forced on so that a solid pixel can never come out as 0, the
            // transparent colour. With seed 0x1234 the pixel at (16, 0) is 4660 + 496 = 5156,
            // stored as 5157.
            const uint16_t v = hole ? 0 : static_cast<uint16_t>(seed + x * 31 + y * 7) | 1;
            std::memcpy(image.pixels + (y * width + x) * 2, &v, 2);
        }
    }
    loadSpriteFrame(sprite, 0, &image, 0, 0);
    freeBitmapFile(&image);
}

struct Figures {
    double median;
    double max;
};

// Times each frame from the first fill to the end of the flip. `frames` must be at least 1, since
// the median and the maximum are read from the sorted times.
Figures runFrames(int frames, bool textCache, Sprite* tracks, Sprite* horses, GameFont* fonts) {
    setTextCacheEnabled(textCache);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    char line[64];
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        fillBackBuffer(0, 0, 0);
        // The two backgrounds scroll as one strip: at frame 799 they stand at -799 and 1, and at
        // frame 800 they are back at 0 and 800. Each frame therefore differs from the one before.
        tracks[0].x = static_cast<float>(-(frame % 800));
        tracks[1].x = tracks[0].x + 800;
        drawSprite(&tracks[0]);
        drawSprite(&tracks[1]);
        for (int i = 0; i < 30; ++i) {
            // x runs from -60 to 839 and y from 180 to 557, so some sprites cross the left, right
            // and bottom edges and exercise the clipper.
            setSpritePosition(&horses[i], (i * 97 + frame * 3) % 900 - 60, 180 + i * 13);
            drawSprite(&horses[i]);
        }
        for (int i = 0; i < 100; ++i) {
            // Ten strings keep changing and ninety repeat exactly, which are the ones a text cache
            // can reuse. Frame 3725 with i = 0 gives "Post time 1:02.5".
            if (i < 10) {
                // Texts that change every frame: a clock, odds, positions.
                std::snprintf(line, sizeof line, "Post time %d:%02d.%d", frame / 3600,
                              (frame / 60) % 60, (frame + i) % 10);
            } else {
                std::snprintf(line, sizeof line, "%d) Runner number %d  4-1", i % 10 + 1, i);
            }
            drawText(line, 10 + (i % 4) * 190, 10 + (i / 4) * 23, 0x00FFFF, backBuffer,
                     fonts[i % 10]);
        }
        flipDisplay();
        // The clock is read before the vector stores the value, so storing it is not timed.
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this is the upper of the two middle values: index 300 of 600.
    return {sorted[sorted.size() / 2], sorted.back()};
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one frame.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    // Headless and unpaced: the dummy video driver and the fixed-step clock, so the flip never
    // sleeps and the figures are the work of a frame alone.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto folder = std::filesystem::temp_directory_path() / "stridemark-bench-frame";
    std::filesystem::create_directories(folder);
    setGameFolder(folder.string());
    useFixedStepClock(true);
    if (!createMainWindow("Stridemark", 320, 200, nullptr) || !initDisplay(800, 600, 16)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const ClipRect screen{0, 0, 800, 600};
    screenClipper = attachClipper(backBuffer, 1, &screen);

    static Sprite tracks[2], horses[30];
    makePatternSprite(&tracks[0], 800, 600, 0x1234);
    makePatternSprite(&tracks[1], 800, 600, 0x4321);
    for (int i = 0; i < 30; ++i) {
        makePatternSprite(&horses[i], 106, 56, static_cast<uint16_t>(i * 1111));
    }
    // runFrames picks a font with i % 10, so this array must keep ten entries.
    GameFont fonts[10] = {
        createGameFont(18, "Comic Sans MS", "r"), createGameFont(14, "Comic Sans MS", "r"),
        createGameFont(17, "Comic Sans MS", "r"), createGameFont(20, "Arial", "i"),
        createGameFont(21, "Arial", "i"),         createGameFont(22, "Arial", "r"),
        createGameFont(25, "Arial", "i"),         createGameFont(30, "Arial", "i"),
        createGameFont(40, "Arial", "i"),         createGameFont(50, "Arial", "i"),
    };

    // The figures are dropped: first-use costs should not land in the maximum of the cached run.
    runFrames(30, true, tracks, horses, fonts); // warm up
    const Figures cached = runFrames(frames, true, tracks, horses, fonts);
    const Figures uncached = runFrames(frames, false, tracks, horses, fonts);
    // Every frame of this one changes: what comparing it with the picture on screen adds.
    setSkipUnchangedFrames(false);
    const Figures everyShown = runFrames(frames, true, tracks, horses, fonts);
    setSkipUnchangedFrames(true);
    // The text cache is on here as in the run before, so the two differ only in the skip setting.
    const Figures changedOnly = runFrames(frames, true, tracks, horses, fonts);
    std::printf("frame: %d frames of 2 full-screen blits, 30 sprites, 100 strings, flip\n", frames);
    std::printf("text cache on:  median %.3f ms  max %.3f ms\n", cached.median, cached.max);
    std::printf("text cache off: median %.3f ms  max %.3f ms\n", uncached.median, uncached.max);
    std::printf("every frame presented:      median %.3f ms  max %.3f ms\n", everyShown.median,
                everyShown.max);
    std::printf("changed frames only (skip): median %.3f ms  max %.3f ms\n", changedOnly.median,
                changedOnly.max);

    // The same frame on the system clock: the flip must hold it at 60 per second.
    useFixedStepClock(false);
    const int pacedFrames = 120;
    // Timed from outside, because runFrames returns a median and a maximum but not the total that
    // a rate needs. At 60 a second, 120 frames take about 2000 ms.
    const auto pacedStart = std::chrono::steady_clock::now();
    runFrames(pacedFrames, true, tracks, horses, fonts);
    const double pacedMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pacedStart)
            .count();
    std::printf("paced on the system clock: %d frames in %.0f ms, %.2f frames per second\n",
                pacedFrames, pacedMillis, pacedFrames * 1000.0 / pacedMillis);

    // Taken down in the reverse order of the set-up: sprites, display, then window.
    for (Sprite& s : tracks) {
        destroySprite(&s);
    }
    for (Sprite& s : horses) {
        destroySprite(&s);
    }
    releaseDisplay();
    destroyMainWindow();
    std::filesystem::remove_all(folder);
    return 0;
}
