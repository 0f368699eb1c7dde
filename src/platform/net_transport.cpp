// SPDX-License-Identifier: GPL-3.0-or-later
// The online race day's transport over ENet: one channel, reliable packets, and limits on
// what a peer may make the host hold.
#include "platform/net_transport.h"

#include "net/protocol.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <mutex>

// Runs listening hosts and joining PCs through the same ENet wrapper, with peers named by their
// slot in the host's peer array. Opening an endpoint takes a share of the library, which netClose
// gives back. Sending only queues a packet; netPoll moves the traffic and reports arrivals, so a
// caller must keep polling even when it has nothing to read.
struct NetEndpoint {
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr; // a joining PC's one peer
};

namespace {

// Held across the count and ENet's start or stop, so one thread cannot shut the library down while
// another is opening it.
std::mutex libraryLock;
int libraryUsers = 0;

bool openLibrary(std::string& problem) {
    std::lock_guard<std::mutex> hold(libraryLock);
    // The count rises only after a successful start, so a failure leaves it at 0 and the next call
    // tries again.
    if (libraryUsers == 0 && enet_initialize() != 0) {
        problem = "The network library could not start.";
        return false;
    }
    ++libraryUsers;
    return true;
}

void closeLibrary() {
    std::lock_guard<std::mutex> hold(libraryLock);
    // With two endpoints open, the first close takes 2 to 1 and ENet stays up; the second reaches
    // 0 and stops it.
    if (--libraryUsers == 0) {
        enet_deinitialize();
    }
}

// A peer may not make the host hold a packet longer than a message can be, nor more than a few
// connections from one address.
void limit(ENetHost* host, int peersPerAddress) {
    host->maximumPacketSize = NetMessageSizeMax;
    host->duplicatePeers = static_cast<size_t>(peersPerAddress);
}

NetEndpoint* listenOn(enet_uint32 hostAddress, uint16_t port, int peers, std::string& problem) {
    // The peer count is tested first, so a bad one takes no library share that would need
    // returning.
    if (peers < 1 || !openLibrary(problem)) {
        if (peers < 1) {
            problem = "A host needs room for one PC at least.";
        }
        return nullptr;
    }
    ENetAddress address;
    address.host = hostAddress;
    address.port = port;
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(peers), 1, 0, 0);
    if (!host) {
        problem = "Port " + std::to_string(port) + " cannot be opened: it may be in use.";
        closeLibrary();
        return nullptr;
    }
    limit(host, peers);
    return new NetEndpoint{host, nullptr};
}

uint32_t peerNumber(const ENetHost* host, const ENetPeer* peer) {
    // The slot index: &peers[3] gives 3. ENet reuses slots, so a number stands for one connection
    // only until that connection ends.
    return static_cast<uint32_t>(peer - host->peers);
}

} // namespace

NetEndpoint* netListen(uint16_t port, int peers, std::string& problem) {
    return listenOn(ENET_HOST_ANY, port, peers, problem);
}

NetEndpoint* netListenLoopback(uint16_t port, int peers, std::string& problem) {
    // ENet keeps the address in network byte order but the port in host order, so only the address
    // is converted.
    return listenOn(htonl(INADDR_LOOPBACK), port, peers, problem);
}

NetEndpoint* netConnect(const std::string& hostName, uint16_t port, std::string& problem) {
    if (!openLibrary(problem)) {
        return nullptr;
    }
    ENetAddress address;
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        problem = "No address found for " + hostName.substr(0, 64) + ".";
        closeLibrary();
        return nullptr;
    }
    address.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host) {
        problem = "No socket for the connection.";
        closeLibrary();
        return nullptr;
    }
    limit(host, 1);
    // This only begins the handshake. Success shows later as a Connected event from netPoll, and
    // until then netSend refuses the peer.
    ENetPeer* server = enet_host_connect(host, &address, 1, 0);
    if (!server) {
        problem = "The connection could not be started.";
        enet_host_destroy(host);
        closeLibrary();
        return nullptr;
    }
    return new NetEndpoint{host, server};
}

uint16_t netPort(const NetEndpoint* endpoint) {
    return endpoint->host->address.port;
}

bool netSend(NetEndpoint* endpoint, uint32_t peer, const uint8_t* data, std::size_t size) {
    if (peer >= endpoint->host->peerCount || size == 0 || size > NetMessageSizeMax) {
        return false;
    }
    ENetPeer* p = &endpoint->host->peers[peer];
    if (p->state != ENET_PEER_STATE_CONNECTED) {
        return false;
    }
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (!packet) {
        return false;
    }
    if (enet_peer_send(p, 0, packet) != 0) {
        // ENet takes ownership of the packet only when the send succeeds; after a failure it must
        // be freed here.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool netPoll(NetEndpoint* endpoint, uint32_t waitMs, NetEvent& event) {
    event = NetEvent{};
    ENetEvent e;
    // Zero means nothing happened and a negative value means an error; the caller sees false for
    // both.
    const int got = enet_host_service(endpoint->host, &e, std::min(waitMs, NetPollWaitMaxMs));
    if (got <= 0) {
        return false;
    }
    event.peer = peerNumber(endpoint->host, e.peer);
    event.address = e.peer->address.host;
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT:
        event.kind = NetEvent::Connected;
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        event.kind = NetEvent::Received;
        // The bytes are copied out first because a received packet is ours to destroy.
        event.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        event.kind = NetEvent::Disconnected;
        break;
    case ENET_EVENT_TYPE_NONE:
        return false;
    }
    return true;
}

void netDisconnect(NetEndpoint* endpoint, uint32_t peer) {
    if (peer < endpoint->host->peerCount) {
        // Packets already queued are delivered before the connection ends.
        enet_peer_disconnect_later(&endpoint->host->peers[peer], 0);
    }
}

void netDrop(NetEndpoint* endpoint, uint32_t peer) {
    if (peer < endpoint->host->peerCount) {
        // Ends at once, discarding queued packets, and ENet raises no disconnect event on this
        // side.
        enet_peer_disconnect_now(&endpoint->host->peers[peer], 0);
    }
}

void netClose(NetEndpoint* endpoint) {
    if (!endpoint) {
        return;
    }
    for (size_t i = 0; i < endpoint->host->peerCount; ++i) {
        ENetPeer* p = &endpoint->host->peers[i];
        if (p->state == ENET_PEER_STATE_CONNECTED) {
            // Destroying the host tells the peers nothing, so each connected one is notified
            // first.
            enet_peer_disconnect_now(p, 0);
        }
    }
    enet_host_destroy(endpoint->host);
    delete endpoint;
    closeLibrary();
}

uint64_t netBytesSent(const NetEndpoint* endpoint) {
    return endpoint->host->totalSentData;
}

uint64_t netBytesReceived(const NetEndpoint* endpoint) {
    return endpoint->host->totalReceivedData;
}

std::string netAddressText(uint32_t address) {
    // The "?" remains if the conversion fails. The address is in network order, as netPoll reports
    // it.
    char text[INET_ADDRSTRLEN] = "?";
    in_addr a;
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}
