// SPDX-License-Identifier: GPL-3.0-or-later
// Money arithmetic that cannot wrap: every bankroll, payout and credit of the game goes through
// it, so unlimited stakes on stakes days or a long winning run never turn a fortune negative.
#pragma once

#include <cstdint>

// The most a bankroll, a payout or a credit can hold.
constexpr int32_t MoneyLimit = 2147483647;

// The amount held within 0..MoneyLimit: what a 64-bit sum or product becomes when it is stored.
constexpr int32_t clampMoney(int64_t amount) {
    return amount < 0 ? 0 : amount > MoneyLimit ? MoneyLimit : static_cast<int32_t>(amount);
}

// money + amount (amount may be negative), held within 0..MoneyLimit.
constexpr void addMoney(int32_t& money, int64_t amount) {
    money = clampMoney(static_cast<int64_t>(money) + amount);
}
