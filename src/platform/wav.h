// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a WAV file held in memory: the RIFF walk that finds its format and its sound data.
// Pure and bounds-checked, so any bytes at all can be handed to it.
#pragma once

#include <cstddef>
#include <cstdint>

struct WavFormat {
    uint16_t formatTag; // 1 for PCM, the only kind the game plays
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize; // 0 when the format chunk stops after bitsPerSample (16 bytes)
    size_t dataOffset;  // where the "data" chunk's bytes start in the buffer
    uint32_t dataSize;  // how many there are; never reaches past the buffer
};

// Fills `format` and returns true when the buffer is a RIFF "WAVE" file with a PCM "fmt "
// chunk and a non-empty "data" chunk after it, every chunk on the way lying inside the file
// and inside the RIFF chunk. Channels and bit depth are not checked: the game plays the bytes
// as 8-bit mono whatever the format chunk says.
bool parseWav(const uint8_t* data, size_t size, WavFormat* format);
