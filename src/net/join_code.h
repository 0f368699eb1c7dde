// SPDX-License-Identifier: GPL-3.0-or-later
// The join code of an online race day and the guard that keeps strangers from guessing it: a
// code drawn afresh for each hosted game, and a count of wrong codes by address.
#pragma once

#include <cstdint>
#include <string>

constexpr int JoinCodeLength = 6;

// Codes are read aloud and typed on another PC: capitals and digits without the ones that are
// mistaken for each other (I and 1, O and 0). 32 symbols, six of them: about a billion codes.
inline constexpr char JoinCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int JoinCodeSymbols = 32;

bool isJoinCodeChar(char c);

// A fresh code from the system's random source (getrandom), never from the game's seeded
// generator, whose next numbers anyone who saw a few could tell. False, with the reason, when
// the system gives no random bytes; the host then offers no game rather than a guessable one.
// Called once as a game is hosted.
bool drawJoinCode(std::string& code, std::string& problem);

// What a player typed, as a code: spaces and dashes dropped, small letters made capitals. False
// when what is left is not six symbols of the alphabet.
bool normaliseJoinCode(const std::string& typed, std::string& code);

// The two codes are the same, compared in a time that does not depend on where they differ.
bool sameJoinCode(const char* a, const char* b);

// Milliseconds of a clock that only moves forward. The guard asks it; tests give their own.
using MillisClock = int64_t (*)();
int64_t steadyMillis();

// Wrong codes by address: at most JoinTriesPerMinute in any minute from one address. An
// address over the limit is refused any code, right or wrong, until its oldest wrong code is a
// minute old, so guessing cannot go on behind a lucky hit. The table is small and fixed: when
// it is full, the address whose last wrong code is oldest makes room.
constexpr int JoinTriesPerMinute = 5;
constexpr int64_t JoinTryWindowMs = 60000;
constexpr int JoinGuardAddresses = 64;

struct JoinGuard {
    struct Entry {
        uint32_t address;
        int32_t count;                  // wrong codes held in `at`, oldest first
        int64_t at[JoinTriesPerMinute]; // when each was given
    };
    Entry entries[JoinGuardAddresses] = {};
    int32_t used = 0;
    MillisClock clock = steadyMillis;
};

enum class JoinCheck {
    Seat,         // the code is right: the handshake may go on
    WrongCode,    // the code is wrong; counted against the address
    TooManyTries, // the address gave JoinTriesPerMinute wrong codes within the minute
};

// Checks the code `given` (six characters, not NUL-terminated) from `address` against the
// game's `code`. Called by the host for every Hello before a seat is looked for.
JoinCheck checkJoinCode(JoinGuard& guard, uint32_t address, const char* given,
                        const std::string& code);
