// SPDX-License-Identifier: GPL-3.0-or-later
// Sound slots and the game's own mixer: every loaded slot is a one-shot voice of 8-bit unsigned
// mono data at its own rate and volume, mixed in the audio device's callback.
#include "platform/sound.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/wav.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct SoundVoice {
    std::vector<uint8_t> samples;
    int32_t frequency = 11025; // playback rate in samples per second
    float gain = 1.0f;         // linear, from the volume's attenuation
    uint64_t phase = 0;        // source samples x phaseRate; 0 when rewound
    uint64_t phaseRate = 0;    // the output rate the phase is counted in
    bool playing = false;
    bool looping = false;
    // On the fixed-step clock: when the voice was last started and when, in the clock's time,
    // it ends (see soundStatus).
    bool clockPlaying = false;
    uint32_t clockEnd = 0;
};

SoundSlot soundTable[SOUND_SLOT_COUNT];
int32_t soundEnabled = 1;

namespace {
// The device lives from the first initSound to releaseSound; the callback reads the table.
SDL_AudioDeviceID device = 0;
int outputRate = 22050;
bool tableCleared = false;
bool outputHeld = false;
bool outputPaused = false;
// The player's master volume and mute, read by the audio thread on every block.
std::atomic<float> masterGain{1.0f};
int masterPercent = 100;
bool muted = false;

void updateMasterGain() {
    // Loudness follows the square of the slider, so its middle sounds like the middle.
    const float level = static_cast<float>(masterPercent) / 100.0f;
    masterGain.store(muted ? 0.0f : level * level);
}

void applyDevicePause() {
    if (device) {
        SDL_PauseAudioDevice(device, outputHeld || outputPaused ? 1 : 0);
    }
}

// Voices are created in the fixed format the game always used: 11025 samples per second
// until loadWav sets the rate it was asked for.
constexpr int32_t VOICE_DEFAULT_FREQUENCY = 11025;
constexpr int32_t VOICE_MIN_FREQUENCY = 100;
constexpr int32_t VOICE_MAX_FREQUENCY = 200000;

// The callback runs on the audio thread; every change the game makes to a voice is done under
// the device lock so a voice is never mixed half-changed.
class DeviceLock {
  public:
    DeviceLock() {
        if (device) {
            SDL_LockAudioDevice(device);
        }
    }
    ~DeviceLock() {
        if (device) {
            SDL_UnlockAudioDevice(device);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

SoundVoice* voiceOf(int slot) {
    if (slot < 0 || slot >= SOUND_SLOT_COUNT) {
        return nullptr;
    }
    return soundTable[slot].buffer;
}

// The position is kept in whole steps of the output rate (source samples x rate), so a voice
// lasts exactly its length in samples at its frequency, however the output is cut into blocks.
void mixVoice(SoundVoice& voice, float* mix, int frames, int rate) {
    const uint64_t count = voice.samples.size();
    const uint64_t r = static_cast<uint64_t>(rate);
    if (voice.phaseRate != r) {
        voice.phase = voice.phaseRate ? voice.phase * r / voice.phaseRate : 0;
        voice.phaseRate = r;
    }
    const uint64_t end = count * r;
    const uint8_t* s = voice.samples.data();
    for (int i = 0; i < frames; ++i) {
        if (voice.phase >= end) {
            if (!voice.looping) {
                break;
            }
            voice.phase %= end;
        }
        const uint64_t at = voice.phase / r;
        const float frac = static_cast<float>(voice.phase % r) / static_cast<float>(r);
        const float a = static_cast<float>(s[at]) - 128.0f;
        const uint64_t nextAt = at + 1 < count ? at + 1 : (voice.looping ? 0 : at);
        const float b = static_cast<float>(s[nextAt]) - 128.0f;
        mix[i] += (a + (b - a) * frac) * 256.0f * voice.gain;
        voice.phase += static_cast<uint64_t>(voice.frequency);
    }
    if (!voice.looping && voice.phase >= end) {
        voice.playing = false;
        voice.phase = 0;
    }
}

void mixInto(int16_t* out, int frames, int rate) {
    // Mixed in blocks on the stack: the audio thread never allocates.
    constexpr int BLOCK = 512;
    float mix[BLOCK];
    for (int done = 0; done < frames; done += BLOCK) {
        int n = frames - done < BLOCK ? frames - done : BLOCK;
        std::fill(mix, mix + n, 0.0f);
        for (SoundSlot& slot : soundTable) {
            if (slot.buffer && slot.buffer->playing) {
                mixVoice(*slot.buffer, mix, n, rate);
            }
        }
        const float gain = masterGain.load();
        for (int i = 0; i < n; ++i) {
            float v = std::clamp(mix[i] * gain, -32768.0f, 32767.0f);
            out[done + i] = static_cast<int16_t>(std::lround(v));
        }
    }
}

void SDLCALL audioCallback(void*, Uint8* stream, int length) {
    mixInto(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(sizeof(int16_t)),
            outputRate);
}

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512; // about 23 ms: a click starts with the frame that asked for it
    want.callback = audioCallback;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    outputRate = have.freq;
    SDL_PauseAudioDevice(device, outputHeld || outputPaused ? 1 : 0);
    return true;
}

void freeSlot(int i) {
    delete soundTable[i].buffer;
    soundTable[i] = {};
    soundTable[i].slotId = i;
}

int failLoad(const char* path) {
    char text[1024];
    std::snprintf(text, sizeof text, "Unable to load sound file: %s", path);
    bugLogWrite(text);
    showMessage("error", text);
    return -1;
}

// Tests and replays run on the fixed-step clock, as fast as they can, while the device plays
// in real time: whether a voice still sounds is then a matter of the clock's time, or a caller
// that waits for a clip to end would draw its numbers at other frames on every run and no
// session would replay the same. (With the output held, a test moves the voices itself.)
bool voicesFollowTheClock() {
    return fixedStepClock() && !outputHeld;
}

// The clock's time at which a voice started now ends, at its present frequency.
uint32_t clockEndOf(const SoundVoice& voice) {
    const uint64_t millis =
        (voice.samples.size() * 1000 + static_cast<uint64_t>(voice.frequency) - 1) /
        static_cast<uint64_t>(voice.frequency);
    return clockMillis() + static_cast<uint32_t>(millis);
}

bool sounding(const SoundVoice& voice) {
    if (!voicesFollowTheClock()) {
        return voice.playing;
    }
    return voice.clockPlaying &&
           (voice.looping || static_cast<int32_t>(clockMillis() - voice.clockEnd) < 0);
}

float gainForVolume(int volume) {
    // (100 - v) * 30 hundredths of a decibel down.
    double hundredthsDb = (100 - volume) * 30.0;
    return static_cast<float>(std::pow(10.0, -hundredthsDb / 2000.0));
}
} // namespace

int initSound() {
    bugLogWrite("Initializing DirectSound...");
    soundEnabled = 1;
    if (!tableCleared) {
        tableCleared = true;
        for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
            soundTable[i] = {};
        }
        if (!device && !openDevice()) {
            bugLogWrite("Error creating DirectSound object.");
            soundEnabled = 0;
            return 0;
        }
    }
    {
        DeviceLock lock;
        for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
            freeSlot(i);
        }
    }
    bugLogWrite("DirectSound initialized successfully.");
    return 1;
}

int loadWav(const char* path, int frequency, uint32_t controlFlags) {
    if (!soundEnabled) {
        return -1; // no device: nothing is loaded and nothing will play
    }
    int slot = -1;
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
        if (soundTable[i].state == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        return failLoad(path);
    }

    // A pipe or a device in a sound's place neither blocks nor runs on.
    std::string read;
    if (!readWholeFile(assetPath(path), SoundFileBytesMax, read)) {
        return failLoad(path);
    }
    const std::vector<uint8_t> bytes(read.begin(), read.end());
    WavFormat format;
    if (!parseWav(bytes.data(), bytes.size(), &format)) {
        return failLoad(path);
    }

    auto* voice = new SoundVoice;
    voice->samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(format.dataOffset),
                          bytes.begin() +
                              static_cast<std::ptrdiff_t>(format.dataOffset + format.dataSize));
    voice->frequency = VOICE_DEFAULT_FREQUENCY;
    {
        DeviceLock lock;
        SoundSlot& s = soundTable[slot];
        s.buffer = voice;
        s.state = 1;
        s.sampleRate = static_cast<int32_t>(format.samplesPerSec);
        s.dataSize = static_cast<int32_t>(format.dataSize);
        s.slotId = slot;
    }
    setSoundFrequency(slot, frequency);
    return slot;
}

int playSound(int slot, uint32_t flags) {
    if (!soundEnabled) {
        return 1;
    }
    SoundVoice* voice = voiceOf(slot);
    if (!voice) {
        return 1;
    }
    DeviceLock lock;
    if (sounding(*voice)) {
        return 1; // a sound asked for every frame keeps sounding from where it is
    }
    voice->phase = 0;
    voice->looping = (flags & 1u) != 0;
    voice->playing = true;
    voice->clockPlaying = true;
    voice->clockEnd = clockEndOf(*voice);
    return 1;
}

int stopSound(int slot) {
    if (SoundVoice* voice = voiceOf(slot)) {
        DeviceLock lock;
        voice->playing = false;
        voice->clockPlaying = false;
        voice->phase = 0;
    }
    return 1;
}

int stopAllSounds() {
    for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
        stopSound(i);
    }
    return 1;
}

int setSoundVolume(int slot, int volume) {
    if (!soundEnabled || volume < 0 || volume > 100) {
        return 0;
    }
    SoundVoice* voice = voiceOf(slot);
    if (!voice) {
        return 0;
    }
    DeviceLock lock;
    voice->gain = gainForVolume(volume);
    return 1;
}

int setSoundFrequency(int slot, int hertz) {
    SoundVoice* voice = voiceOf(slot);
    if (!voice || hertz < VOICE_MIN_FREQUENCY || hertz > VOICE_MAX_FREQUENCY) {
        return 0;
    }
    DeviceLock lock;
    voice->frequency = hertz;
    return 1;
}

int32_t soundStatus(int slot) {
    SoundVoice* voice = voiceOf(slot);
    if (!voice) {
        return -1;
    }
    DeviceLock lock;
    if (!sounding(*voice)) {
        return 0;
    }
    return SOUND_STATUS_PLAYING | (voice->looping ? SOUND_STATUS_LOOPING : 0);
}

int releaseSound() {
    stopAllSounds();
    {
        DeviceLock lock;
        for (int i = 0; i < SOUND_SLOT_COUNT; ++i) {
            freeSlot(i);
        }
    }
    if (device) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    tableCleared = false;
    return 1;
}

void mixSoundFrames(int16_t* out, int frames, int rate) {
    if (frames <= 0 || rate <= 0) {
        return;
    }
    DeviceLock lock;
    mixInto(out, frames, rate);
}

void holdSoundOutput(bool hold) {
    outputHeld = hold;
    applyDevicePause();
}

void pauseSoundOutput(bool paused) {
    outputPaused = paused;
    applyDevicePause();
}

void setMasterVolume(int percent) {
    masterPercent = std::clamp(percent, 0, 100);
    updateMasterGain();
}

int masterVolume() {
    return masterPercent;
}

void setSoundMuted(bool mute) {
    muted = mute;
    updateMasterGain();
}

bool soundMuted() {
    return muted;
}

void resetSound() {
    releaseSound();
    soundEnabled = 1;
    outputHeld = false;
    outputPaused = false;
    masterPercent = 100;
    muted = false;
    updateMasterGain();
}
