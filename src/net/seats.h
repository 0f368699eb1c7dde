// SPDX-License-Identifier: GPL-3.0-or-later
// The host's seats of an online race day: which player numbers are held by which PC, and the
// handshake that gives a joining PC its seats or refuses it with a reason.
#pragma once

#include "net/join_code.h"
#include "net/protocol.h"

#include <cstdint>
#include <string>

// The peer number of the host's own PC: its players hold their seats without a connection.
constexpr uint32_t HostPeer = 0xFFFFFFFFu;

struct OnlineSeat {
    int32_t taken;     // 1 once a player sits here; for the whole day, dropped or not
    int32_t connected; // 1 while the PC holding it is connected
    uint32_t peer;     // the transport's number of that PC
    char name[NetNameLengthMax + 1];
};

// Seat i is player number i + 1. Lives for the hosted day; zeroed when a day is hosted.
struct OnlineSeats {
    OnlineSeat seat[PLAYER_COUNT_MAX];
};

// Seats one of the host's own players as player `number` under `name` (1..11 printable bytes).
// False when the seat is taken or the name is no name.
bool seatHostPlayer(OnlineSeats& seats, int number, const std::string& name);

// The host's answer to a Hello from `peer` at `address`: a Welcome with the seats given, or a
// Refused whose text the joining PC shows. Checks, in this order, the protocol version, the
// join code (through the guard, before any seat is looked at), the names (each once, none held
// by a connected PC), and that there are seats enough. A name whose seat was left by a dropped
// PC takes that seat again: a rejoin finds its player as the host kept it. Nothing changes
// unless the answer is a Welcome.
NetMessage admitJoiner(OnlineSeats& seats, JoinGuard& guard, uint32_t address, uint32_t peer,
                       const HelloMessage& hello, const std::string& code);

// The PC went away: its seats stay taken, with their players' tickets and money, until it
// rejoins under the same names.
void dropPeer(OnlineSeats& seats, uint32_t peer);

// True when player `number` sits at `peer`'s PC: the host acts on a request only then.
bool seatBelongsTo(const OnlineSeats& seats, uint32_t peer, int32_t number);

// Who has said "Ready" for the coming race. Cleared as each race's card is drawn.
struct ReadyMarks {
    int32_t ready[PLAYER_COUNT_MAX];
};

// Player `number` is ready; false (nothing marked) unless the player sits at `peer`'s PC (the
// host marks its own players with HostPeer).
bool markReady(const OnlineSeats& seats, ReadyMarks& marks, uint32_t peer, int32_t number);

// True when every seated player whose PC is connected is ready, and at least one is: the gate
// may open before the clock runs out. A dropped PC's players do not hold up the race; their
// tickets stand.
bool everyoneReady(const OnlineSeats& seats, const ReadyMarks& marks);
