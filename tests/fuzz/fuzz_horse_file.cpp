// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the horse-file reader: any bytes give a horse whose name fits its field
// and whose counts lie in range, a readable one survives being written and read again, and
// the repaired attributes are safe for the race.
#include "data/horse_file.h"
#include "data/text_file.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    unsigned flaws = 0;
    HorseFile horse = parseHorseFile(bytes, &flaws);
    // At most 23 characters, in the record's 27 bytes.
    if (std::memchr(horse.name, 0, sizeof horse.name) == nullptr || std::strlen(horse.name) > 27 ||
        (!(flaws & HorseNameUnreadable) && characterCount(horse.name) > 23)) {
        __builtin_trap();
    }
    for (int32_t count : {horse.races, horse.wins, horse.places, horse.shows}) {
        if (count < 0 || count > 99999999) {
            __builtin_trap();
        }
    }
    repairHorseAttributes(horse, 1);
    for (float a : {horse.earlyPace, horse.midPace, horse.latePace, horse.stamina}) {
        if (!(a >= 1.0f && a <= 1.0e6f)) {
            __builtin_trap();
        }
    }
    if (!(flaws & HorseNameUnreadable)) {
        // What the game writes back after a race must read as the same horse.
        const float attributes[4] = {horse.earlyPace, horse.midPace, horse.latePace, horse.stamina};
        const int32_t counts[4] = {horse.races, horse.wins, horse.places, horse.shows};
        unsigned again = 0;
        const HorseFile back =
            parseHorseFile(formatHorseFile(horse.name, attributes, counts, false), &again);
        if (again != 0 || std::strcmp(back.name, horse.name) != 0 || back.races != horse.races ||
            back.wins != horse.wins || back.places != horse.places || back.shows != horse.shows) {
            __builtin_trap();
        }
    }
    return 0;
}
