// SPDX-License-Identifier: GPL-3.0-or-later
// The join code of an online race day and the guard that counts wrong codes by address.
#include "net/join_code.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/random.h>

static_assert(sizeof JoinCodeAlphabet - 1 == JoinCodeSymbols);
// Each random byte maps onto the alphabet evenly only while 256 is a multiple of its size.
static_assert(256 % JoinCodeSymbols == 0);

bool isJoinCodeChar(char c) {
    return c != '\0' && std::memchr(JoinCodeAlphabet, c, JoinCodeSymbols) != nullptr;
}

bool drawJoinCode(std::string& code, std::string& problem) {
    unsigned char bytes[JoinCodeLength];
    std::size_t got = 0;
    // getrandom returns short only when a signal interrupts it; a handful of tries is plenty.
    for (int tries = 0; got < sizeof bytes && tries < 8; ++tries) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            problem = std::string("No random numbers from the system: ") + std::strerror(errno);
            return false;
        }
    }
    if (got < sizeof bytes) {
        problem = "No random numbers from the system.";
        return false;
    }
    code.clear();
    for (unsigned char b : bytes) {
        code += JoinCodeAlphabet[b % JoinCodeSymbols];
    }
    return true;
}

bool normaliseJoinCode(const std::string& typed, std::string& code) {
    code.clear();
    for (char c : typed) {
        if (c == ' ' || c == '-') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (!isJoinCodeChar(c) || code.size() == JoinCodeLength) {
            code.clear();
            return false;
        }
        code += c;
    }
    if (code.size() != JoinCodeLength) {
        code.clear();
        return false;
    }
    return true;
}

bool sameJoinCode(const char* a, const char* b) {
    unsigned difference = 0;
    for (int i = 0; i < JoinCodeLength; ++i) {
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

int64_t steadyMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// Forgets the address's wrong codes that are a minute old or more.
void expire(JoinGuard::Entry& e, int64_t now) {
    int32_t keep = 0;
    for (int32_t i = 0; i < e.count; ++i) {
        if (now - e.at[i] < JoinTryWindowMs) {
            e.at[keep++] = e.at[i];
        }
    }
    e.count = keep;
}

JoinGuard::Entry* find(JoinGuard& guard, uint32_t address) {
    for (int32_t i = 0; i < guard.used; ++i) {
        if (guard.entries[i].address == address) {
            return &guard.entries[i];
        }
    }
    return nullptr;
}

// A place for an address not yet in the table: a free one, else the address whose latest
// wrong code is the oldest among those not shut out, so a stranger cannot buy a blocked
// address its freedom by trying from many others (only a table of blocked addresses gives one
// up, its oldest).
JoinGuard::Entry& makeRoom(JoinGuard& guard, uint32_t address, int64_t now) {
    JoinGuard::Entry* chosen = nullptr;
    if (guard.used < JoinGuardAddresses) {
        chosen = &guard.entries[guard.used++];
    } else {
        bool chosenBlocked = true;
        int64_t oldest = 0;
        for (JoinGuard::Entry& e : guard.entries) {
            expire(e, now);
            const bool blocked = e.count >= JoinTriesPerMinute;
            const int64_t latest = e.count ? e.at[e.count - 1] : INT64_MIN;
            if (!chosen || (chosenBlocked && !blocked) ||
                (blocked == chosenBlocked && latest < oldest)) {
                chosen = &e;
                chosenBlocked = blocked;
                oldest = latest;
            }
        }
    }
    *chosen = JoinGuard::Entry{};
    chosen->address = address;
    return *chosen;
}

} // namespace

JoinCheck checkJoinCode(JoinGuard& guard, uint32_t address, const char* given,
                        const std::string& code) {
    const int64_t now = guard.clock();
    JoinGuard::Entry* entry = find(guard, address);
    if (entry) {
        expire(*entry, now);
        if (entry->count >= JoinTriesPerMinute) {
            return JoinCheck::TooManyTries;
        }
    }
    if (code.size() == JoinCodeLength && sameJoinCode(given, code.data())) {
        return JoinCheck::Seat;
    }
    if (!entry) {
        entry = &makeRoom(guard, address, now);
    }
    entry->at[entry->count++] = now;
    return JoinCheck::WrongCode;
}
