// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the BMP loader: any bytes at all must be refused or loaded without a
// read or write outside them, and a loaded image must be safe to cut frames from.
#include "platform/display.h"
#include "platform/paths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Cutting frames writes to the debug log; a folder that does not exist drops those lines.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setGameFolder("/nonexistent/stridemark-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    auto* exact = new uint8_t[size ? size : 1];
    if (size) {
        std::memcpy(exact, data, size);
    }
    BitmapFile bitmap = {};
    if (loadBitmapMemory(&bitmap, exact, size)) {
        const int bits = bitmapBitCount(bitmap);
        const int64_t bytesPerPixel = bits == 8 ? 1 : 2;
        const int64_t expected =
            int64_t{bitmapWidth(bitmap)} * bitmapHeight(bitmap) * bytesPerPixel;
        if (bitmap.pixelBytes != expected || (bits != 8 && bits != 16)) {
            __builtin_trap();
        }
        // Touch every pixel: the buffer must be as large as it claims.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < bitmap.pixelBytes; ++i) {
            sum = static_cast<uint8_t>(sum + bitmap.pixels[i]);
        }
        // Cut a frame from a spot chosen by the input, partly outside the image.
        Sprite sprite = {};
        createSprite(&sprite, 7, 5, 1, 1);
        const int left = size > 1 ? static_cast<int8_t>(data[size - 1]) : 0;
        const int top = size > 2 ? static_cast<int8_t>(data[size - 2]) : 0;
        loadSpriteFrame(&sprite, 0, &bitmap, left, top);
        destroySprite(&sprite);
        freeBitmapFile(&bitmap);
    }
    delete[] exact;
    return 0;
}
