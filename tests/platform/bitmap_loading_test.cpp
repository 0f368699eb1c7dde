// SPDX-License-Identifier: GPL-3.0-or-later
// BMP loading: the 24-bit conversion, row order and padding, and refusal of damaged files.
#include "platform/display_fixture.h"

#include <algorithm>
#include <cctype>

namespace {

// Builds small BMP images in memory as byte vectors, loads them through loadBitmapMemory or, by
// way of a written file, loadBitmapFile, and compares the resulting BitmapFile with worked-out
// values. Pixel checks go through pixelAt, which joins two bytes, low one first, and steps by
// exactly two bytes per pixel, so it relies on loaded rows having no padding. It does no bounds
// check, so a test has to assert that the load succeeded before calling it. The damaged files come
// from a table of edits applied to one good file, and each entry runs as its own test.
uint16_t pixelAt(const BitmapFile& b, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * bitmapWidth(b) + x) * 2;
    return static_cast<uint16_t>(b.pixels[at] | b.pixels[at + 1] << 8);
}

// Each channel loses its low three bits, so 7 becomes 0 and 8 becomes 1. For {200, 100, 50} that
// gives 25, 12 and 6, and 25 << 11 | 12 << 6 | 6 is 0xCB06. Bit 5 stays clear even for white,
// hence 0xFFDF and not 0xFFFF.
TEST(BitmapConversion, FiveBitsPerChannelWithGreenInItsUpperBits) {
    struct Case {
        Rgb in;
        uint16_t out;
    } cases[] = {
        {{7, 7, 7}, 0x0000},   {{8, 8, 8}, 0x0841},      {{255, 255, 255}, 0xFFDF},
        {{255, 0, 0}, 0xF800}, {{0, 255, 0}, 0x07C0},    {{0, 0, 255}, 0x001F},
        {{0, 7, 255}, 0x001F}, {{200, 100, 50}, 0xCB06},
    };
    std::vector<Rgb> row;
    for (const Case& c : cases) {
        row.push_back(c.in);
    }
    const auto file = makeBmp24(static_cast<int>(row.size()), 1, row);
    BitmapFile b = {};
    ASSERT_EQ(loadBitmapMemory(&b, file.data(), file.size()), 1);
    EXPECT_EQ(bitmapBitCount(b), 16);
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(pixelAt(b, static_cast<int>(i), 0), cases[i].out) << "case " << i;
    }
    // This test has no fixture to free the record, so it does so itself; the pointer must come
    // back null.
    freeBitmapFile(&b);
    EXPECT_EQ(b.pixels, nullptr);
}

// Gives these tests their own suite name; the inherited TearDown frees bitmap, also when an ASSERT
// ends a test early.
class BitmapFileTest : public DisplayTest {};

// Odd widths exercise the row padding of the file; the rows come back top row first.
TEST_F(BitmapFileTest, RoundTripOfTwentyFourBitFiles) {
    // A row takes three bytes per pixel, so these widths need 1, 2, 3, 1, 3 and 0 bytes of
    // padding, which covers each possible amount.
    for (int width : {1, 2, 3, 5, 7, 8}) {
        const int height = 3;
        std::vector<Rgb> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red changes with the column and green with the row, in steps of at least 8 that
                // survive the loss of three bits, so a shifted or swapped row shows up.
                pixels.push_back({static_cast<uint8_t>(8 * (x + 1)), static_cast<uint8_t>(40 * y),
                                  static_cast<uint8_t>(16 * x + 8 * y)});
            }
        }
        const std::string path = writeFile("round.bmp", makeBmp24(width, height, pixels));
        ASSERT_EQ(loadBitmapFile(&bitmap, path.c_str()), 1) << "width " << width;
        // Stops here on a wrong size, before pixelAt indexes the buffer. Width 7 must give 7 * 3 *
        // 2 = 42 bytes, with the file's padding gone.
        ASSERT_EQ(bitmap.pixelBytes, static_cast<uint32_t>(width * height * 2));
        EXPECT_EQ(bitmapWidth(bitmap), width);
        EXPECT_EQ(bitmapHeight(bitmap), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb& p = pixels[static_cast<size_t>(y * width + x)];
                EXPECT_EQ(pixelAt(bitmap, x, y), converted(p.r, p.g, p.b))
                    << "width " << width << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(BitmapFileTest, ZeroImageSizeIsWorkedOutFromTheDimensions) {
    std::vector<Rgb> pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                               {8, 8, 8},   {0, 0, 0},   {64, 64, 64}};
    auto file = makeBmp24(3, 2, pixels);
    // makeBmp24 stored 24 here, two rows of 9 bytes padded to 12. With zero in its place the size
    // has to come from width, height and bit count.
    put32(file, 34, 0);
    ASSERT_EQ(loadBitmapMemory(&bitmap, file.data(), file.size()), 1);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xF800);
    EXPECT_EQ(pixelAt(bitmap, 2, 0), 0x001F);
    EXPECT_EQ(pixelAt(bitmap, 0, 1), 0x0841);
    EXPECT_EQ(pixelAt(bitmap, 2, 1), converted(64, 64, 64));
}

TEST_F(BitmapFileTest, EightAndSixteenBitFilesAreKeptAsStoredTopRowFirst) {
    // 16-bit, 3 x 2: stored rows of 6 bytes padded to 8, bottom row first.
    std::vector<uint8_t> f16(54 + 16, 0);
    f16[0] = 'B';
    f16[1] = 'M';
    // The file size, pixel offset and plane count that makeBmp24 fills in at 2, 10 and 26 stay
    // zero here, and the load must still succeed.
    put32(f16, 14, 40);
    put32(f16, 18, 3);
    put32(f16, 22, 2);
    put16(f16, 28, 16);
    put32(f16, 34, 16);
    const uint16_t bottom[3] = {0x1111, 0x2222, 0x3333}, top[3] = {0xAAAA, 0xBBBB, 0xCCCC};
    for (int x = 0; x < 3; ++x) {
        put16(f16, 54 + 2 * x, bottom[x]);
        // The second stored row starts at 54 + 8 = 62, after the two padding bytes of the first.
        put16(f16, 62 + 2 * x, top[x]);
    }
    ASSERT_EQ(loadBitmapMemory(&bitmap, f16.data(), f16.size()), 1);
    // 0xAAAA has bit 5 set, which the 24-bit conversion cannot produce, so it also shows that
    // 16-bit pixels pass through unchanged.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xAAAA);
    EXPECT_EQ(pixelAt(bitmap, 2, 0), 0xCCCC);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), 0x2222);

    // 8-bit, 2 x 2 with a palette whose stored blue-green-red becomes red-green-blue.
    std::vector<uint8_t> f8(54 + 1024 + 8, 0);
    f8[0] = 'B';
    f8[1] = 'M';
    put32(f8, 14, 40);
    put32(f8, 18, 2);
    put32(f8, 22, 2);
    put16(f8, 28, 8);
    put32(f8, 34, 8);
    // The palette follows the 54 header bytes with four bytes per entry, so entry 5 starts at 74.
    f8[54 + 4 * 5 + 0] = 10;  // blue of entry 5
    f8[54 + 4 * 5 + 2] = 200; // red of entry 5
    f8[54 + 1024 + 0] = 1;    // bottom row
    f8[54 + 1024 + 1] = 2;
    f8[54 + 1024 + 4] = 5; // top row
    f8[54 + 1024 + 5] = 6;
    ASSERT_EQ(loadBitmapMemory(&bitmap, f8.data(), f8.size()), 1);
    EXPECT_EQ(bitmap.pixels[0], 5);
    EXPECT_EQ(bitmap.pixels[1], 6);
    // The second row follows after two bytes, so the two padding bytes of each stored row were
    // dropped.
    EXPECT_EQ(bitmap.pixels[2], 1);
    EXPECT_EQ(bitmap.palette[5 * 4 + 0], 200);
    EXPECT_EQ(bitmap.palette[5 * 4 + 2], 10);
    // This byte is zero in the file, so the 4 must come from the loader and not from the stored
    // palette.
    EXPECT_EQ(bitmap.palette[5 * 4 + 3], 4);
}

TEST_F(BitmapFileTest, MissingFileIsRefused) {
    EXPECT_EQ(loadBitmapFile(&bitmap, (folder / "nothing.bmp").c_str()), 0);
    EXPECT_EQ(bitmap.pixels, nullptr);
}

// Each case damages a good 4 x 3 24-bit file in one way; every one must be refused without a
// read outside the bytes given (the sanitizer build checks the reads).
struct Damage {
    const char* name;
    // Edits the file in place and may change its length; a lambda without captures converts to
    // this plain pointer.
    void (*apply)(std::vector<uint8_t>&);
};

// The good file has 12-byte rows, 36 image bytes and 90 bytes in all. The edits hit width at 18,
// height at 22, bit count at 28, compression at 30 and image size at 34. Some sit right at a
// limit: 53 bytes is one short of the headers, and 4097 is one past the largest width. The 4 GB
// size guards against wrapping, since 54 + 0xFFFFFFFF in 32 bits is 53, which would seem to fit.
const Damage damages[] = {
    {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
    {"only the file header", [](std::vector<uint8_t>& f) { f.resize(14); }},
    {"info header cut short", [](std::vector<uint8_t>& f) { f.resize(53); }},
    {"not BM", [](std::vector<uint8_t>& f) { f[0] = 'M', f[1] = 'B'; }},
    {"zero width", [](std::vector<uint8_t>& f) { put32(f, 18, 0); }},
    {"zero height", [](std::vector<uint8_t>& f) { put32(f, 22, 0); }},
    {"negative width", [](std::vector<uint8_t>& f) { put32(f, 18, static_cast<uint32_t>(-4)); }},
    {"top-down (negative height)",
     [](std::vector<uint8_t>& f) { put32(f, 22, static_cast<uint32_t>(-3)); }},
    {"width beyond 4096", [](std::vector<uint8_t>& f) { put32(f, 18, 4097); }},
    {"height beyond 4096", [](std::vector<uint8_t>& f) { put32(f, 22, 100000); }},
    {"huge width and height",
     [](std::vector<uint8_t>& f) { put32(f, 18, 0x7FFFFFFF), put32(f, 22, 0x7FFFFFFF); }},
    {"image size past the end", [](std::vector<uint8_t>& f) { put32(f, 34, 49); }},
    {"image size of 4 GB", [](std::vector<uint8_t>& f) { put32(f, 34, 0xFFFFFFFF); }},
    {"image size too small for the rows", [](std::vector<uint8_t>& f) { put32(f, 34, 12); }},
    {"pixel rows cut off", [](std::vector<uint8_t>& f) { f.resize(f.size() - 10); }},
    {"zero image size and rows cut off",
     [](std::vector<uint8_t>& f) { put32(f, 34, 0), f.resize(f.size() - 1); }},
    {"width grown past the pixels", [](std::vector<uint8_t>& f) { put32(f, 18, 40); }},
    {"bit count 32", [](std::vector<uint8_t>& f) { put16(f, 28, 32); }},
    {"bit count 1", [](std::vector<uint8_t>& f) { put16(f, 28, 1); }},
    {"bit count 0", [](std::vector<uint8_t>& f) { put16(f, 28, 0); }},
    {"run-length compressed", [](std::vector<uint8_t>& f) { put32(f, 30, 1); }},
    {"bit fields", [](std::vector<uint8_t>& f) { put32(f, 30, 3); }},
    {"8-bit without room for its palette", [](std::vector<uint8_t>& f) { put16(f, 28, 8); }},
};

class DamagedBitmap : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBitmap, IsRefusedAndLeavesTheRecordAsItWas) {
    auto file = makeBmp24(4, 3, std::vector<Rgb>(12, Rgb{100, 150, 200}));
    GetParam().apply(file);
    BitmapFile b = {};
    // Copy to a buffer of exactly the file's size so that any read past it is caught.
    std::vector<uint8_t> exact(file);
    // An empty vector's data() need not be null, so the empty case passes nullptr explicitly, with
    // size 0.
    EXPECT_EQ(loadBitmapMemory(&b, exact.empty() ? nullptr : exact.data(), exact.size()), 0);
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.pixelBytes, 0u);

    // The same bytes from a file on disk.
    const auto path = std::filesystem::temp_directory_path() /
                      ("stridemark-damaged-" + std::to_string(::getpid()) + ".bmp");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // EXPECT and not ASSERT, so that a failure still reaches the removal of the file below.
    EXPECT_EQ(loadBitmapFile(&b, path.c_str()), 0);
    EXPECT_EQ(b.pixels, nullptr);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBitmap, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // GoogleTest accepts only letters, digits and underscores here,
                                 // so "top-down (negative height)" becomes
                                 // top_down__negative_height_. Names must stay unique after this,
                                 // so two entries may not differ in punctuation alone. The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(BitmapRows, FlipReversesRowOrder) {
    uint8_t rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // With three rows the outer two trade places and the middle one stays; the bytes inside each
    // row keep their order.
    ASSERT_EQ(flipBitmapRows(rows, 3, 3), 1);
    const uint8_t expected[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    EXPECT_TRUE(std::equal(std::begin(rows), std::end(rows), std::begin(expected)));
}

} // namespace
