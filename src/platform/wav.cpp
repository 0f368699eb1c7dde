// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a WAV file held in memory: the RIFF walk that finds its format and its sound data.
#include "platform/wav.h"

#include <cstring>

namespace {
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Chunk {
    size_t body; // offset of the chunk's first byte after its header
    uint32_t size;
};

// Looks for the sub-chunk `id` from `offset` on, stopping at `end`. Every chunk passed on the
// way must lie inside `end` in full: a size that runs past it means the file is damaged, and
// nothing behind it can be trusted. A missing pad byte after the last chunk is forgiven.
bool findChunk(const uint8_t* data, size_t offset, size_t end, const char* id, Chunk* found) {
    while (end - offset >= 8) {
        uint32_t size = le32(data + offset + 4);
        size_t body = offset + 8;
        if (size > end - body) {
            return false;
        }
        if (std::memcmp(data + offset, id, 4) == 0) {
            *found = {body, size};
            return true;
        }
        size_t next = static_cast<size_t>(size) + (size & 1u);
        if (next >= end - body) {
            return false;
        }
        offset = body + next;
    }
    return false;
}
} // namespace

bool parseWav(const uint8_t* data, size_t size, WavFormat* format) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    uint32_t riffSize = le32(data + 4);
    if (riffSize < 4 || riffSize > size - 8) {
        return false;
    }
    const size_t end = 8 + static_cast<size_t>(riffSize);

    Chunk fmt;
    if (!findChunk(data, 12, end, "fmt ", &fmt) || fmt.size < 16) {
        return false;
    }
    const uint8_t* f = data + fmt.body;
    WavFormat out{};
    out.formatTag = le16(f);
    out.channels = le16(f + 2);
    out.samplesPerSec = le32(f + 4);
    out.avgBytesPerSec = le32(f + 8);
    out.blockAlign = le16(f + 12);
    out.bitsPerSample = le16(f + 14);
    // Writers of plain PCM often stop the chunk after bitsPerSample; that is the same format
    // with no extra bytes.
    out.extraSize = fmt.size >= 18 ? le16(f + 16) : 0;
    if (out.formatTag != 1) {
        return false;
    }

    size_t afterFmt = fmt.body + fmt.size + (fmt.size & 1u);
    if (afterFmt > end) {
        return false; // the format chunk was the last; there is no data
    }
    Chunk dataChunk;
    if (!findChunk(data, afterFmt, end, "data", &dataChunk) || dataChunk.size == 0) {
        return false;
    }
    out.dataOffset = dataChunk.body;
    out.dataSize = dataChunk.size;
    *format = out;
    return true;
}
