// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of RGB565 images (screenshots): 8-bit RGB, one deflated IDAT, written whole or not
// at all.
#include "platform/display_internal.h"

#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {
// PNG holds its integers with the most significant byte first, so the shifts set that order
// whatever the machine's own is: 0x01020304 goes out as 01 02 03 04.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, but the CRC covers the type and the data, so `start` is
// taken after the length is written and size + 4 bytes are summed. IEND comes with null data and
// size 0, and its CRC is that of the type alone.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<uint32_t>(crc));
}

// Widens a five- or six-bit channel to eight bits so that full intensity stays 255.
uint8_t widen5(unsigned v) {
    // The top bits are repeated in the low places: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132.
    return static_cast<uint8_t>(v << 3 | v >> 2);
}
uint8_t widen6(unsigned v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}
} // namespace

int writePng565(const char* path, const uint16_t* pixels, int width, int height, int pitchBytes) {
    if (!path || !pixels || width <= 0 || height <= 0) {
        return 0;
    }
    // Every row starts with a byte naming its filter, hence the 1: a width of 2 takes 7 bytes.
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes, not pixels, and may exceed the row's own length, so the step is
        // made on a byte pointer.
        const auto* src = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes);
        uint8_t* dst = raw.data() + static_cast<size_t>(y) * rowBytes;
        *dst++ = 0; // no filter
        for (int x = 0; x < width; ++x) {
            // Red is the top five bits, green the middle six, blue the low five: 0xF800 comes out
            // as 255, 0, 0.
            const uint16_t v = src[x];
            *dst++ = widen5(v >> 11);
            *dst++ = widen6((v >> 5) & 0x3F);
            *dst++ = widen5(v & 0x1F);
        }
    }
    // The bound is the worst case, so the buffer cannot be too small. compress2 then replaces
    // packedSize with the true length, which is why IDAT takes packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        return 0;
    }

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit, RGB, deflate, no filter, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    putChunk(file, "IDAT", packed.data(), packedSize);
    putChunk(file, "IEND", nullptr, 0);

    // The temporary file sits beside the final one, so the rename stays within one folder and an
    // older picture at `path` survives until the new one is complete.
    const std::string temporary = std::string(path) + ".tmp";
    // Never through a link planted in the temporary file's place.
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) {
            ::close(fd);
        }
        return 0;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The last buffered bytes may reach the disk only here, so a full disk can show up in fclose
    // alone. It runs even after a short write, so that the file is closed before it is removed.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ec);
        return 0;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return 0;
    }
    return 1;
}
