// SPDX-License-Identifier: GPL-3.0-or-later
// The host's seats of an online race day and the handshake that fills them.
#include "net/seats.h"

#include "data/text_file.h"

#include <cstdio>
#include <cstring>

namespace {

NetMessage refuse(RefusalReason reason, const std::string& text) {
    RefusedMessage m;
    m.reason = reason;
    m.text = netText(text);
    return m;
}

// The length limit also protects sit(), which copies the whole name into a buffer of
// NetNameLengthMax + 1 bytes.
bool validName(const std::string& name) {
    return !name.empty() && name.size() <= NetNameLengthMax &&
           isPrintableText(name.data(), name.size());
}

// Returns a 0-based seat index, or -1. Seats of dropped PCs match too, which is how a rejoining
// player is found; the comparison is byte for byte, so case counts.
int seatNamed(const OnlineSeats& seats, const std::string& name) {
    for (int i = 0; i < PLAYER_COUNT_MAX; ++i) {
        if (seats.seat[i].taken && name == seats.seat[i].name) {
            return i;
        }
    }
    return -1;
}

// The name must have passed validName. Clearing the buffer first leaves the terminating zero after
// a name of 11 bytes and removes the rest of a longer earlier one. On a rejoin this also replaces
// the old connection's peer number.
void sit(OnlineSeat& s, uint32_t peer, const std::string& name) {
    s.taken = 1;
    s.connected = 1;
    s.peer = peer;
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, name.data(), name.size());
}

} // namespace

bool seatHostPlayer(OnlineSeats& seats, int number, const std::string& name) {
    // The range test comes first because the later tests index the array with number - 1.
    if (number < 1 || number > PLAYER_COUNT_MAX || seats.seat[number - 1].taken ||
        !validName(name) || seatNamed(seats, name) >= 0) {
        return false;
    }
    sit(seats.seat[number - 1], HostPeer, name);
    return true;
}

NetMessage admitJoiner(OnlineSeats& seats, JoinGuard& guard, uint32_t address, uint32_t peer,
                       const HelloMessage& hello, const std::string& code) {
    char text[NetTextLengthMax + 1];
    if (hello.version != ProtocolVersion) {
        std::snprintf(text, sizeof text,
                      "This PC plays online version %u; the host plays version %u. Both need "
                      "the same version of Stridemark.",
                      static_cast<unsigned>(hello.version), static_cast<unsigned>(ProtocolVersion));
        return refuse(RefusalReason::Version, text);
    }
    switch (checkJoinCode(guard, address, hello.code, code)) {
    case JoinCheck::Seat:
        break;
    case JoinCheck::WrongCode:
        return refuse(RefusalReason::WrongCode, "That is not this track's join code.");
    case JoinCheck::TooManyTries:
        return refuse(RefusalReason::TooManyTries,
                      "Too many wrong join codes from this address: try again in a minute.");
    }

    // The first pass only reads the seats, so a refusal at any name leaves them as they were.
    // target holds the seat index a returning name had, or -1 for a name that needs a free seat.
    int target[PLAYER_COUNT_MAX];
    bool claimed[PLAYER_COUNT_MAX] = {};
    int needFree = 0;
    for (int i = 0; i < hello.nameCount; ++i) {
        const std::string& name = hello.names[i];
        if (!validName(name)) {
            return refuse(RefusalReason::BadName, "A player's name must be 1 to 11 letters.");
        }
        for (int k = 0; k < i; ++k) {
            if (hello.names[k] == name) {
                return refuse(RefusalReason::BadName, "Two players of this PC share a name.");
            }
        }
        target[i] = seatNamed(seats, name);
        // Only a connected holder blocks the name; a seat left by a dropped PC falls through and
        // is claimed for its returning player.
        if (target[i] >= 0 && seats.seat[target[i]].connected) {
            std::snprintf(text, sizeof text, "A player named %s is already at the track.",
                          name.c_str());
            return refuse(RefusalReason::BadName, text);
        }
        if (target[i] >= 0) {
            claimed[target[i]] = true;
        } else {
            ++needFree;
        }
    }
    int free = 0;
    for (int s = 0; s < PLAYER_COUNT_MAX; ++s) {
        free += !seats.seat[s].taken;
    }
    // Returning names don't count against the free seats. A PC with one returning and one new
    // player needs a single free seat, even though it sends two names.
    if (needFree > free) {
        std::snprintf(text, sizeof text, "The track has %i free seat%s; this PC asked for %i.",
                      free, free == 1 ? "" : "s", needFree);
        return refuse(RefusalReason::NoSeats, text);
    }

    WelcomeMessage welcome;
    welcome.seatCount = hello.nameCount;
    for (int i = 0; i < hello.nameCount; ++i) {
        // Returning players keep their seat and new ones get the lowest free one. If seat 0 is
        // taken and a new name comes first, it gets index 1 and the Welcome says player 2.
        int s = target[i];
        for (int k = 0; s < 0 && k < PLAYER_COUNT_MAX; ++k) {
            if (!seats.seat[k].taken && !claimed[k]) {
                s = k;
            }
        }
        claimed[s] = true;
        sit(seats.seat[s], peer, hello.names[i]);
        welcome.seats[i] = s + 1;
    }
    return welcome;
}

void dropPeer(OnlineSeats& seats, uint32_t peer) {
    for (OnlineSeat& s : seats.seat) {
        if (s.taken && s.peer == peer) {
            // The peer number stays in the seat, so everything that matches on it must also test
            // connected.
            s.connected = 0;
        }
    }
}

// The number may come straight from a message, so it is checked before it becomes an index. A
// dropped PC fails even if its old peer number still stands in the seat.
bool seatBelongsTo(const OnlineSeats& seats, uint32_t peer, int32_t number) {
    if (number < 1 || number > PLAYER_COUNT_MAX) {
        return false;
    }
    const OnlineSeat& s = seats.seat[number - 1];
    return s.taken && s.connected && s.peer == peer;
}

bool markReady(const OnlineSeats& seats, ReadyMarks& marks, uint32_t peer, int32_t number) {
    if (!seatBelongsTo(seats, peer, number)) {
        return false;
    }
    marks.ready[number - 1] = 1;
    return true;
}

// Stops at the first connected player without a mark. The count matters when nobody is connected:
// without it an empty track would count as ready.
bool everyoneReady(const OnlineSeats& seats, const ReadyMarks& marks) {
    int present = 0;
    for (int i = 0; i < PLAYER_COUNT_MAX; ++i) {
        const OnlineSeat& s = seats.seat[i];
        if (s.taken && s.connected) {
            ++present;
            if (!marks.ready[i]) {
                return false;
            }
        }
    }
    return present > 0;
}
