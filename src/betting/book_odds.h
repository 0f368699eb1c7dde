// SPDX-License-Identifier: GPL-3.0-or-later
// Odds and payouts from the book (race/book.h) in Honest book mode: the house take, the card's
// odds forms, each bet type at its own odds, and the texts the screens show. In Classic mode
// the readers here give the design's odds (data/odds_table.h) unchanged.
#pragma once

#include "race/book.h"

#include <cstdint>
#include <optional>
#include <string>

// The house's share of every dollar bet, taken from the fair odds.
constexpr double BookTake = 0.16;

// "to - against": a winning bet gains `to` dollars for every `against` staked. The card's
// forms are "N - 1" for N 1..99 and "1 - M" for M 2..10.
struct OddsForm {
    int32_t to;
    int32_t against;
};
constexpr int32_t LongestOdds = 99;
constexpr int32_t ShortestOddsOn = 10;
constexpr bool operator==(OddsForm a, OddsForm b) {
    return a.to == b.to && a.against == b.against;
}

// The form nearest to odds of `odds` to 1 (ties go to the shorter); anything shorter than
// 1 - 10, or not a number, is 1 - 10; anything longer than 99 - 1 is 99 - 1.
OddsForm nearestForm(double odds);
// The odds the book offers a bet of `kind` (1 win, 2 place, 3 show) on `slot`: the fair odds
// of the chance of finishing first, in the first two or in the first three, less the take.
// A runner that never got there in the book's races is at the longest odds.
OddsForm bookOdds(const Book& book, int slot, int kind);

// The shortest chance of winning the longest odds pay honestly: at 99 - 1 less the take, 0.84 %.
constexpr double ShortestOfferedChance = (1.0 - BookTake) / (LongestOdds + 1);
// The card's, the tote board's and the list's text for a runner not offered to win.
inline constexpr char LongShotText[] = "100+";
// False for a runner the book cannot price to win: its chance of winning in the book's races is
// under ShortestOfferedChance (it may never have won one), so even the longest odds would pay
// it more than it is worth. It shows as "100+" and takes no win bet; place and show stay
// open, priced as ever.
bool winOffered(const Book& book, int slot);
// Whether a bet of `type` (BET_WIN, BET_PLACE, BET_SHOW) on `slot` may be placed: always in
// Classic mode; in Honest book mode every place and show bet, and a win bet on a runner the
// book offers to win. Waits for the book. The placement rule of every bet.
bool betOffered(int slot, int32_t type);
// The title and text of the refusal.
inline constexpr char NotOfferedTitle[] = "Not offered";
inline constexpr char NotOfferedText[] =
    "This horse is not offered to win: its chance is too small for the book's longest odds. "
    "You can bet it to place or to show.";

// What `amount` staked at `form` gains when it wins: the stake times the odds, cut down to
// whole dollars. It may be $0 (a $2 ticket at 1 - 10), and the stake still comes back: a
// winning ticket never returns less than its stake, and never more than its odds.
int32_t bookGain(OddsForm form, int32_t amount);

// "N - 1" / "1 - M" (the card) and "N/1" / "1/M" (the race screen's list and tote board).
void formCardText(OddsForm form, char* out, int size);
void formListText(OddsForm form, char* out, int size);

// ---- The readers the screens use, in either mode ----

// The slot's odds as the card shows them; "..." while the book is being made, "100+" for a
// runner not offered to win.
void cardOddsText(int slot, char* out, int size);
// The slot's odds as the race screen lists them.
void listOddsText(int slot, char* out, int size);
// The results screen's table: what a $2 ticket of `kind` on `slot` is paid, to the cent, by
// the rule the tickets are paid by. Classic: classicReturn for $2 (data/odds_table.h), the
// design's "return", which a ticket's stake joins. Honest book: the stake and the gain at the
// book's price, 2 + 2 x odds (a 1 - 10 winner: 2.20); a ticket's gain is that cut down.
double tableReturn(int slot, int kind);

// The bet dialog's return line in Honest book mode, as it stands after each keystroke and each
// choice of a type: with no type chosen, the slot's three odds and what the typed stake (or
// $10 while the box is empty) returns on each, stake included; with a type, what the stake
// returns at that type's odds and for which finish ("if it wins", "if it finishes first or
// second", "if it finishes in the first three"). A stake that is no stake names the rule
// instead (readStake). betOffersText is the line as the dialog opens.
void betOffersText(const Book& book, int slot, char* out, int size);
void betReturnLine(const Book& book, int slot, int32_t type, const std::string& typed,
                   int32_t daysUntilStakes, char* out, int size);
