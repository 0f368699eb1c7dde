// SPDX-License-Identifier: GPL-3.0-or-later
// Odds and payouts from the book, and the odds texts of either mode.
#include "betting/book_odds.h"

#include "betting/bets.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/options_file.h"

#include <cmath>
#include <cstdio>

namespace {
// Converting before the division keeps the fraction: 1 - 3 gives 0.333, where integer division
// would give 0.
double valueOf(OddsForm form) {
    return static_cast<double>(form.to) / form.against;
}
} // namespace

OddsForm nearestForm(double odds) {
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // odds. bookOdds can pass those: a chance of 1 gives 0.84 - 1 = -0.16.
    if (!(odds > 1.0 / ShortestOddsOn)) {
        return {1, ShortestOddsOn};
    }
    // Must come before the cast to int32_t below, which huge or infinite odds would overflow.
    if (odds >= LongestOdds) {
        return {LongestOdds, 1};
    }
    if (odds >= 1.0) {
        const double whole = std::floor(odds);
        const double fraction = odds - whole;
        // The strict comparison sends a tie to the shorter form: 2.5 becomes 2 - 1, while 2.6
        // becomes 3 - 1.
        const int32_t n = static_cast<int32_t>(whole) + (fraction > 0.5 ? 1 : 0);
        return {n, 1};
    }
    // Odds-on: between 1 - (m + 1) and 1 - m for the m with 1/(m + 1) < odds <= 1/m.
    const int32_t m = static_cast<int32_t>(std::floor(1.0 / odds));
    // With odds of 0.4, 1/0.4 is 2.5 and m is 2, so the candidates are 1 - 2 (0.5) and 1 - 3
    // (0.333); the second is nearer and wins. Odds here are above 0.1, so m is at most 9 and m + 1
    // stays within ShortestOddsOn.
    const OddsForm longer{1, m};
    const OddsForm shorter{1, m + 1};
    if (m <= 1) {
        return odds - 0.5 > 1.0 - odds ? OddsForm{1, 1} : OddsForm{1, 2};
    }
    return valueOf(longer) - odds < odds - valueOf(shorter) ? longer : shorter;
}

OddsForm bookOdds(const Book& book, int slot, int kind) {
    if (book.races <= 0 || slot < 0 || slot >= RUNNER_COUNT) {
        return {LongestOdds, 1};
    }
    // Any kind other than 1 or 2 reads the top-three counts.
    const double* counts = kind == 1 ? book.wins : kind == 2 ? book.topTwo : book.topThree;
    const double chance = counts[slot] / book.races;
    if (!(chance > 0.0)) {
        return {LongestOdds, 1};
    }
    // Dividing by the chance gives the whole return per dollar; subtracting 1 takes the stake back
    // out. A chance of 0.2 gives 0.84 / 0.2 - 1 = 3.2, which becomes 3 - 1.
    return nearestForm((1.0 - BookTake) / chance - 1.0);
}

bool winOffered(const Book& book, int slot) {
    if (book.races <= 0 || slot < 0 || slot >= RUNNER_COUNT) {
        return false;
    }
    // The threshold is 0.84 / 100 = 0.0084, so in 1,000 races 9 wins are enough and 8 are not.
    return book.wins[slot] / book.races >= ShortestOfferedChance;
}

// The early return means place and show bets, and all of Classic mode, never wait for the book.
bool betOffered(int slot, int32_t type) {
    if (!honestBook() || type != BET_WIN) {
        return true;
    }
    const Book* book = waitForBook();
    // With no book to judge by, the win bet is allowed.
    return !book || winOffered(*book, slot);
}

int32_t bookGain(OddsForm form, int32_t amount) {
    if (amount <= 0 || form.to <= 0 || form.against <= 0) {
        return 0;
    }
    // A floor of $1 made every odds-on favourite a sure profit for the bettor.
    return clampMoney(static_cast<int64_t>(amount) * form.to / form.against);
}

void formCardText(OddsForm form, char* out, int size) {
    std::snprintf(out, size, "%i - %i", form.to, form.against);
}

void formListText(OddsForm form, char* out, int size) {
    std::snprintf(out, size, "%i/%i", form.to, form.against);
}

namespace {
// The slot's win odds in the mode in force, or `making` while the book is being made.
void winOddsText(int slot, char* out, int size, void (*codeText)(int32_t, char*, int),
                 void (*formText)(OddsForm, char*, int), const char* making) {
    if (!honestBook()) {
        codeText(oddsCode[slot], out, size);
    } else if (const Book* book = readyBook()) {
        // Asked before bookOdds, which caps at 99 - 1 and would show that price for a runner whose
        // chance is too small.
        if (winOffered(*book, slot)) {
            formText(bookOdds(*book, slot, 1), out, size);
        } else {
            std::snprintf(out, size, "%s", LongShotText);
        }
    } else {
        std::snprintf(out, size, "%s", making);
    }
}
} // namespace

void cardOddsText(int slot, char* out, int size) {
    winOddsText(slot, out, size, oddsCardText, formCardText, "...");
}

void listOddsText(int slot, char* out, int size) {
    winOddsText(slot, out, size, oddsListText, formListText, "");
}

double tableReturn(int slot, int kind) {
    if (!honestBook()) {
        return twoDollarReturn(slot, kind);
    }
    const Book* book = waitForBook();
    // Only the win figure is withheld for a long shot; its place and show returns are still worked
    // out below.
    if (!book || (kind == 1 && !winOffered(*book, slot))) {
        return 0.0; // no win bet was taken: the table shows none
    }
    const OddsForm form = bookOdds(*book, slot, kind);
    return 2.0 + 2.0 * form.to / form.against;
}

namespace {
// Both arrays are indexed by kind - 1. The win entry is filled in even for a runner not offered to
// win, but the text then leaves it out.
void offersLine(const Book& book, int slot, int32_t amount, char* out, int size) {
    char forms[3][16];
    int64_t returns[3];
    for (int kind = 1; kind <= 3; ++kind) {
        const OddsForm form = bookOdds(book, slot, kind);
        formCardText(form, forms[kind - 1], sizeof forms[0]);
        returns[kind - 1] = static_cast<int64_t>(amount) + bookGain(form, amount);
    }
    if (!winOffered(book, slot)) {
        std::snprintf(out, size,
                      "Win not offered (%s), place %s, show %s\nA $%i bet returns $%lld to place "
                      "or $%lld to show",
                      LongShotText, forms[1], forms[2], amount, static_cast<long long>(returns[1]),
                      static_cast<long long>(returns[2]));
        return;
    }
    std::snprintf(out, size, "Win %s, place %s, show %s\nA $%i bet returns $%lld, $%lld or $%lld",
                  forms[0], forms[1], forms[2], amount, static_cast<long long>(returns[0]),
                  static_cast<long long>(returns[1]), static_cast<long long>(returns[2]));
}
} // namespace

void betOffersText(const Book& book, int slot, char* out, int size) {
    // The same $10 that betReturnLine assumes for an empty box, so the opening text matches the
    // one shown before a type is chosen.
    offersLine(book, slot, 10, out, size);
}

void betReturnLine(const Book& book, int slot, int32_t type, const std::string& typed,
                   int32_t daysUntilStakes, char* out, int size) {
    const bool empty = typed.find_first_not_of(" \t") == std::string::npos;
    const StakeReading stake = readStake(typed, daysUntilStakes);
    // A box holding only spaces or tabs counts as empty, so any refusal from readStake is ignored
    // and $10 stands in.
    if (!empty && stake.refusal) {
        std::snprintf(out, size, "%s", stake.refusal);
        return;
    }
    const int32_t amount = empty ? 10 : stake.amount;
    if (!isBetType(type)) {
        offersLine(book, slot, amount, out, size);
        return;
    }
    const int kind = betKind(type);
    if (kind == 1 && !winOffered(book, slot)) {
        std::snprintf(out, size, "Not offered to win (%s)\nbet it to place or to show",
                      LongShotText);
        return;
    }
    // Kinds start at 1, so entry 0 of both arrays is a placeholder.
    static constexpr const char* names[] = {"", "win", "place", "show"};
    static constexpr const char* events[] = {"", "if it wins", "if it finishes first or second",
                                             "if it finishes in the first three"};
    const OddsForm form = bookOdds(book, slot, kind);
    char text[16];
    formCardText(form, text, sizeof text);
    // Stake plus gain, summed in 64 bits before clampMoney: $10 at 3 - 1 returns 10 + 30 = $40.
    const int64_t back = static_cast<int64_t>(amount) + bookGain(form, amount);
    std::snprintf(out, size, "$%i to %s at %s\nreturns $%lld %s", amount, names[kind], text,
                  static_cast<long long>(clampMoney(back)), events[kind]);
}
