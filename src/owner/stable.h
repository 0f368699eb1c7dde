// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a player's stable: the purchase price and its limits, buying and naming a
// horse, selling one for what it is worth, and the stable row the owner screen has selected.
#pragma once

#include "data/players.h"
#include "data/stable_horse.h"

#include <cstdint>
#include <string>

constexpr int32_t BuyPriceMin = 15000;
constexpr int32_t BuyPriceMax = 300000;
constexpr int32_t BuyPriceStart = 25000;
constexpr int HorseNameMax = 20; // characters of a stable horse's name

// Live for the whole run and shared by all players; not saved.
extern int32_t buyPrice; // the next purchase's price, kept within BuyPriceMin..BuyPriceMax
extern int32_t
    selectedHorse; // stable row 1..10 the scheduling commands and the sale act on; 0 none

// True for a price the price dialog accepts.
bool buyPriceAllowed(int32_t price);
// The price held within the limits (what the price button leaves after its dialog).
int32_t clampBuyPrice(int32_t price);

// The purchase needs more money than the price: an equal amount is not enough.
bool canAfford(const Player& owner, int32_t price);

enum class NameCheck {
    Fits,        // 1..20 characters of printable text, in the record's 27 bytes
    WrongLength, // empty or longer than 20 characters
    TooWide,     // 20 characters or fewer, but more bytes than the record holds
    Undrawable,  // a control character, or bytes that are no UTF-8 text
};
NameCheck checkHorseName(const std::string& name);

enum class Purchase { Bought, StableFull };
// Fills the first free stable place with a new horse named `name` bought for `price`: speed,
// acceleration and endurance price / 3000, no record, no specialty, no day or month of a race
// (the year is this year's), bought today; the price leaves the owner's money. The name must
// already have passed checkHorseName.
Purchase buyStableHorse(Player& owner, const std::string& name, int32_t price);

// The owner's horse in stable row `row` (1..10), or nullptr when the row holds none.
StableHorse* stableRow(Player& owner, int row);
// The current player's selected horse, or nullptr.
StableHorse* selectedStableHorse();

// What a sale pays for the horse on day/month/year: what it is worth now, for its age and its
// form, less the buyer's margin (data/horse_value.h, horseSalePrice). A horse whose purchase
// date is not known counts as bought that day.
int32_t salePrice(const StableHorse& horse, int32_t day, int32_t month, int32_t year);
// The same on the current date.
int32_t salePrice(const StableHorse& horse);
// What an owner is worth today: the bankroll and every horse at its sale price, held to the
// money range. The high scores rank owners by it.
int32_t ownerWorth(const Player& owner);

// Sells the horse of row `row` for its sale price and closes the gap: the horses after it move up
// one place and the last used place is emptied. False (nothing changes) when the row holds no
// horse.
bool sellStableHorse(Player& owner, int row);

// The "next race" column of a stable row: "Unscheduled", or "March 6, 2002(#3)" with the month
// by its calendar number (November 12, December 13; the nameless month 11 as "Month 11").
std::string nextRaceLabel(const StableHorse& horse);

// Price back to $25,000 and no row selected, for start-up and test fixtures.
void resetStables();
