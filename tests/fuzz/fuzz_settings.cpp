// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the settings reader: any stored bytes decode into the block without
// reading or writing past it, and after the repair the block is one the game can run with
// (the repair finds nothing more to do the second time).
#include "data/settings_file.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string stored(reinterpret_cast<const char*>(data), size);
    // What start-up leaves in the block before a file is read.
    SettingsBlock block{};
    block.postTimeLength = 1;
    block.racesPerDay = 10;
    block.announcerOn = 1;
    block.treesOn = 1;
    if (decodeSettings(stored, block) > sizeof block) {
        __builtin_trap();
    }
    repairSettings(block);
    if (repairSettings(block) != 0) {
        __builtin_trap();
    }
    if (block.year < 2002 || block.raceNumber < 1 || block.raceNumber > 10 ||
        block.daysUntilStakes < 0 || block.daysUntilStakes > 10 || block.stakesRound < 0 ||
        block.stakesRound > 4 || !std::isfinite(block.postSeconds)) {
        __builtin_trap();
    }
    for (const HighScore& h : block.highScores) {
        if (std::memchr(h.name, 0, sizeof h.name) == nullptr || h.money < 0) {
            __builtin_trap();
        }
    }
    // A repaired block saved and read back is the same block.
    SettingsBlock back{};
    if (decodeSettings(encodeSettings(block), back) != sizeof back ||
        std::memcmp(&back, &block, sizeof back) != 0) {
        __builtin_trap();
    }
    return 0;
}
