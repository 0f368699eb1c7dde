// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a player's stable: price limits, buying, a horse's value and its sale, and the
// selected row.
#include "owner/stable.h"

#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/horse_value.h"
#include "data/money.h"
#include "data/race_history.h"
#include "data/settings_block.h"
#include "data/text_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps each stable as a packed array: the first stableCount entries are owned horses, a purchase
// fills the next one and a sale closes the gap. Screen rows count from 1 while array entries count
// from 0, and stableRow does the conversion and the bounds check for selection and sale. Buying
// and selling also report to the race history and the money ledger, so the order of those calls
// around the change of stableCount matters. The price on offer and the selected row are shared by
// all players.
int32_t buyPrice = BuyPriceStart;
int32_t selectedHorse = 0;

bool buyPriceAllowed(int32_t price) {
    return price >= BuyPriceMin && price <= BuyPriceMax;
}

int32_t clampBuyPrice(int32_t price) {
    return price < BuyPriceMin ? BuyPriceMin : price > BuyPriceMax ? BuyPriceMax : price;
}

// Strictly more than the price: a player with exactly 25,000 cannot buy at 25,000, so a purchase
// never leaves the owner at zero.
bool canAfford(const Player& owner, int32_t price) {
    return owner.money > price;
}

NameCheck checkHorseName(const std::string& name) {
    // The letters a player's own name may have; a name counts its characters, and the record
    // (and every file it reaches) holds 27 bytes of them.
    const std::size_t bytes = sizeof(StableHorse::name) - 1;
    switch (checkNameFits(name, HorseNameMax, bytes)) {
    case NameFit::Fits:
        return NameCheck::Fits;
    case NameFit::Unprintable:
        return NameCheck::Undrawable;
    case NameFit::Empty:
        return NameCheck::WrongLength;
    case NameFit::TooLong:
        // TooLong covers two limits. Too many characters is a wrong length; a name within that
        // count whose multi-byte characters overflow the record's bytes is too wide.
        return characterCount(name) > static_cast<std::size_t>(HorseNameMax)
                   ? NameCheck::WrongLength
                   : NameCheck::TooWide;
    }
    return NameCheck::Undrawable;
}

// Checks for a free place and nothing else; price range, funds and name are the caller's to check
// first.
Purchase buyStableHorse(Player& owner, const std::string& name, int32_t price) {
    if (owner.stableCount >= STABLE_SIZE) {
        return Purchase::StableFull;
    }
    if (owner.stableCount < 0) {
        owner.stableCount = 0;
    }
    StableHorse& horse = owner.stable[owner.stableCount];
    std::memset(&horse, 0, sizeof horse);
    // The record was just zeroed, so copying at most one byte less than the field keeps the name
    // terminated.
    std::memcpy(horse.name, name.data(),
                name.size() < sizeof horse.name ? name.size() : sizeof horse.name - 1);
    horse.price = price;
    // Whole-number division: a price of 25,000 gives 8 in each of the three abilities.
    horse.speed = price / 3000;
    horse.acceleration = price / 3000;
    horse.endurance = static_cast<float>(price / 3000);
    horse.entry = -1;
    // No day or month yet, but this year's: the year commands then count from today, as they
    // do after "Unschedule", instead of from a year left in the emptied place.
    horse.schedYear = settings.year;
    horse.boughtDay = settings.day;
    horse.boughtMonth = settings.month;
    horse.boughtYear = settings.year;
    // Told before the count goes up, while stableCount is still the new horse's index. The history
    // takes a player index from 0, moveMoney a player number from 1.
    stableHorseBought(static_cast<int>(&owner - players), owner.stableCount);
    ++owner.stableCount;
    moveMoney(static_cast<int>(&owner - players) + 1, LedgerKind::HorseBought,
              -static_cast<int64_t>(price));
    return Purchase::Bought;
}

int32_t ownerWorth(const Player& owner) {
    // Summed in 64 bits so that money plus several sale prices cannot overflow before the clamp.
    int64_t worth = owner.money;
    for (int i = 0; i < owner.stableCount && i < STABLE_SIZE; ++i) {
        worth += salePrice(owner.stable[i]);
    }
    return clampMoney(worth);
}

StableHorse* stableRow(Player& owner, int row) {
    if (row < 1 || row > STABLE_SIZE || row > owner.stableCount) {
        return nullptr;
    }
    return &owner.stable[row - 1];
}

StableHorse* selectedStableHorse() {
    if (currentPlayer < 1 || currentPlayer > PLAYER_COUNT_MAX) {
        return nullptr;
    }
    return stableRow(player(currentPlayer), selectedHorse);
}

int32_t salePrice(const StableHorse& horse, int32_t day, int32_t month, int32_t year) {
    int64_t owned = 0;
    // A purchase year of 0 means no purchase date, and the horse is priced as owned for zero days.
    if (horse.boughtYear != 0) {
        owned = calendarDayNumber(day, month, year) -
                calendarDayNumber(horse.boughtDay, horse.boughtMonth, horse.boughtYear);
    }
    return horseSalePrice(horse, owned);
}

int32_t salePrice(const StableHorse& horse) {
    return salePrice(horse, settings.day, settings.month, settings.year);
}

bool sellStableHorse(Player& owner, int row) {
    StableHorse* sold = stableRow(owner, row);
    if (!sold) {
        return false;
    }
    // Priced before the shift below, which overwrites the entry sold points to.
    const int32_t price = salePrice(*sold);
    moveMoney(static_cast<int>(&owner - players) + 1, LedgerKind::HorseSold, price);
    stableHorseSold(static_cast<int>(&owner - players), row - 1, owner.stableCount);
    // Selling row 2 of 4 moves entries 2 and 3 down to 1 and 2, then clears entry 3.
    for (int k = row - 1; k + 1 < owner.stableCount; ++k) {
        owner.stable[k] = owner.stable[k + 1];
    }
    std::memset(&owner.stable[owner.stableCount - 1], 0, sizeof(StableHorse));
    --owner.stableCount;
    return true;
}

std::string nextRaceLabel(const StableHorse& horse) {
    if (isUnscheduled(horse)) {
        return "Unscheduled";
    }
    char text[64];
    if (const char* month = monthName(horse.schedMonth)) {
        std::snprintf(text, sizeof text, "%s %i, %i(#%i)", month, horse.schedDay, horse.schedYear,
                      horse.schedRace);
    } else {
        // The calendar's nameless month 11: a missed deadline on 31 October lands there.
        std::snprintf(text, sizeof text, "Month %i %i, %i(#%i)", horse.schedMonth, horse.schedDay,
                      horse.schedYear, horse.schedRace);
    }
    return text;
}

void resetStables() {
    buyPrice = BuyPriceStart;
    selectedHorse = 0;
}
