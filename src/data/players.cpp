// SPDX-License-Identifier: GPL-3.0-or-later
// The four players with their bankrolls, tickets and stables, and the game-wide turn values.
#include "data/players.h"

#include "data/money.h"

#include <cstring>
#include <string>

Player players[PLAYER_COUNT_MAX];
int32_t gameMode = MODE_RACE_DAY;
int32_t currentPlayer = 1;

int32_t startingMoney() {
    return gameMode == MODE_OWNER ? 35000 : 1000;
}

void resetPlayersForNewGame(int number) {
    Player& p = player(number);
    p.money = startingMoney();
    p.stableCount = 0;
    p.ridesOwnHorses = 0;
    p.freshBankrolls = 0;
    for (StableHorse& h : p.stable) {
        h.schedYear = 2002;
    }
    // A game started in the middle of a race day would otherwise be paid for the tickets of
    // the game it interrupted: the saved calendar puts it on the same race.
    p.tickets = RaceTickets{};
    p.exotics = ExoticTickets{};
    p.doubles = ExoticTickets{};
}

void resetProfits() {
    for (Player& p : players) {
        p.money = startingMoney();
        p.freshBankrolls = 0;
    }
}

bool mayTakeFreshBankroll(const Player& p, int32_t minimumStake) {
    return p.money < minimumStake;
}

void takeFreshBankroll(Player& p) {
    // A whole new bankroll beside the dollar or so left, so the season's count stays exact.
    addMoney(p.money, startingMoney());
    ++p.freshBankrolls;
}

std::string recordName(const Player& p) {
    constexpr const char* Mark = " (fresh)";
    std::string name(p.name, strnlen(p.name, sizeof p.name - 1));
    if (p.freshBankrolls <= 0) {
        return name;
    }
    const size_t room = sizeof p.name - 1 - std::strlen(Mark);
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut; // never half a letter
        }
        name.resize(cut);
    }
    return name + Mark;
}

void clearBetsForNextRace() {
    for (Player& p : players) {
        p.tickets = RaceTickets{};
        p.exotics = ExoticTickets{};
        for (StableHorse& h : p.stable) {
            h.entry = -1;
        }
    }
}

void resetPlayers() {
    std::memset(players, 0, sizeof players);
    gameMode = MODE_RACE_DAY;
    currentPlayer = 1;
}
