// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV reader against healthy and damaged files: what it accepts, what it refuses, and the
// message a refused sound file gets.
#include "platform/wav_builder.h"

#include "platform/modal.h"
#include "platform/sound.h"
#include "platform/wav.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

// Feeds byte images built in memory to parseWav, then real files to loadWav. Each case holds a
// recipe function that runs only inside its test; most start from makeWav's healthy output and
// break one thing, so a wrong verdict points at one rule of the reader. The truncation and field
// tests call parseWav directly, while the WavLoadFailure fixture starts the sound device first,
// because there the slot table, the message shown and the log are checked as well.
struct WavCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    bool accepted;
    uint32_t dataSize = 0; // when accepted
};

// Overwrites in place and never grows the file, so at plus the new bytes must lie within it. The
// sizes stored in the file stay as they were.
std::vector<uint8_t> withBytes(std::vector<uint8_t> f, size_t at, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<ptrdiff_t>(at));
    return f;
}

// Offsets in a file of makeWav with the 18-byte format chunk.
constexpr size_t FMT_SIZE_AT = 16;
// 12 bytes of RIFF header, 8 of chunk header and 18 of format put the data chunk at 38. A case
// that changes fmtSize or adds chunks between moves it and can't use these offsets.
constexpr size_t DATA_ID_AT = 38;
constexpr size_t DATA_SIZE_AT = 42;

const WavCase wavCases[] = {
    {"Plain8BitMono", [] { return makeWav({}); }, true, 100},
    {"ShortFormatChunk",
     [] {
         WavRecipe s;
         s.fmtSize = 16;
         return makeWav(s);
     },
     true, 100},
    {"Stereo16BitIsAccepted",
     [] {
         WavRecipe s;
         s.channels = 2;
         s.bits = 16;
         s.rate = 44100;
         s.samples.assign(400, 0);
         return makeWav(s);
     },
     true, 400},
    {"OddChunkBeforeDataIsSkippedWithItsPad",
     [] {
         WavRecipe s;
         // Seven bytes of body take eight in the file. A reader that forgot the pad would look for
         // the next chunk id one byte early and never reach the data.
         s.between = {{"LIST", std::vector<uint8_t>(7, 'x')}, {"fact", {1, 0, 0, 0}}};
         return makeWav(s);
     },
     true, 100},
    {"OddSizedDataWithoutPadAtTheEnd",
     [] {
         WavRecipe s;
         s.samples.assign(101, 128);
         auto f = makeWav(s);
         f.pop_back(); // the pad byte
         // The RIFF size must shrink with the file, from 140 to 139, or the case would be refused
         // for pointing past the end.
         putLe32(f, 4, static_cast<uint32_t>(f.size() - 8));
         return f;
     },
     true, 101},
    {"FormatTagNotPcm",
     [] {
         WavRecipe s;
         s.formatTag = 3;
         return makeWav(s);
     },
     false},
    {"NoDataChunk",
     [] {
         WavRecipe s;
         s.withData = false;
         return makeWav(s);
     },
     false},
    {"DataChunkRenamed",
     [] {
         return withBytes(makeWav({}), DATA_ID_AT, {'d', 'a', 't', 'x'});
     },
     false},
    {"EmptyDataChunk",
     [] {
         WavRecipe s;
         s.samples.clear();
         return makeWav(s);
     },
     false},
    {"DataSizePastTheEnd",
     [] {
         auto f = makeWav({});
         // One more than the 100 bytes present, the smallest overstatement there is.
         putLe32(f, DATA_SIZE_AT, 101);
         return f;
     },
     false},
    {"DataSizeHuge",
     [] {
         auto f = makeWav({});
         // Added to the data offset of 46 in 32 bits this wraps round to 30, which would look as
         // if it lay inside the file.
         putLe32(f, DATA_SIZE_AT, 0xFFFFFFF0u);
         return f;
     },
     false},
    {"FormatSizePastTheEnd",
     [] {
         auto f = makeWav({});
         putLe32(f, FMT_SIZE_AT, 0x7FFFFFFFu);
         return f;
     },
     false},
    {"FormatChunkTooShort",
     [] {
         WavRecipe s;
         // Fourteen bytes end just before the bits-per-sample field, so the format can't be read
         // whole.
         s.fmtSize = 14;
         return makeWav(s);
     },
     false},
    {"RiffSizePastTheEnd",
     [] {
         auto f = makeWav({});
         // The size field leaves out the first 8 bytes, so storing the full length claims 8 bytes
         // too many.
         putLe32(f, 4, static_cast<uint32_t>(f.size()));
         return f;
     },
     false},
    {"RiffSizeHidesTheData",
     [] {
         auto f = makeWav({});
         // The stated 30 bytes end at offset 38, right where the data chunk starts: the bytes are
         // there, but outside the RIFF.
         putLe32(f, 4, static_cast<uint32_t>(DATA_ID_AT - 8));
         return f;
     },
     false},
    {"NotRiff",
     [] {
         return withBytes(makeWav({}), 0, {'R', 'I', 'F', 'X'});
     },
     false},
    {"NotWave",
     [] {
         return withBytes(makeWav({}), 8, {'A', 'V', 'I', ' '});
     },
     false},
    {"Empty", [] { return std::vector<uint8_t>{}; }, false},
    {"HeaderOnly", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0}; }, false},
};

class WavDamage : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDamage, ParsesOrRefuses) {
    const WavCase& c = GetParam();
    const std::vector<uint8_t> file = c.make();
    // A copy of exactly the file's size, so reading one byte past it is a real overrun.
    std::vector<uint8_t> exact(file);
    exact.shrink_to_fit();
    WavFormat format{};
    ASSERT_EQ(parseWav(exact.data(), exact.size(), &format), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(format.dataSize, c.dataSize);
        EXPECT_LE(format.dataOffset + format.dataSize, exact.size());
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, WavDamage, ::testing::ValuesIn(wavCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavTruncation, EveryCutOfAHealthyFileIsRefused) {
    WavRecipe s;
    s.between = {{"LIST", std::vector<uint8_t>(5, 'x')}};
    const std::vector<uint8_t> file = makeWav(s);
    // Cuts run from the empty file to one byte short of whole. With 100 samples there is no pad at
    // the end, so even the longest cut loses a sample.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<ptrdiff_t>(cut));
        WavFormat format{};
        EXPECT_FALSE(parseWav(part.data(), part.size(), &format)) << "cut at " << cut;
    }
}

TEST(WavFormatChunk, ReadsTheFieldsAsStored) {
    WavRecipe s;
    s.channels = 2;
    s.bits = 16;
    s.rate = 22050;
    const auto file = makeWav(s);
    WavFormat f{};
    ASSERT_TRUE(parseWav(file.data(), file.size(), &f));
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    // Two channels of 16 bits make a 4-byte frame, and 22050 frames a second make 88200 bytes.
    EXPECT_EQ(f.avgBytesPerSec, 22050u * 4);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.bitsPerSample, 16);
    // 12 for the RIFF header, 8 + 18 for the format chunk and 8 for the data chunk's header.
    EXPECT_EQ(f.dataOffset, 46u);
}

class WavLoadFailure : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The silent driver on every machine, whatever sound card it has.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        holdSoundOutput(true);
        // Without a device loadWav returns -1 and shows no message, so the test below would fail
        // for the wrong reason.
        ASSERT_EQ(initSound(), 1);
    }
    void TearDown() override {
        resetSound();
        GameFixture::TearDown();
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(WavLoadFailure, DamagedOrMissingFileIsReportedAndLeavesTheSlotFree) {
    WavRecipe notPcm;
    notPcm.formatTag = 2;
    const std::string paths[] = {write("adpcm.wav", makeWav(notPcm)),
                                 (folder / "missing.wav").string()};
    for (const std::string& path : paths) {
        // Emptied for each path, so the count of one below belongs to this load alone.
        shown.clear();
        EXPECT_EQ(loadWav(path.c_str(), 8000, SOUND_CTRL_DEFAULT), -1);
        const std::string text = "Unable to load sound file: " + path;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, ModalKind::Message);
        EXPECT_EQ(shown[0].name, "error");
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(logLines().back(), text);
    }
    EXPECT_EQ(soundTable[0].state, 0);
    // Slot 0 goes to the first good file, so neither failed load used up a slot.
    EXPECT_EQ(loadWav(write("good.wav", makeWav({})).c_str(), 8000, SOUND_CTRL_DEFAULT), 0);
}

} // namespace
