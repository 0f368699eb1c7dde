// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the race-history reader: any bytes are refused with a reason or give
// histories within the records' limits that save to a file reading back to the same histories.
#include "data/race_history.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <string>

namespace {
HorseHistory parsed[HorseNumberLimit + 1];
HorseHistory back[HorseNumberLimit + 1];
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (!parseHistoryFile(bytes, parsed, problem)) {
        if (problem.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    for (int n = 0; n <= HorseNumberLimit; ++n) {
        const HorseHistory& h = parsed[n];
        if (h.count < 0 || h.count > HistoryRuns || ((n == 0 || n > HorsePoolSize) && h.count)) {
            __builtin_trap();
        }
        for (int i = 0; i < h.count; ++i) {
            const RunLine& r = h.runs[i];
            if (std::memchr(r.odds, 0, sizeof r.odds) == nullptr || r.place < 1 ||
                r.place > RUNNER_COUNT || r.saddle < 1 || r.saddle > RUNNER_COUNT) {
                __builtin_trap();
            }
        }
    }
    const std::string saved = formatHistoryFile(parsed);
    if (!parseHistoryFile(saved, back, problem) || formatHistoryFile(back) != saved ||
        std::memcmp(back, parsed, sizeof back) != 0) {
        __builtin_trap();
    }
    return 0;
}
