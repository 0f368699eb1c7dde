// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the WAV reader: any bytes at all must be refused or read inside the buffer.
#include "platform/wav.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so the sanitizer sees a read one byte past it.
    std::vector<uint8_t> exact(data, data + size);
    WavFormat format;
    if (parseWav(exact.data(), exact.size(), &format)) {
        if (format.dataSize == 0 || format.dataOffset + format.dataSize > size) {
            std::abort();
        }
        // Touch every sample, as loading the voice does.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < format.dataSize; ++i) {
            sum = static_cast<uint8_t>(sum + exact[format.dataOffset + i]);
        }
    }
    return 0;
}
