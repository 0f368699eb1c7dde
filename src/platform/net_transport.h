// SPDX-License-Identifier: GPL-3.0-or-later
// The online race day's transport: reliable, ordered messages over UDP through ENet. A host
// listens on a port; a joining PC connects to it. Each message is a whole packet of bytes;
// what the bytes mean is net/protocol.h's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NetEndpoint;

// No poll waits longer than this, whatever it is asked: the frame loop and the tests stay in
// charge of their own time.
constexpr uint32_t NetPollWaitMaxMs = 100;

struct NetEvent {
    enum Kind { None, Connected, Received, Disconnected } kind = None;
    uint32_t peer = 0;         // the endpoint's own number for the other PC, stable while it is up
    uint32_t address = 0;      // its IPv4 address in network byte order, for the join guard
    std::vector<uint8_t> data; // a Received message
};

// Listens on `port` of every address (0: a port the system picks; netPort tells which) for up
// to `peers` PCs. nullptr, with the reason, when the port cannot be had.
NetEndpoint* netListen(uint16_t port, int peers, std::string& problem);
// Listens on the loopback only, for tests and for a host that plays with itself.
NetEndpoint* netListenLoopback(uint16_t port, int peers, std::string& problem);
// Starts connecting to `host` (a name or an IPv4 address) at `port`; the Connected event says
// it is done. nullptr, with the reason, when the name has no address.
NetEndpoint* netConnect(const std::string& host, uint16_t port, std::string& problem);

uint16_t netPort(const NetEndpoint* endpoint);

// Queues the message to the peer, reliably and in order. False when the peer is not connected
// or the message is longer than any message of the game.
bool netSend(NetEndpoint* endpoint, uint32_t peer, const uint8_t* data, std::size_t size);

// Sends what is queued and takes the next event, waiting at most `waitMs` (cut to
// NetPollWaitMaxMs) for one. False with kind None when nothing happened in that time.
bool netPoll(NetEndpoint* endpoint, uint32_t waitMs, NetEvent& event);

// Ends the connection once what is queued to the peer has arrived (a refusal's text, say); a
// Disconnected event follows.
void netDisconnect(NetEndpoint* endpoint, uint32_t peer);
// Ends the connection at once, for a peer that sent what no PC of the game sends. No
// Disconnected event comes for it here; the peer is told, and finds out by its own time-out if
// that word is lost.
void netDrop(NetEndpoint* endpoint, uint32_t peer);

// Tells every peer goodbye and closes the socket. Accepts nullptr.
void netClose(NetEndpoint* endpoint);

// Bytes the endpoint has sent and received on its socket since it opened, ENet's own headers,
// acknowledgements and resends included: what a benchmark counts.
uint64_t netBytesSent(const NetEndpoint* endpoint);
uint64_t netBytesReceived(const NetEndpoint* endpoint);

// "a.b.c.d" of an address as NetEvent gives it.
std::string netAddressText(uint32_t address);
