// SPDX-License-Identifier: GPL-3.0-or-later
// The sound slots and the mixer: device set-up and its log, one-shot voices that are never
// restarted while they sound, the volume's attenuation, and the table's limit.
#include "platform/wav_builder.h"

#include "platform/clock.h"
#include "platform/modal.h"
#include "platform/sound.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int RATE = 22050;

class SoundTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The silent driver on every machine, whatever sound card it has.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Voices move only when a test mixes them.
        holdSoundOutput(true);
    }
    void TearDown() override {
        resetSound();
        GameFixture::TearDown();
    }

    std::string write(const std::string& name, const WavRecipe& recipe) {
        std::string path = (folder / name).string();
        auto bytes = makeWav(recipe);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A second of a steady level 100 steps above the 8-bit silence of 128.
    int loadSteady(const std::string& name = "steady.wav") {
        WavRecipe s;
        s.samples.assign(8000, 228);
        return loadWav(write(name, s).c_str(), 8000, SOUND_CTRL_DEFAULT);
    }
    std::vector<int16_t> mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames));
        mixSoundFrames(out.data(), frames, RATE);
        return out;
    }
    static bool silent(const std::vector<int16_t>& v) {
        return std::all_of(v.begin(), v.end(), [](int16_t s) { return s == 0; });
    }
};

TEST_F(SoundTest, InitLogsAndClearsTheTable) {
    ASSERT_EQ(initSound(), 1);
    EXPECT_EQ(soundEnabled, 1);
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Initializing DirectSound...");
    EXPECT_EQ(lines.back(), "DirectSound initialized successfully.");
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
        ASSERT_EQ(soundTable[i].slotId, i);
        ASSERT_EQ(soundTable[i].state, 0);
        ASSERT_EQ(soundTable[i].buffer, nullptr);
    }
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilent) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(initSound(), 0);
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(soundEnabled, 0);
    EXPECT_EQ(logLines().back(), "Error creating DirectSound object.");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(loadSteady(), -1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(playSound(0, 0), 1);
    EXPECT_EQ(setSoundVolume(0, 50), 0);
}

TEST_F(SoundTest, AVoiceSoundsOnceForItsLengthAtItsFrequency) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(soundTable[slot].state, 1);
    EXPECT_EQ(soundTable[slot].dataSize, 8000);
    EXPECT_EQ(soundTable[slot].sampleRate, 8000);
    EXPECT_EQ(soundStatus(slot), 0);

    // 8000 samples at 8000 Hz last one second: 22050 output frames.
    ASSERT_EQ(playSound(slot, 0), 1);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING);
    auto first = mix(RATE - 1);
    EXPECT_EQ(first.front(), 25600);
    EXPECT_EQ(first.back(), 25600);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING);
    mix(1);
    EXPECT_EQ(soundStatus(slot), 0);
    EXPECT_TRUE(silent(mix(100)));

    // Twice the frequency, half the time; once finished it plays again from the start.
    ASSERT_EQ(setSoundFrequency(slot, 16000), 1);
    ASSERT_EQ(playSound(slot, 0), 1);
    mix(RATE / 2 - 1);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING);
    mix(1);
    EXPECT_EQ(soundStatus(slot), 0);
    EXPECT_EQ(setSoundFrequency(slot, 50), 0);
}

TEST_F(SoundTest, APlayingSoundIsNotRestarted) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    ASSERT_EQ(playSound(slot, 0), 1);
    mix(RATE / 2);
    // Asked again every frame, as the game does with continuous sounds.
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(playSound(slot, 0), 1);
        mix(RATE / 20 + 1);
    }
    EXPECT_EQ(soundStatus(slot), 0) << "the request restarted the sound";
}

TEST_F(SoundTest, StopSilencesAndRewinds) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    playSound(slot, 0);
    mix(RATE / 2);
    EXPECT_EQ(stopSound(slot), 1);
    EXPECT_EQ(soundStatus(slot), 0);
    EXPECT_TRUE(silent(mix(100)));
    playSound(slot, 0);
    mix(RATE - 1);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING) << "stop did not rewind";
    playSound(slot, 0);
    EXPECT_EQ(stopAllSounds(), 1);
    EXPECT_EQ(soundStatus(slot), 0);
}

TEST_F(SoundTest, PlayingNothingDoesNothing) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    EXPECT_EQ(playSound(-1, 0), 1);
    EXPECT_EQ(playSound(slot + 1, 0), 1);
    EXPECT_EQ(playSound(SOUND_SLOT_COUNT, 0), 1);
    EXPECT_EQ(soundStatus(-1), -1);
    EXPECT_EQ(soundStatus(slot + 1), -1);
    EXPECT_TRUE(silent(mix(100)));
    soundEnabled = 0;
    EXPECT_EQ(playSound(slot, 0), 1);
    EXPECT_EQ(soundStatus(slot), 0);
    EXPECT_TRUE(silent(mix(100)));
}

TEST_F(SoundTest, VolumeIsAnAttenuationOfThirtyHundredthsOfADecibelAStep) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    const struct {
        int volume;
        double decibels;
    } levels[] = {{100, 0.0}, {50, -15.0}, {0, -30.0}, {85, -4.5}};
    for (const auto& level : levels) {
        ASSERT_EQ(setSoundVolume(slot, level.volume), 1);
        stopSound(slot);
        playSound(slot, 0);
        const double out = mix(10)[5];
        ASSERT_GT(out, 0.0) << "volume " << level.volume << " is silence";
        EXPECT_NEAR(20.0 * std::log10(out / 25600.0), level.decibels, 0.01)
            << "volume " << level.volume;
    }
    EXPECT_EQ(setSoundVolume(slot, 101), 0);
    EXPECT_EQ(setSoundVolume(slot + 1, 50), 0);
}

TEST_F(SoundTest, TheMasterVolumeScalesEveryVoiceAndMuteSilencesThem) {
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady();
    playSound(slot, 0);
    setMasterVolume(50); // a quarter of the level: loudness by the square of the slider
    EXPECT_NEAR(mix(4)[2], 25600 * 0.25, 1.0);
    setSoundMuted(true);
    EXPECT_TRUE(silent(mix(4)));
    setSoundMuted(false);
    setMasterVolume(250); // brought in to 100
    EXPECT_EQ(masterVolume(), 100);
    EXPECT_NEAR(mix(4)[2], 25600, 1.0);
    EXPECT_EQ(soundStatus(slot), 1); // muted, the voice played on
}

TEST_F(SoundTest, VoicesMixTogether) {
    ASSERT_EQ(initSound(), 1);
    const int a = loadSteady("a.wav");
    const int b = loadSteady("b.wav");
    setSoundVolume(b, 50);
    playSound(a, 0);
    playSound(b, 0);
    EXPECT_NEAR(mix(4)[2], 25600 + 25600 * std::pow(10.0, -0.75), 1.0);
}

TEST_F(SoundTest, SixteenBitStereoBytesPlayAsEightBitMono) {
    ASSERT_EQ(initSound(), 1);
    WavRecipe s;
    s.channels = 2;
    s.bits = 16;
    s.rate = 44100;
    s.samples.assign(4000, 28); // read as 8-bit: 100 steps below silence
    const int slot = loadWav(write("stereo.wav", s).c_str(), 8000, SOUND_CTRL_DEFAULT);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(soundTable[slot].sampleRate, 44100);
    EXPECT_EQ(soundTable[slot].dataSize, 4000);
    playSound(slot, 0);
    EXPECT_EQ(mix(10)[5], -25600);
    // 4000 bytes at 8000 Hz: half a second.
    mix(RATE / 2 - 11);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING);
    mix(1);
    EXPECT_EQ(soundStatus(slot), 0);
}

TEST_F(SoundTest, TheThousandAndFirstLoadFails) {
    ASSERT_EQ(initSound(), 1);
    WavRecipe tiny;
    tiny.samples.assign(4, 128);
    const std::string path = write("tiny.wav", tiny);
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
        ASSERT_EQ(loadWav(path.c_str(), 8000, SOUND_CTRL_DEFAULT), i);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(loadWav(path.c_str(), 8000, SOUND_CTRL_DEFAULT), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "error");
    EXPECT_EQ(shown[0].text, "Unable to load sound file: " + path);
    EXPECT_EQ(releaseSound(), 1);
    EXPECT_EQ(soundStatus(0), -1);
}

} // namespace

namespace {
// With the device playing on its own (not held), a test or a replay on the fixed-step clock
// runs as fast as it can: a voice must sound for its length in the clock's time, or a caller
// waiting for a clip would draw its numbers at other frames on every run.
TEST_F(SoundTest, OnTheFixedClockAVoiceSoundsForItsLengthInTheClocksTime) {
    holdSoundOutput(false);
    ASSERT_EQ(initSound(), 1);
    const int slot = loadSteady(); // one second at 8000 samples a second
    ASSERT_GE(slot, 0);
    playSound(slot, 0);
    for (int frame = 0; frame < 59; ++frame) {
        clockFrameDone();
    }
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING); // 983 ms
    playSound(slot, 0);                                 // still sounding: not started again
    clockSleep(16);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING); // 999 ms
    clockSleep(1);
    EXPECT_EQ(soundStatus(slot), 0);
    playSound(slot, 0);
    EXPECT_EQ(soundStatus(slot), SOUND_STATUS_PLAYING);
    stopSound(slot);
    EXPECT_EQ(soundStatus(slot), 0);
}
} // namespace
