// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped assets against the catalogue: every frame lies inside its image and holds a
// picture, and every sound is the 8-bit mono PCM the mixer plays.
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "platform/wav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Two checks that walk everything shipped and end with concrete pixels or header fields. The frame
// test goes through the catalogue, loads each image file once into an Image and measures every
// frame against it; the sound test walks the sounds folder on disk and parses each file it finds.
// An Image whose width is still 0 stands for a file that did not load, so loadImage itself reports
// nothing.
struct Image {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
};

Image loadImage(const std::string& file) {
    Image image;
    BitmapFile bitmap{};
    std::string path = (fs::path(STRIDEMARK_ASSET_DIR) / "images" / file).string();
    if (loadBitmapFile(&bitmap, path.c_str())) {
        image.width = bitmapWidth(bitmap);
        image.height = bitmapHeight(bitmap);
        auto* p = reinterpret_cast<const uint16_t*>(bitmap.pixels);
        // The copy is packed row after row, so pixel (x, y) sits at y * width + x, the index the
        // frame test uses. Copying lets the bitmap be freed here.
        image.pixels.assign(p, p + image.width * image.height);
        freeBitmapFile(&bitmap);
    }
    return image;
}

TEST(ShippedAssets, EveryFrameOfTheCatalogueIsDrawnInsideItsImage) {
    std::map<std::string, Image> images;
    const std::vector<CatalogueFrame> frames = catalogueFrames();
    ASSERT_GT(frames.size(), 150u);
    for (const CatalogueFrame& f : frames) {
        // Many frames can share a file, so only its first frame loads it; a failed load is kept
        // too, as an empty Image.
        auto [it, fresh] = images.try_emplace(f.file);
        if (fresh) {
            it->second = loadImage(f.file);
        }
        const Image& image = it->second;
        SCOPED_TRACE(std::string(f.file) + " " + f.sprite + " frame " + std::to_string(f.frame));
        ASSERT_GT(image.width, 0) << "the image does not load";
        EXPECT_GE(f.left, 0);
        EXPECT_GE(f.top, 0);
        EXPECT_LE(f.left + f.width, image.width);
        EXPECT_LE(f.top + f.height, image.height);
        int visible = 0;
        // The EXPECTs above let the test run on, so the loop stops at the image's right and bottom
        // edges itself.
        for (int y = f.top; y < f.top + f.height && y < image.height; ++y) {
            for (int x = f.left; x < f.left + f.width && x < image.width; ++x) {
                visible += image.pixels[y * image.width + x] != 0;
            }
        }
        // More than a twentieth must be non-zero: a 40 by 30 frame needs at least 61 of its 1200
        // pixels.
        EXPECT_GT(visible, f.width * f.height / 20) << "the frame is (nearly) all transparent";
    }
}

TEST(ShippedAssets, EverySoundIsEightBitMonoAtEightKilohertz) {
    int count = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(STRIDEMARK_ASSET_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        ++count;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        WavFormat format{};
        SCOPED_TRACE(entry.path().string());
        ASSERT_TRUE(parseWav(bytes.data(), bytes.size(), &format));
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.bitsPerSample, 8);
        EXPECT_EQ(format.samplesPerSec, 8000u);
        EXPECT_GT(format.dataSize, 100u);
    }
    // An exact count, so a lost or an added sound fails here; change it together with the folder.
    EXPECT_EQ(count, 262);
}
} // namespace
