// SPDX-License-Identifier: GPL-3.0-or-later
// What the results add to the day's ledger (data/day_ledger.h) and to the hall of fame
// (data/hall_of_fame.h): settled tickets and purses, the best days, the stakes champions.
#pragma once

#include "data/day_ledger.h"

#include <cstdint>

// The race's results left: every open ticket settled with what it was credited and its horse's
// place, and the purses won. Called by leaveResults after the credit.
void noteRaceSettled();

// The return an open ticket is due from the results on screen (its settlement's winnings and
// stake), 0 when it is beaten or its race not yet run.
int32_t ticketDue(int number, const LedgerLine& line);

// The final's winner as settled, its owner, odds at the off and $2 win price. Called by
// leaveResults of the final, before the pool is renewed; writes hall.txt.
void recordStakesChampion();
// Each player's day (dated day, month, year), once its last race is credited: the best days by
// profit.
void recordBestDays(const int32_t date[3]);
// The owners' purse shares of the race just credited.
void recordPurses();
