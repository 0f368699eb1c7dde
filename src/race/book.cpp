// SPDX-License-Identifier: GPL-3.0-or-later
// The book: the card's race run thousands of times on worker threads.
#include "race/book.h"

#include "data/options_file.h"
#include "data/race_card.h"
#include "data/settings_block.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
uint32_t mix(uint32_t hash, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ (value & 0xFFu)) * 16777619u;
        value >>= 8;
    }
    return hash;
}

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Adds one race's places to the counts: a place shared by k runners covers the k places up to
// it, and each of them gets 1/k of each.
void count(Book& book, const FinishingOrder& order) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int32_t place = order.place[i];
        if (place < 1) {
            continue;
        }
        int level = 0;
        for (int j = 0; j < RUNNER_COUNT; ++j) {
            level += order.place[j] == place ? 1 : 0;
        }
        const double share = 1.0 / level;
        for (int p = place - level + 1; p <= place; ++p) {
            book.wins[i] += p <= 1 ? share : 0.0;
            book.topTwo[i] += p <= 2 ? share : 0.0;
            book.topThree[i] += p <= 3 ? share : 0.0;
        }
    }
}

// The background job: the orders of the card's races, filled by the workers by race index.
struct Job {
    RaceField field;
    uint32_t card = 0;
    std::vector<FinishingOrder> orders;
    std::vector<std::thread> workers;
    // Workers still running races; the last one out counts the book (off the frame thread: the
    // exotic model's fit is a few milliseconds) and then sets `counted`.
    std::atomic<int32_t> running{0};
    std::atomic<bool> counted{false};
    Book book{};
    ExoticBook exotics{};
    // A book still being made when the game quits is waited for, not torn down under its
    // workers.
    ~Job() {
        for (std::thread& worker : workers) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }
};

void runRaces(const RaceField& field, uint32_t card, std::vector<FinishingOrder>& orders,
              int32_t first, int32_t stride) {
    for (int32_t i = first; i < static_cast<int32_t>(orders.size()); i += stride) {
        orders[i] = runWholeRace(field, bookRaceSeed(card, i));
    }
}

// A book being made (its job, while the workers run) or made (its counts).
struct MadeBook {
    std::unique_ptr<Job> job;
    Book book{};
    ExoticBook exotics{};
    bool complete = false;
};

void finish(MadeBook& made) {
    if (!made.job) {
        return;
    }
    for (std::thread& worker : made.job->workers) {
        worker.join();
    }
    made.job->workers.clear();
    made.book = made.job->book;
    made.exotics = made.job->exotics;
    made.complete = true;
    made.job.reset();
}

// The current card's book. Touched only by the game's thread; the workers see only their Job.
MadeBook current;
uint32_t bookCard = 0; // cardsDrawn of the card the book or the job belongs to

// The book of the card drawn ahead, made once the current card's is complete, from the gate of
// the current race on (or sooner when a daily double asks for it). When its card comes it is
// the current book.
MadeBook ahead;
uint32_t aheadSeed = 0; // cardSeed of the card ahead the job or the book belongs to
RaceField aheadField{};
// The book of the card before the current one, and the race of each: the first leg of a daily
// double settled on the current race.
ExoticBook previousExotics{};
RaceKey previousRace{};
RaceKey bookRace{};

// A background book's worker gives way to everything else: the frame thread (and a race on
// screen) is never kept waiting by a book the player is not yet waiting for. The book's figures
// do not depend on it: each race has its own seed and is counted in race order.
void lowerWorkerPriority() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

void startJob(std::unique_ptr<Job>& into, const RaceField& field, uint32_t seed, int32_t threads) {
    into = std::make_unique<Job>();
    std::memcpy(into->field, field, sizeof into->field);
    into->card = seed;
    into->orders.resize(BookRaces);
    into->running = threads;
    for (int32_t t = 0; t < threads; ++t) {
        into->workers.emplace_back([j = into.get(), t, threads] {
            lowerWorkerPriority();
            runRaces(j->field, j->card, j->orders, t, threads);
            if (j->running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                j->book = countBook(j->orders);
                j->exotics = makeExoticBook(j->orders);
                j->counted.store(true, std::memory_order_release);
            }
        });
    }
}

uint32_t aheadCardSeed() {
    const CardAhead& a = cardAhead;
    return cardSeed(a.runners, a.race.year, a.race.month, a.race.day, a.race.race);
}

bool sameField(const RaceField& a, const RaceField& b) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (a[i].filled != b[i].filled || a[i].fileNumber != b[i].fileNumber ||
            std::strncmp(a[i].name, b[i].name, sizeof a[i].name) != 0 ||
            a[i].earlyPace != b[i].earlyPace || a[i].midPace != b[i].midPace ||
            a[i].latePace != b[i].latePace || a[i].stamina != b[i].stamina) {
            return false;
        }
    }
    return true;
}

// The ahead book (made or being made) becomes the current card's when it was made for it.
bool adoptAheadBook(uint32_t seed) {
    if (seed != aheadSeed || (!ahead.job && !ahead.complete)) {
        return false;
    }
    if (!sameField(aheadField, runners)) {
        return false;
    }
    current = std::move(ahead);
    ahead = MadeBook{};
    aheadSeed = 0;
    return true;
}

// Starts the ahead card's book once the current one is complete, when there is a card ahead
// without one.
void startAheadBook() {
    if (!cardAhead.present || !current.complete || bookCard != cardsDrawn) {
        return;
    }
    const uint32_t seed = aheadCardSeed();
    if (seed == aheadSeed && (ahead.job || ahead.complete)) {
        return;
    }
    finish(ahead);
    ahead = MadeBook{};
    aheadSeed = seed;
    std::memcpy(aheadField, cardAhead.runners, sizeof aheadField);
    startJob(ahead.job, cardAhead.runners, seed, bookThreads());
}
} // namespace

uint32_t cardSeed(const RaceField& field, int32_t year, int32_t month, int32_t day,
                  int32_t raceNumber) {
    uint32_t hash = 2166136261u;
    for (int32_t value : {year, month, day, raceNumber}) {
        hash = mix(hash, static_cast<uint32_t>(value));
    }
    for (const Runner& r : field) {
        hash = mix(hash, static_cast<uint32_t>(r.filled));
        hash = mix(hash, static_cast<uint32_t>(r.fileNumber));
        for (const char* c = r.name; c < r.name + sizeof r.name && *c; ++c) {
            hash = mix(hash, static_cast<unsigned char>(*c));
        }
        for (float value : {r.earlyPace, r.midPace, r.latePace, r.stamina}) {
            hash = mix(hash, bitsOf(value));
        }
    }
    return hash;
}

uint32_t bookRaceSeed(uint32_t card, int32_t index) {
    // A whole-word mix of the pair, so neighbouring races start far apart in the stream.
    uint32_t z = card + 0x9E3779B9u * static_cast<uint32_t>(index + 1);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

namespace {
std::vector<FinishingOrder> runBook(const RaceField& field, uint32_t card, int32_t races,
                                    int32_t threads) {
    std::vector<FinishingOrder> orders(static_cast<size_t>(std::max(races, 0)));
    threads = std::clamp(threads, 1, 64);
    std::vector<std::thread> workers;
    for (int32_t t = 1; t < threads; ++t) {
        workers.emplace_back(runRaces, std::cref(field), card, std::ref(orders), t, threads);
    }
    runRaces(field, card, orders, 0, threads);
    for (std::thread& worker : workers) {
        worker.join();
    }
    return orders;
}
} // namespace

Book countBook(const std::vector<FinishingOrder>& orders) {
    Book book{};
    book.races = static_cast<int32_t>(orders.size());
    for (const FinishingOrder& order : orders) {
        count(book, order);
    }
    return book;
}

Book makeBook(const RaceField& field, uint32_t card, int32_t races, int32_t threads) {
    return countBook(runBook(field, card, races, threads));
}

Book makeBook(const RaceField& field, uint32_t card, int32_t races, int32_t threads,
              ExoticBook& exotics) {
    const std::vector<FinishingOrder> orders = runBook(field, card, races, threads);
    exotics = makeExoticBook(orders);
    return countBook(orders);
}

int32_t bookThreads() {
    // The cores this process may run on, not the machine's: under an affinity of two cores,
    // fifteen workers would only take turns on them.
    int32_t cores = 0;
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cores = CPU_COUNT(&allowed);
    }
#endif
    if (cores <= 0) {
        cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    }
    return std::clamp(cores, 1, 16);
}

void startBookForCard() {
    if (bookCard == cardsDrawn) {
        return;
    }
    finish(current); // a book still being made belongs to a card that is gone
    previousExotics = current.complete ? current.exotics : ExoticBook{};
    previousRace = bookRace;
    bookCard = cardsDrawn;
    bookRace = {settings.raceNumber, settings.day, settings.month, settings.year};
    current = MadeBook{};
    const uint32_t seed =
        cardSeed(runners, settings.year, settings.month, settings.day, settings.raceNumber);
    if (adoptAheadBook(seed)) {
        return;
    }
    finish(ahead); // made for a card that did not come
    ahead = MadeBook{};
    aheadSeed = 0;
    startJob(current.job, runners, seed, bookThreads());
}

const Book* readyBook() {
    startBookForCard();
    if (!honestBook() || bookCard != cardsDrawn) {
        return nullptr;
    }
    if (current.job && current.job->counted.load(std::memory_order_acquire)) {
        finish(current);
    }
    return current.complete ? &current.book : nullptr;
}

const ExoticBook* readyExoticBook() {
    startBookForCard();
    if (bookCard != cardsDrawn) {
        return nullptr;
    }
    if (current.job && current.job->counted.load(std::memory_order_acquire)) {
        finish(current);
    }
    return current.complete ? &current.exotics : nullptr;
}

const ExoticBook* waitForExoticBook() {
    startBookForCard();
    finish(current);
    return current.complete && bookCard == cardsDrawn ? &current.exotics : nullptr;
}

bool bookBeingMade() {
    return honestBook() && readyBook() == nullptr;
}

const Book* waitForBook() {
    startBookForCard();
    if (!honestBook()) {
        return nullptr;
    }
    finish(current);
    return current.complete ? &current.book : nullptr;
}

void makeNextCardsBook() {
    // Classic odds never wait for a book: there the next one is made only when a daily double
    // asks for it, and a laptop's battery is spared the rest.
    if (honestBook()) {
        readyAheadExoticBook();
    }
}

const ExoticBook* readyAheadExoticBook() {
    readyExoticBook();
    startAheadBook();
    if (ahead.job && ahead.job->counted.load(std::memory_order_acquire)) {
        finish(ahead);
    }
    return ahead.complete && cardAhead.present && aheadSeed == aheadCardSeed() ? &ahead.exotics
                                                                               : nullptr;
}

const ExoticBook* waitForAheadExoticBook() {
    if (!cardAhead.present) {
        return nullptr;
    }
    waitForExoticBook();
    startAheadBook();
    finish(ahead);
    return readyAheadExoticBook();
}

const ExoticBook* previousExoticBook() {
    const RaceKey before{settings.raceNumber - 1, settings.day, settings.month, settings.year};
    return previousExotics.races > 0 && previousRace == before ? &previousExotics : nullptr;
}

void resetBook() {
    finish(current);
    finish(ahead);
    current = MadeBook{};
    ahead = MadeBook{};
    bookCard = 0;
    aheadSeed = 0;
    previousExotics = ExoticBook{};
    previousRace = bookRace = RaceKey{};
}
