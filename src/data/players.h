// SPDX-License-Identifier: GPL-3.0-or-later
// The four players with their bankrolls, tickets and stables, and the game-wide turn values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int PLAYER_COUNT_MAX = 4;
constexpr int STABLE_SIZE = 10;

enum GameMode : int32_t { MODE_RACE_DAY = 2000, MODE_OWNER = 2001 };
enum BetType : int32_t { BET_WIN = -1, BET_PLACE = -2, BET_SHOW = -3 };

// The most tickets one player may hold on one race.
constexpr int TICKETS_PER_RACE = 12;

// The most characters of a player's name (in the record's 27 bytes).
constexpr std::size_t PlayerNameCharacters = 11;

// One horse of a player's stable.
struct StableHorse {
    char name[28];
    int32_t price; // what it cost; a sale pays its value (owner/stable.h, salePrice)
    int32_t speed;
    int32_t acceleration;
    float endurance;
    int32_t specialty; // training: 0 none, 2 speed, 1 acceleration, 4 endurance
    int32_t wins;
    int32_t places;
    int32_t shows;
    int32_t races;
    int32_t entry; // runner number 1..10 in the race being run, -1 when not entered
    int32_t schedDay;
    int32_t schedMonth;
    int32_t schedYear;
    int32_t schedRace;
    // The calendar date it was bought on, which its age and so its sale price count from;
    // year 0 when not known (a game saved before the date was kept), which counts as today.
    int32_t boughtDay;
    int32_t boughtMonth;
    int32_t boughtYear;
};

// A race of the calendar: what a ticket stands on.
struct RaceKey {
    int32_t race; // 1..10 of the day
    int32_t day;
    int32_t month;
    int32_t year;
};
constexpr bool operator==(RaceKey a, RaceKey b) {
    return a.race == b.race && a.day == b.day && a.month == b.month && a.year == b.year;
}

// One bet: its stake left the bankroll when it was placed.
struct Ticket {
    int32_t horse;  // runner number 1..10
    int32_t type;   // BetType
    int32_t amount; // stake in whole dollars, 2 or more
    // The odds when it was taken, oddsTo - oddsAgainst ("5 - 1"). In Classic mode a ticket
    // pays at the odds at the off, which may differ; an Honest book ticket pays at these.
    int32_t oddsTo;
    int32_t oddsAgainst;
};

// A player's tickets on one race, in the order placed: slots 0..count-1 are in use. The
// design's single bet slot is tickets[0]. Cleared after every results screen.
struct RaceTickets {
    RaceKey race; // the race they stand on; meaningful while count > 0
    int32_t count;
    Ticket tickets[TICKETS_PER_RACE];
};

constexpr int EXOTIC_TICKETS_PER_RACE = 8;
constexpr int EXOTIC_ORDERS_MAX = 504; // a superfecta wheel: 9 x 8 x 7

// One exotic ticket (betting/exotics.h): the picks as the slip took them, and what it covers.
struct ExoticTicket {
    int32_t type;     // ExoticType
    int32_t picks[4]; // runner numbers 1..10 in the order picked; 0 past the type's picks
    int32_t box;      // 1: every order of the picks, 0: the picks in their order
    int32_t stake;    // dollars on each order covered
    int32_t orders;   // orders covered: 1, a box's 2, 6 or 24, or a key's
    int32_t total;    // stake x orders, taken from the bankroll when placed
    int32_t
        price[EXOTIC_ORDERS_MAX]; // hundredths to 1 each order was taken at (ticketOrders order)
    // A daily double (picks: this race's horse, then the next race's) once its first leg has
    // won: how many shared that win (1 alone, 2 in a dead heat of two...); 0 before.
    int32_t firstLegLevel;
    // A key: picks[0] alone in this place (1..the type's places), each other place taken by any
    // of keyWith's horses (bit n - 1: runner n), no horse twice; 0: not a key.
    int32_t keyPlace;
    int32_t keyWith;
};

// A player's exotic tickets on one race, in the order placed: 0..count-1 are in use.
struct ExoticTickets {
    int32_t day, month, year, race; // the race they stand on; meaningful while count > 0
    int32_t count;
    ExoticTicket tickets[EXOTIC_TICKETS_PER_RACE];
};

struct Player {
    char name[28];
    int32_t money;
    int32_t stableCount;
    int32_t ridesOwnHorses;
    // Fresh bankrolls taken at the end of a day after going broke, this game; the high scores
    // and the hall of fame mark the name once there is one.
    int32_t freshBankrolls;
    RaceTickets tickets;
    ExoticTickets exotics;
    // Daily doubles whose first leg won, standing on the race of their second leg.
    ExoticTickets doubles;
    StableHorse stable[STABLE_SIZE];
};

// All live for the whole run and are never saved. The four players exist whatever playerCount
// (which lives in the settings block) says; screens address them by number 1..4.
extern Player players[PLAYER_COUNT_MAX];
extern int32_t gameMode;      // GameMode
extern int32_t currentPlayer; // 1..4

// Player number n, 1..4.
inline Player& player(int number) {
    return players[number - 1];
}

// The starting bankroll of the current game mode.
int32_t startingMoney();

// A fresh start for player `number` of a new game: bankroll of the mode, empty stable, no
// ticket.
// Called by the player-name screen for each player in the game.
void resetPlayersForNewGame(int number);

// "Restart" at the end of the day: every player's bankroll back to the mode's start.
void resetProfits();

// The way back for a broke player: at the end of a day, one with less than the smallest bet
// (`minimumStake`) may take the mode's starting bankroll again, alone, added to what is left;
// it is counted.
bool mayTakeFreshBankroll(const Player& p, int32_t minimumStake);
void takeFreshBankroll(Player& p);
// The name as the high scores and the hall of fame record it: marked " (fresh)" once the
// player has taken a fresh bankroll, the name cut (at a letter) to leave the mark room.
std::string recordName(const Player& p);

// Part of the per-race reset: no one holds a ticket, no owned horse is entered.
void clearBetsForNextRace();

// All four players zeroed, the mode race day, player 1's turn: for start-up and test fixtures.
void resetPlayers();
