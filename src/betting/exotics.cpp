// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic bets as rules: pricing from the book's orders, boxes, dead heats and settlement.
#include "betting/exotics.h"

#include "data/money.h"

#include <algorithm>
#include <cmath>

namespace {
bool onCard(int slot) {
    return slot >= 0 && slot < RUNNER_COUNT;
}

// The places a finish covers, in order: for each of the first `depth` places the runners that
// may stand there (a dead heat's runners stand anywhere in the places they share). A place
// shared by k runners is written as the last place it covers, as the engine writes it.
struct PlaceCandidates {
    int8_t slot[RUNNER_COUNT][RUNNER_COUNT];
    int32_t count[RUNNER_COUNT];
};

bool candidates(const FinishingOrder& finish, int32_t depth, PlaceCandidates& out) {
    int32_t finished = 0;
    for (int32_t place : finish.place) {
        finished += place > 0 ? 1 : 0;
    }
    if (depth < 1 || depth > 4 || finished < depth) {
        return false;
    }
    for (int p = 1; p <= depth; ++p) {
        out.count[p - 1] = 0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            const int32_t place = finish.place[i];
            if (place < 1) {
                continue;
            }
            int32_t level = 0;
            for (int32_t other : finish.place) {
                level += other == place ? 1 : 0;
            }
            if (p > place - level && p <= place) {
                out.slot[p - 1][out.count[p - 1]++] = static_cast<int8_t>(i);
            }
        }
    }
    return true;
}

void extend(const PlaceCandidates& c, int32_t depth, int32_t at, ExoticOrder& order,
            WinningOrder* out, int32_t capacity, int32_t& written) {
    if (at >= depth || at >= 4) {
        if (written < capacity) {
            out[written].order = order;
        }
        ++written;
        return;
    }
    for (int k = 0; k < c.count[at]; ++k) {
        const int8_t slot = c.slot[at][k];
        if (std::find(order.slot, order.slot + at, slot) != order.slot + at) {
            continue;
        }
        order.slot[at] = slot;
        extend(c, depth, at + 1, order, out, capacity, written);
    }
    order.slot[at] = -1;
}

bool sameHorses(const ExoticOrder& a, const ExoticOrder& b, int32_t picks) {
    for (int i = 0; i < picks; ++i) {
        if (std::find(b.slot, b.slot + picks, a.slot[i]) == b.slot + picks) {
            return false;
        }
    }
    return true;
}

bool validPicks(const ExoticOrder& order, int32_t picks) {
    for (int i = 0; i < picks; ++i) {
        if (!onCard(order.slot[i]) ||
            std::find(order.slot, order.slot + i, order.slot[i]) != order.slot + i) {
            return false;
        }
    }
    return true;
}

// How far the model is trusted against the counts: a place's chance given the places before is
// (count + weight x model) / (times the places before were seen + weight), so the count rules
// only once the places before were seen many more times than this. Fitted on cards from the
// shipped pool against independent races (bench_exotics): smaller weights let lucky counts of
// outsiders through and overpay them, larger ones stop the counts correcting the model.
constexpr double WinModelWeight = 40.0;
constexpr double PlaceModelWeight = 200.0;
// The model's win chance is the second-place weights to this power: a runner good enough to be
// second often is better still at winning than second place alone says.
constexpr double WinModelPower = 1.5;
// Second place's weights are taken to this power, as the model alone would otherwise pay the
// outsiders' orders a little long.
constexpr double SecondPlacePower = 0.85;
constexpr int ModelIterations = 200;

// The weights of one place (1 second, 2 third, 3 fourth) fitted to the book by maximum
// likelihood: the place is taken from the runners left by the places before, in proportion to
// their weights. `taken` counts how often each runner took the place; every set of places before
// is weighed by how often the book saw it. Fitted by the usual minorise-maximise steps.
void fitPlace(const ExoticBook& book, int place, const double taken[RUNNER_COUNT],
              double weight[RUNNER_COUNT]) {
    for (int x = 0; x < RUNNER_COUNT; ++x) {
        weight[x] = taken[x] > 0.0 ? taken[x] : 0.0;
    }
    for (int it = 0; it < ModelIterations; ++it) {
        double total = 0.0;
        for (int x = 0; x < RUNNER_COUNT; ++x) {
            total += weight[x];
        }
        double exposure[RUNNER_COUNT] = {};
        const auto before = [&](double seen, int a, int b, int c) {
            const double left =
                total - weight[a] - (b >= 0 ? weight[b] : 0.0) - (c >= 0 ? weight[c] : 0.0);
            if (!(seen > 0.0) || !(left > 0.0)) {
                return;
            }
            for (int x = 0; x < RUNNER_COUNT; ++x) {
                exposure[x] += x != a && x != b && x != c ? seen / left : 0.0;
            }
        };
        for (int a = 0; a < RUNNER_COUNT; ++a) {
            if (place == 1) {
                before(book.wins[a], a, -1, -1);
                continue;
            }
            for (int b = 0; b < RUNNER_COUNT; ++b) {
                if (b == a) {
                    continue;
                }
                if (place == 2) {
                    before(book.exacta[a][b], a, b, -1);
                    continue;
                }
                for (int c = 0; c < RUNNER_COUNT; ++c) {
                    if (c != a && c != b) {
                        before(book.trifecta[a][b][c], a, b, c);
                    }
                }
            }
        }
        double sum = 0.0;
        for (int x = 0; x < RUNNER_COUNT; ++x) {
            weight[x] = exposure[x] > 0.0 ? taken[x] / exposure[x] : 0.0;
            sum += weight[x];
        }
        for (int x = 0; x < RUNNER_COUNT; ++x) {
            weight[x] = sum > 0.0 ? weight[x] / sum : 0.0;
        }
    }
}

// The model's chance that `slot` takes place `place` (1..3: second to fourth) with the first
// `place` picks of `order` in front of it.
double modelPlace(const ExoticBook& book, int place, const ExoticOrder& order, int slot) {
    const double* weight = book.placeWeight[place - 1];
    double left = 0.0;
    for (int x = 0; x < RUNNER_COUNT; ++x) {
        left +=
            std::find(order.slot, order.slot + place, x) == order.slot + place ? weight[x] : 0.0;
    }
    return left > 0.0 ? weight[slot] / left : 0.0;
}

// A place's chance given the places before: the count drawn toward the model by its weight.
double blend(double count, double before, double model, double modelWeight) {
    return (count + modelWeight * model) / (before + modelWeight);
}

// The chance of the first `depth` places of `order`, place by place.
double orderChance(const ExoticBook& book, const ExoticOrder& order, int32_t depth) {
    const int8_t* s = order.slot;
    double chance = exoticWinChance(book, s[0]);
    if (depth >= 2) {
        chance *= blend(book.exacta[s[0]][s[1]], book.wins[s[0]], modelPlace(book, 1, order, s[1]),
                        PlaceModelWeight);
    }
    if (depth >= 3) {
        chance *= blend(book.trifecta[s[0]][s[1]][s[2]], book.exacta[s[0]][s[1]],
                        modelPlace(book, 2, order, s[2]), PlaceModelWeight);
    }
    if (depth >= 4) {
        // The book does not count the 5,040 orders of four: the fourth is the model's alone.
        chance *= modelPlace(book, 3, order, s[3]);
    }
    return chance;
}

} // namespace

int32_t exoticPicks(ExoticType type) {
    switch (type) {
    case ExoticType::Exacta:
    case ExoticType::Quinella:
        return 2;
    case ExoticType::Trifecta:
        return 3;
    case ExoticType::Superfecta:
        return 4;
    case ExoticType::DailyDouble:
        return 2;
    }
    return 0;
}

int32_t exoticDepth(ExoticType type) {
    return type == ExoticType::DailyDouble ? 1 : exoticPicks(type);
}

ExoticOrder exoticOrder(int a, int b, int c, int d) {
    return ExoticOrder{{static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c),
                        static_cast<int8_t>(d)}};
}

bool operator==(const ExoticOrder& a, const ExoticOrder& b) {
    return std::equal(a.slot, a.slot + 4, b.slot);
}

int32_t boxOrders(ExoticType type, const ExoticOrder& picks, ExoticOrder out[24]) {
    const int32_t n = exoticPicks(type);
    if (type == ExoticType::DailyDouble) {
        if (!onCard(picks.slot[0]) || !onCard(picks.slot[1])) {
            return 0;
        }
        out[0] = exoticOrder(picks.slot[0], picks.slot[1]);
        return 1;
    }
    if (!validPicks(picks, n)) {
        return 0;
    }
    ExoticOrder order = exoticOrder(-1);
    std::copy(picks.slot, picks.slot + n, order.slot);
    std::sort(order.slot, order.slot + n);
    if (type == ExoticType::Quinella) {
        out[0] = order;
        return 1;
    }
    int32_t written = 0;
    do {
        out[written++] = order;
    } while (std::next_permutation(order.slot, order.slot + n));
    return written;
}

int32_t winningOrders(const FinishingOrder& finish, int32_t depth, WinningOrder* out,
                      int32_t capacity) {
    PlaceCandidates c;
    if (!candidates(finish, depth, c)) {
        return 0;
    }
    ExoticOrder order = exoticOrder(-1);
    int32_t written = 0;
    extend(c, depth, 0, order, out, capacity, written);
    // Every order a dead heat makes has as many ways to go on as any other, so the pool's
    // shares are equal.
    for (int k = 0; k < std::min(written, capacity); ++k) {
        out[k].share = 1.0 / written;
    }
    return std::min(written, capacity);
}

double exoticShare(ExoticType type, const ExoticOrder& order, const FinishingOrder& finish) {
    const int32_t depth = exoticDepth(type);
    const int32_t picks = type == ExoticType::DailyDouble ? 1 : depth;
    if (!validPicks(order, picks)) {
        return 0.0;
    }
    // Ten runners level for one place make 10 x 9 x 8 x 7 orders at most.
    WinningOrder won[5040];
    const int32_t n = winningOrders(finish, depth, won, 5040);
    double share = 0.0;
    for (int k = 0; k < n; ++k) {
        const bool match = type == ExoticType::Quinella
                               ? sameHorses(won[k].order, order, 2)
                               : std::equal(order.slot, order.slot + depth, won[k].order.slot);
        share += match ? won[k].share : 0.0;
    }
    return share;
}

ExoticBook makeExoticBook(const std::vector<FinishingOrder>& orders) {
    ExoticBook book{};
    book.races = static_cast<int32_t>(orders.size());
    std::vector<WinningOrder> won(5040);
    for (const FinishingOrder& finish : orders) {
        for (int depth = 1; depth <= 4; ++depth) {
            const int32_t n = winningOrders(finish, depth, won.data(), 5040);
            for (int k = 0; k < n; ++k) {
                const int8_t* s = won[k].order.slot;
                const double share = won[k].share;
                if (depth == 1) {
                    book.wins[s[0]] += share;
                } else if (depth == 2) {
                    book.exacta[s[0]][s[1]] += share;
                } else if (depth == 3) {
                    book.trifecta[s[0]][s[1]][s[2]] += share;
                } else {
                    book.fourth[s[3]] += share;
                }
            }
        }
    }
    double taken[3][RUNNER_COUNT] = {};
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        for (int b = 0; b < RUNNER_COUNT; ++b) {
            taken[0][b] += book.exacta[a][b];
            for (int c = 0; c < RUNNER_COUNT; ++c) {
                taken[1][c] += book.trifecta[a][b][c];
            }
        }
    }
    std::copy(book.fourth, book.fourth + RUNNER_COUNT, taken[2]);
    for (int place = 1; place <= 3; ++place) {
        fitPlace(book, place, taken[place - 1], book.placeWeight[place - 1]);
    }
    double total = 0.0;
    for (int x = 0; x < RUNNER_COUNT; ++x) {
        const double w = book.placeWeight[0][x];
        book.winModel[x] = w > 0.0 ? std::pow(w, WinModelPower) : 0.0;
        total += book.winModel[x];
        book.placeWeight[0][x] = w > 0.0 ? std::pow(w, SecondPlacePower) : 0.0;
    }
    for (double& w : book.winModel) {
        w = total > 0.0 ? w / total : 0.0;
    }
    return book;
}

double exoticSeen(const ExoticBook& book, ExoticType type, const ExoticOrder& order) {
    const int8_t* s = order.slot;
    switch (type) {
    case ExoticType::Exacta:
        return validPicks(order, 2) ? book.exacta[s[0]][s[1]] : 0.0;
    case ExoticType::Quinella:
        return validPicks(order, 2) ? book.exacta[s[0]][s[1]] + book.exacta[s[1]][s[0]] : 0.0;
    case ExoticType::Trifecta:
        return validPicks(order, 3) ? book.trifecta[s[0]][s[1]][s[2]] : 0.0;
    case ExoticType::Superfecta:
        return validPicks(order, 4) ? book.trifecta[s[0]][s[1]][s[2]] : 0.0;
    case ExoticType::DailyDouble:
        return 0.0;
    }
    return 0.0;
}

double exoticWinChance(const ExoticBook& book, int slot) {
    if (book.races <= 0 || !onCard(slot)) {
        return 0.0;
    }
    return blend(book.wins[slot], book.races, book.winModel[slot], WinModelWeight);
}

double exoticChance(const ExoticBook& book, ExoticType type, const ExoticOrder& order) {
    if (book.races <= 0 || type == ExoticType::DailyDouble) {
        return 0.0;
    }
    const int32_t depth = exoticDepth(type);
    if (!validPicks(order, depth)) {
        return 0.0;
    }
    if (type == ExoticType::Quinella) {
        return orderChance(book, order, 2) +
               orderChance(book, exoticOrder(order.slot[1], order.slot[0]), 2);
    }
    return orderChance(book, order, depth);
}

ExoticPrice priceOfChance(double chance) {
    const double price = (1.0 - ExoticTake) / chance - 1.0;
    if (!(chance > 0.0) || !(price <= ExoticLongestPrice)) {
        return {false, 0};
    }
    return {true, static_cast<int32_t>(std::floor(std::max(price, 0.0) * 100.0 + 1e-6))};
}

ExoticPrice exoticPrice(const ExoticBook& book, ExoticType type, const ExoticOrder& order) {
    return priceOfChance(exoticChance(book, type, order));
}

ExoticPrice dailyDoublePrice(const ExoticBook& first, int firstSlot, const ExoticBook& next,
                             int nextSlot) {
    if (first.races <= 0 || next.races <= 0 || !onCard(firstSlot) || !onCard(nextSlot)) {
        return {false, 0};
    }
    return priceOfChance(exoticWinChance(first, firstSlot) * exoticWinChance(next, nextSlot));
}

int32_t exoticReturn(int32_t stake, int32_t hundredths, double share) {
    if (!(share > 0.0) || stake <= 0) {
        return 0;
    }
    const double gain = std::floor(static_cast<double>(stake) * hundredths * share / 100.0 + 1e-9);
    return clampMoney(static_cast<int64_t>(stake) +
                      static_cast<int64_t>(std::min(gain, static_cast<double>(MoneyLimit))));
}
