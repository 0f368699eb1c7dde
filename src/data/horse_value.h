// SPDX-License-Identifier: GPL-3.0-or-later
// What owning a horse costs and brings besides its races: its worth now, the keep of every day
// it is owned, what a sale pays for it, and the purse of a race run in its class.
#pragma once

#include "data/players.h"

#include <cstdint>

// A horse's worth is its running values read back on the purchase curve: a horse bought for
// $P has speed, acceleration and endurance P / 3000, so the mean of the three is worth $3,000 a
// point, training included.
constexpr int32_t WorthPerPoint = 3000;
int32_t horseWorth(const StableHorse& horse);

// Every day a horse is owned costs its keep: a fixed part (stable, feed, farrier) and a part of
// its worth (insurance, the trainer's share), in whole dollars.
constexpr int32_t KeepCostBase = 150;
constexpr double KeepCostRate = 0.001;
int32_t keepCostPerDay(const StableHorse& horse);

// Each player's keep for the day just ended, one ledger line a player: what every horse they
// own costs that day, taken from their bankroll (never below $0). Owner games only. Called by
// the calendar when the date moves on. Returns the total taken from all players.
int64_t chargeKeepCosts();

// Training never takes a value past the best horse money can buy ($300,000: 100).
constexpr int32_t TrainingCeiling = 100;
// The training that follows a race is paid for at what it is expected to add to the horse's
// worth: $1,000 a point of speed, acceleration and endurance together, 1.5 points in a
// specialty and half a point in each other value, each only while below the ceiling.
int32_t trainingFee(const StableHorse& horse);
// Takes the fee from player `number` (never below $0), one ledger line; returns what was taken.
// Called by the owner's race update as the horse trains.
int32_t chargeTraining(int number, const StableHorse& horse);

// What a sale pays: the horse's worth, less a tenth of it for every year of its age (counted
// day by day from the day it was bought, 403 days a year), times its form (its share of
// first-three finishes against the three in ten of an even field, from its third race on, at
// most 15 % either way), less the buyer's margin. Whole dollars, cut toward zero.
constexpr double SaleMargin = 0.10;
constexpr double FormWeight = 0.5;
constexpr double FormLimit = 0.15;
double formFactor(const StableHorse& horse);
int32_t horseSalePrice(const StableHorse& horse, int64_t daysOwned);

// An ordinary race with an owner's horse on its card is run in the class of the best of them,
// for a purse of that class: nine times the entry fee of a horse of its worth, so an owner of an
// average horse of the class gets back nine tenths of its fees in purses. A race of pool horses
// alone is run for the ordinary purse.
// The worth of the best owner's horse entered on the current card; -1 when none is.
int32_t cardClassWorth();
// Where a horse of that worth stands among the pool's horses, 0..1 by strength: a horse bought
// at $15,000 runs like the pool's 25th percentile, $25,000 its median, $100,000 its 75th and
// $300,000 its 92nd to 93rd (the purchase curve), straight in between, a horse trained past
// that toward the very best.
double classPercentile(int32_t worth);
constexpr int32_t ClassPurseFees = 6; // the purse is nine entry fees of the class
int32_t classPurse(int32_t worth);
