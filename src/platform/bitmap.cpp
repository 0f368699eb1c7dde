// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files read into BitmapFile records: header checks, 24-bit to RGB565 conversion, row order.
// Anything that does not add up is refused, so a damaged image never reads past its data.
#include "platform/display.h"
#include "platform/read_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Lives for the whole run; holds pixels only between a load and the matching free.
BitmapFile sharedBitmap = {};

namespace {
constexpr size_t FILE_HEADER_BYTES = 14;
constexpr size_t INFO_HEADER_BYTES = 40;
constexpr size_t PALETTE_BYTES = 256 * 4;
constexpr int32_t MAX_SIDE = 4096;
// Larger than any image of MAX_SIDE squared at 24 bits plus its headers; anything bigger is not
// one of ours.
constexpr long MAX_FILE_BYTES = 80L * 1024 * 1024;

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Five bits per colour; green keeps the upper five bits of its six-bit field, so anything
// darker than 8 in all three channels lands on 0, the transparent colour.
uint16_t pixel565(uint8_t blue, uint8_t green, uint8_t red) {
    return static_cast<uint16_t>((blue >> 3) | (green >> 3) << 6 | (red >> 3) << 11);
}
} // namespace

int32_t bitmapWidth(const BitmapFile& bitmap) {
    return static_cast<int32_t>(read32(bitmap.infoHeader + 4));
}

int32_t bitmapHeight(const BitmapFile& bitmap) {
    return static_cast<int32_t>(read32(bitmap.infoHeader + 8));
}

int32_t bitmapBitCount(const BitmapFile& bitmap) {
    return read16(bitmap.infoHeader + 14);
}

int loadBitmapMemory(BitmapFile* bitmap, const uint8_t* data, size_t size) {
    if (!bitmap || !data || size < FILE_HEADER_BYTES + INFO_HEADER_BYTES) {
        return 0;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        return 0;
    }
    const uint8_t* info = data + FILE_HEADER_BYTES;
    const int32_t width = static_cast<int32_t>(read32(info + 4));
    const int32_t height = static_cast<int32_t>(read32(info + 8));
    const int bitCount = read16(info + 14);
    const uint32_t compression = read32(info + 16);
    uint32_t imageBytes = read32(info + 20);
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        return 0;
    }
    if ((bitCount != 8 && bitCount != 16 && bitCount != 24) || compression != 0) {
        return 0;
    }
    size_t headerBytes = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
    if (bitCount == 8) {
        headerBytes += PALETTE_BYTES;
        if (size < headerBytes) {
            return 0;
        }
    }

    // File rows are padded to four bytes; the buffer we hand out is packed.
    const size_t bytesPerPixel = static_cast<size_t>(bitCount / 8);
    const size_t fileRowBytes = bytesPerPixel * static_cast<size_t>(width);
    const size_t fileStride = (fileRowBytes + 3) & ~static_cast<size_t>(3);
    const size_t rows = static_cast<size_t>(height);
    if (imageBytes == 0) {
        imageBytes = static_cast<uint32_t>(fileStride * rows);
    }
    if (imageBytes > size - headerBytes) {
        return 0;
    }
    // The last row needs no padding after it; anything shorter than that cannot hold the image.
    if (imageBytes < fileStride * (rows - 1) + fileRowBytes) {
        return 0;
    }

    const size_t outBytesPerPixel = bitCount == 8 ? 1 : 2;
    const size_t outRowBytes = outBytesPerPixel * static_cast<size_t>(width);
    const size_t outBytes = outRowBytes * rows;
    auto* out = static_cast<uint8_t*>(std::malloc(outBytes));
    if (!out) {
        return 0;
    }

    // The pixel array is the last imageBytes of the file, bottom row first.
    const uint8_t* source = data + (size - imageBytes);
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* in = source + row * fileStride;
        uint8_t* dest = out + row * outRowBytes;
        if (bitCount == 24) {
            for (int32_t x = 0; x < width; ++x) {
                write16(dest + 2 * static_cast<size_t>(x), pixel565(in[0], in[1], in[2]));
                in += 3;
            }
        } else {
            std::memcpy(dest, in, outRowBytes);
        }
    }
    if (!flipBitmapRows(out, static_cast<int>(outRowBytes), height)) {
        std::free(out);
        return 0;
    }

    std::memcpy(bitmap->fileHeader, data, FILE_HEADER_BYTES);
    std::memcpy(bitmap->infoHeader, info, INFO_HEADER_BYTES);
    std::memset(bitmap->palette, 0, sizeof bitmap->palette);
    if (bitCount == 8) {
        // Stored blue-green-red; kept red-green-blue with the flag byte the loader always set.
        const uint8_t* entry = data + FILE_HEADER_BYTES + INFO_HEADER_BYTES;
        for (size_t i = 0; i < 256; ++i, entry += 4) {
            bitmap->palette[i * 4 + 0] = entry[2];
            bitmap->palette[i * 4 + 1] = entry[1];
            bitmap->palette[i * 4 + 2] = entry[0];
            bitmap->palette[i * 4 + 3] = 4;
        }
    }
    if (bitCount == 24) {
        write16(bitmap->infoHeader + 14, 16);
    }
    std::free(bitmap->pixels);
    bitmap->pixels = out;
    bitmap->pixelBytes = static_cast<uint32_t>(outBytes);
    return 1;
}

int loadBitmapFile(BitmapFile* bitmap, const char* path) {
    if (!bitmap || !path) {
        return 0;
    }
    // A pipe or a device in a picture's place neither blocks nor runs on.
    std::string data;
    if (!readWholeFile(path, MAX_FILE_BYTES, data)) {
        return 0;
    }
    return loadBitmapMemory(bitmap, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

int freeBitmapFile(BitmapFile* bitmap) {
    if (bitmap) {
        std::free(bitmap->pixels);
        bitmap->pixels = nullptr;
        bitmap->pixelBytes = 0;
    }
    return 1;
}

int flipBitmapRows(uint8_t* buffer, int rowBytes, int rowCount) {
    if (!buffer || rowBytes <= 0 || rowCount <= 1) {
        return buffer ? 1 : 0;
    }
    auto* scratch = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rowBytes)));
    if (!scratch) {
        return 0;
    }
    const size_t stride = static_cast<size_t>(rowBytes);
    for (int top = 0, bottom = rowCount - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = buffer + static_cast<size_t>(top) * stride;
        uint8_t* b = buffer + static_cast<size_t>(bottom) * stride;
        std::memcpy(scratch, a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, scratch, stride);
    }
    std::free(scratch);
    return 1;
}
