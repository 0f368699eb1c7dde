// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the options reader: any bytes are refused or give a mode whose own file
// reads back to the same mode.
#include "data/options_file.h"
#include "fuzz/fuzz_support.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    OddsMode mode = OddsMode::Classic;
    if (!parseOptions(bytes, mode)) {
        return 0;
    }
    OddsMode back = mode == OddsMode::Classic ? OddsMode::HonestBook : OddsMode::Classic;
    if (!parseOptions(optionsText(mode), back) || back != mode) {
        __builtin_trap();
    }
    return 0;
}
