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

double exoticChance(const ExoticBook& book, ExoticType type, const ExoticOrder& order) {
    if (book.races <= 0) {
        return 0.0;
    }
    if (type == ExoticType::Superfecta) {
        // The first three as counted, the fourth among the runners left as often as each of
        // them finished fourth.
        if (!validPicks(order, 4)) {
            return 0.0;
        }
        double left = 0.0;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            left +=
                std::find(order.slot, order.slot + 3, i) == order.slot + 3 ? book.fourth[i] : 0.0;
        }
        return left > 0.0 ? exoticSeen(book, type, order) / book.races *
                                (book.fourth[order.slot[3]] / left)
                          : 0.0;
    }
    return exoticSeen(book, type, order) / book.races;
}

ExoticPrice priceOfChance(double chance, double seen) {
    const double price = (1.0 - ExoticTake) / chance - 1.0;
    if (!(chance > 0.0) || seen < ExoticMinimumSeen || !(price <= ExoticLongestPrice)) {
        return {false, 0};
    }
    return {true, static_cast<int32_t>(std::floor(std::max(price, 0.0) * 100.0 + 1e-6))};
}

ExoticPrice exoticPrice(const ExoticBook& book, ExoticType type, const ExoticOrder& order) {
    return priceOfChance(exoticChance(book, type, order), exoticSeen(book, type, order));
}

ExoticPrice dailyDoublePrice(const ExoticBook& first, int firstSlot, const ExoticBook& next,
                             int nextSlot) {
    if (first.races <= 0 || next.races <= 0 || !onCard(firstSlot) || !onCard(nextSlot)) {
        return {false, 0};
    }
    const double a = first.wins[firstSlot];
    const double b = next.wins[nextSlot];
    return priceOfChance(a / first.races * (b / next.races), std::min(a, b));
}

int32_t exoticReturn(int32_t stake, int32_t hundredths, double share) {
    if (!(share > 0.0) || stake <= 0) {
        return 0;
    }
    const double gain = std::floor(static_cast<double>(stake) * hundredths * share / 100.0 + 1e-9);
    return clampMoney(static_cast<int64_t>(stake) +
                      static_cast<int64_t>(std::min(gain, static_cast<double>(MoneyLimit))));
}
