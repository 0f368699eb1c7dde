// SPDX-License-Identifier: GPL-3.0-or-later
// Sound slots: every game sound loaded once into a slot of its own and played by number, each
// slot an independent voice mixed by the game's own mixer.
#pragma once

#include <cstdint>

constexpr int SOUND_SLOT_COUNT = 1000;

struct SoundVoice; // the mixer's voice of one slot

struct SoundSlot {
    SoundVoice* buffer; // nullptr when empty
    int32_t state;      // 0 free, 1 loaded
    int32_t sampleRate; // as the file's format chunk says (recorded only)
    int32_t dataSize;   // bytes of the data chunk
    int32_t slotId;
};

// Flags of loadWav; every game sound asks for all three.
constexpr uint32_t SOUND_CTRL_FREQUENCY = 0x20;
constexpr uint32_t SOUND_CTRL_PAN = 0x40;
constexpr uint32_t SOUND_CTRL_VOLUME = 0x80;
constexpr uint32_t SOUND_CTRL_DEFAULT = SOUND_CTRL_FREQUENCY | SOUND_CTRL_PAN | SOUND_CTRL_VOLUME;

// Status bits of soundStatus.
constexpr int32_t SOUND_STATUS_PLAYING = 1;
constexpr int32_t SOUND_STATUS_LOOPING = 4;

// Live for the whole run.
extern SoundSlot soundTable[SOUND_SLOT_COUNT];
extern int32_t soundEnabled; // 0 when there is no audio device: the game runs silent

int initSound();
int loadWav(const char* path, int frequency, uint32_t controlFlags); // slot, or -1
int playSound(int slot, uint32_t flags);
int stopSound(int slot);
int stopAllSounds();
int setSoundVolume(int slot, int volume); // 0..100: (100 - v) * 30 hundredths of a dB down
int setSoundFrequency(int slot, int hertz);
// -1 no voice, 0 stopped, 1 playing. On the fixed-step clock (tests, sessions) a voice sounds
// for its length in the clock's time, whatever the device has played of it.
int32_t soundStatus(int slot);
int releaseSound();

// The player's master volume, 0..100 (out of range is brought in), and mute: every voice is
// heard through them. Set from options.txt at start and by the Settings screen and M.
void setMasterVolume(int percent);
int masterVolume();
void setSoundMuted(bool muted);
bool soundMuted();
// Holds the device silent while the game is paused, every voice kept where it was.
void pauseSoundOutput(bool paused);

// ---- The mixer without a person listening (tests, tools) ----

// Mixes `frames` mono 16-bit samples at `rate` of every playing voice into `out` and moves the
// voices on, as the device's callback does.
void mixSoundFrames(int16_t* out, int frames, int rate);
// While held, the device does not mix, so voices move only through mixSoundFrames. Can be set
// before initSound.
void holdSoundOutput(bool hold);
// Releases every voice and the device and puts soundEnabled back to 1, for test fixtures.
void resetSound();
