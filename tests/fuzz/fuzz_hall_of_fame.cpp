// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the hall-of-fame reader: any bytes are refused with a reason or give a
// hall within the records' limits that saves to a file reading back to the same hall.
#include "data/hall_of_fame.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <string>

namespace {
HallOfFame parsed;
HallOfFame back;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (!parseHallFile(bytes, parsed, problem)) {
        if (problem.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (parsed.championCount < 0 || parsed.championCount > HallChampionsKept ||
        parsed.dayCount < 0 || parsed.dayCount > HallBestDaysKept || parsed.ownerCount < 0 ||
        parsed.ownerCount > HallOwnersKept) {
        __builtin_trap();
    }
    for (int i = 0; i < parsed.ownerCount; ++i) {
        if (std::memchr(parsed.owners[i].name, 0, HallNameSize) == nullptr) {
            __builtin_trap();
        }
    }
    const std::string saved = formatHallFile(parsed);
    if (!parseHallFile(saved, back, problem) || formatHallFile(back) != saved ||
        std::memcmp(&back, &parsed, sizeof back) != 0) {
        __builtin_trap();
    }
    return 0;
}
