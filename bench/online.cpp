// SPDX-License-Identifier: GPL-3.0-or-later
// Online benchmark on the loopback: a host and three joining PCs, each on a thread of its own,
// race after race. Each race the host sends the gate; each PC asks for four tickets, runs the
// race from the card and the seed and sends its digest; the host answers the tickets and checks
// the digests. Prints the bytes each PC and the host send per race (ENet's headers and
// acknowledgements included), the time from the gate leaving the host to each PC holding it and
// to the host holding every digest, and the host thread's CPU time. Usage: bench_online [RACES]
#include "net/protocol.h"
#include "net/race_digest.h"
#include "net/seats.h"
#include "platform/net_transport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Sizes the arrays kept per PC, and is also the number of digests that completes a race.
constexpr int Pcs = 3;
constexpr int TicketsPerPc = 4;
// joiningPc copies JoinCodeLength bytes from this, so it must not be shorter than that.
const char* const Code = "K7M2PQ";

// Fills every runner by formula, the same on each run. The four figures stay between 5 and 25:
// runner 1 has an earlyPace of 5 + 7 = 12.
void makeField(RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = field[i];
        r = Runner{};
        r.filled = 1;
        r.fileNumber = i + 1;
        r.earlyPace = static_cast<float>(5 + (i * 7) % 21);
        r.midPace = static_cast<float>(5 + (i * 11 + 3) % 21);
        r.latePace = static_cast<float>(5 + (i * 13 + 5) % 21);
        r.stamina = static_cast<float>(5 + (i * 17 + 9) % 21);
    }
}

// Filled by main before any thread starts; the host and the PCs then all run their races from it.
RaceField field;
std::atomic<bool> stop{false};
// Raised by each PC once its Welcome is in; the host holds the first gate until it reaches Pcs.
std::atomic<int> seated{0};
// Per race and PC: microseconds from the gate leaving the host to the PC decoding it.
std::vector<double> gateArrival[Pcs];
// One value is enough for all races: the host sets it again only after every digest of the race
// before is in, and a PC reads it before sending its digest.
std::atomic<int64_t> gateSentNs{0};
// Not atomic: each PC thread writes only its own element, and main reads them after joining the
// threads.
uint64_t pcBytesAtStart[Pcs], pcBytesAtEnd[Pcs];

// False when the message cannot be encoded, in which case nothing is sent, or when the send fails.
bool sendMessage(NetEndpoint* e, uint32_t peer, const NetMessage& m) {
    std::vector<uint8_t> bytes;
    std::string problem;
    return encodeMessage(m, bytes, problem) && netSend(e, peer, bytes.data(), bytes.size());
}

// The threads share one process and one steady clock, so a time taken on the host can be
// subtracted from one taken on a PC.
int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The life of one PC on its own thread: connect, say hello, take the seat from the Welcome, then
// answer each gate with tickets and a digest until `races` are done.
void joiningPc(int index, uint16_t port, int races) {
    std::string problem;
    NetEndpoint* e = netConnect("127.0.0.1", port, problem);
    if (!e) {
        std::fprintf(stderr, "PC %d: %s\n", index, problem.c_str());
        std::exit(1);
    }
    HelloMessage hello;
    std::memcpy(hello.code, Code, JoinCodeLength);
    hello.nameCount = 1;
    hello.names[0] = "PC" + std::to_string(index + 1);
    int32_t seat = 0;
    int done = 0;
    uint32_t request = 0;
    while (!stop && done < races) {
        NetEvent ev;
        // The short wait lets the loop look at `stop` again even when nothing arrives.
        if (!netPoll(e, 5, ev)) {
            continue;
        }
        if (ev.kind == NetEvent::Connected) {
            sendMessage(e, 0, hello);
            continue;
        }
        if (ev.kind != NetEvent::Received) {
            continue;
        }
        NetMessage m;
        if (!decodeMessage(ev.data.data(), ev.data.size(), m, problem)) {
            std::fprintf(stderr, "PC %d: %s\n", index, problem.c_str());
            std::exit(1);
        }
        // Messages other than a Welcome or a gate, such as the ticket answers, are received and
        // ignored.
        if (const auto* w = std::get_if<WelcomeMessage>(&m)) {
            seat = w->seats[0];
            // Read after the hello has gone and before `seated` rises, so the joining traffic
            // stays out of the bytes per race.
            pcBytesAtStart[index] = netBytesSent(e);
            ++seated;
        } else if (const auto* g = std::get_if<GateMessage>(&m)) {
            // Taken before the tickets and the race, so the figure covers only the gate's way
            // here. Nanoseconds become microseconds.
            gateArrival[index].push_back(static_cast<double>(nowNs() - gateSentNs) / 1000.0);
            for (int t = 0; t < TicketsPerPc; ++t) {
                PlaceTicketMessage ticket;
                // Numbers run on across races: 1 to 4 in the first, 5 to 8 in the second.
                ticket.request = ++request;
                ticket.player = seat;
                ticket.kind = TicketKind::Win;
                ticket.picks[0] = 1 + t;
                ticket.stake = 10;
                sendMessage(e, 0, ticket);
            }
            // The same function, field and seed as on the host, which is why the two finishing
            // orders can be compared.
            const FinishingOrder finish = runWholeRace(field, g->seed);
            DigestMessage d;
            d.race = g->race;
            std::memcpy(d.place, finish.place, sizeof d.place);
            d.steps = finish.steps;
            sendMessage(e, 0, d);
            ++done;
        }
    }
    // What is queued goes out before the count is read.
    NetEvent ev;
    for (int i = 0; i < 20; ++i) {
        netPoll(e, 5, ev);
    }
    pcBytesAtEnd[index] = netBytesSent(e);
    netClose(e);
}

// Takes a copy, so sorting leaves the caller's list in its order. The index is p times the count,
// rounded down and capped at the last: the median of 300 values is index 150. An empty list gives
// 0.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

// Counts the calling thread only, so main's figure leaves out the PCs' threads.
double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    makeField(field);
    std::string problem;
    // Port 0 lets the system choose a free one; netPort tells the PCs which it was.
    NetEndpoint* host = netListenLoopback(0, Pcs, problem);
    if (!host) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    OnlineSeats seats{};
    JoinGuard guard;
    seatHostPlayer(seats, 1, "Host");
    std::vector<std::thread> pcs;
    for (int i = 0; i < Pcs; ++i) {
        pcs.emplace_back(joiningPc, i, netPort(host), races);
    }

    std::vector<double> allDigests;
    // Filled in the order the connections arrive, which need not be the order of the PC numbers.
    uint32_t peerOf[Pcs] = {};
    int peers = 0;
    uint64_t hostBytesAtStart = 0;
    double cpuAtStart = 0;
    const auto wallStart = Clock::now();
    int race = 0;
    // True from sending a gate until the last digest of that race, so only one race is under way
    // at a time.
    bool waiting = false;
    int digests = 0, answers = 0;
    FinishingOrder finish{};
    NetRace netRace{};
    // Each wait is at most 5 ms; the loop ends when the races are run, or after two minutes.
    while (race < races && Clock::now() - wallStart < std::chrono::minutes(2)) {
        if (!waiting && seated == Pcs) {
            // The starting counts are taken at the first gate, which leaves joining out of the
            // host's bytes and CPU time.
            if (race == 0) {
                hostBytesAtStart = netBytesSent(host);
                cpuAtStart = threadCpuMs();
            }
            GateMessage gate;
            // The first number runs from 1 to 10 and the second rises after ten races, from 1 to
            // 28: race 12 gives 3 and 2, race 280 gives 1 and 1 again.
            netRace = NetRace{race % 10 + 1, 1 + race / 10 % 28, 1, 2002};
            gate.race = netRace;
            // The product wraps at 32 bits; as the factor is odd, different race numbers give
            // different seeds. The field never changes, so the seed alone makes one race differ
            // from another.
            gate.seed = 0x9e3779b9u * static_cast<uint32_t>(race + 1);
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                gate.fileNumbers[i] = field[i].fileNumber;
            }
            gate.cardCheck = cardCheck(field);
            // Run before the time is stamped, so the host's own race is not counted in the gate's
            // delay, though it does count in its CPU time.
            finish = runWholeRace(field, gate.seed);
            // One stamp for all PCs: a later PC's figure includes the sends to those before it.
            gateSentNs = nowNs();
            for (int p = 0; p < peers; ++p) {
                sendMessage(host, peerOf[p], gate);
            }
            waiting = true;
            digests = answers = 0;
        }
        NetEvent ev;
        if (!netPoll(host, 5, ev)) {
            continue;
        }
        if (ev.kind == NetEvent::Connected && peers < Pcs) {
            peerOf[peers++] = ev.peer;
        }
        if (ev.kind != NetEvent::Received) {
            continue;
        }
        NetMessage m;
        if (!decodeMessage(ev.data.data(), ev.data.size(), m, problem)) {
            std::fprintf(stderr, "host: %s\n", problem.c_str());
            std::exit(1);
        }
        if (const auto* hello = std::get_if<HelloMessage>(&m)) {
            // A Welcome in this reply is what gives the PC its seat and lets it count itself in
            // `seated`.
            sendMessage(host, ev.peer,
                        admitJoiner(seats, guard, ev.address, ev.peer, *hello, Code));
        } else if (const auto* t = std::get_if<PlaceTicketMessage>(&m)) {
            // Every ticket gets the same acceptance under its own request number; no bet is kept,
            // so the cost measured is that of the messages.
            sendMessage(host, ev.peer, AnswerMessage{t->request, true, 1000, ""});
            ++answers;
        } else if (const auto* d = std::get_if<DigestMessage>(&m)) {
            DesyncMessage report;
            // Checked against the order the host worked out when it sent this race's gate. A
            // desync ends the whole run, since the timings would mean nothing.
            if (checkRaceDigest(netRace, finish, *d, "a PC", report) == DigestCheck::Desync) {
                std::fprintf(stderr, "desync in race %d\n", race);
                std::exit(1);
            }
            // The last digest closes the race. Its time includes the PCs running theirs, and
            // clearing `waiting` lets the next turn of the loop send the next gate.
            if (++digests == Pcs) {
                allDigests.push_back(static_cast<double>(nowNs() - gateSentNs) / 1000.0);
                waiting = false;
                ++race;
            }
        }
    }
    // The CPU time, wall time and bytes are read before the polling below, which would otherwise
    // add to them.
    const double hostCpu = threadCpuMs() - cpuAtStart;
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count();
    const uint64_t hostBytes = netBytesSent(host) - hostBytesAtStart;
    // Let the PCs' last digests' acknowledgements out before they close.
    for (int i = 0; i < 20; ++i) {
        NetEvent ev;
        netPoll(host, 5, ev);
    }
    stop = race >= races;
    // The threads must have ended before their byte counts and arrival times are read below.
    for (std::thread& t : pcs) {
        t.join();
    }
    netClose(host);
    if (race < races) {
        std::fprintf(stderr, "only %d of %d races in two minutes\n", race, races);
        return 1;
    }

    std::printf("online on the loopback: %d races, a host and %d PCs, %d tickets a PC a race\n",
                races, Pcs, TicketsPerPc);
    std::printf("  host sends %.0f bytes a race (to all %d PCs)\n",
                static_cast<double>(hostBytes) / races, Pcs);
    for (int i = 0; i < Pcs; ++i) {
        std::printf("  PC %d sends %.0f bytes a race; gate to PC: median %.0f us, 99th %.0f us\n",
                    i + 1, static_cast<double>(pcBytesAtEnd[i] - pcBytesAtStart[i]) / races,
                    percentile(gateArrival[i], 0.5), percentile(gateArrival[i], 0.99));
    }
    std::printf("  gate to every digest at the host: median %.0f us, 99th %.0f us\n",
                percentile(allDigests, 0.5), percentile(allDigests, 0.99));
    std::printf("  host thread CPU: %.1f ms over %.0f ms (%.1f %%), %.2f ms a race\n", hostCpu,
                wall, 100.0 * hostCpu / wall, hostCpu / races);
    return 0;
}
