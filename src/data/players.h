// The four players with their bankrolls, held bets and stables, and the game-wide turn values.
#pragma once

#include <cstdint>

constexpr int PLAYER_COUNT_MAX = 4;
constexpr int STABLE_SIZE = 10;

enum GameMode : int32_t { MODE_RACE_DAY = 2000, MODE_OWNER = 2001 };
enum BetType : int32_t { BET_WIN = -1, BET_PLACE = -2, BET_SHOW = -3 };

constexpr int32_t NO_BET_DAY = -11;          // betDay of a player who holds no bet
constexpr int32_t CANCELLED_BET_YEAR = 2000; // betYear of a bet cancelled for lack of money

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

constexpr int EXOTIC_TICKETS_PER_RACE = 8;
constexpr int EXOTIC_ORDERS_MAX = 24; // a superfecta box

// One exotic ticket (betting/exotics.h): the picks as the slip took them, and what it covers.
struct ExoticTicket {
    int32_t type;     // ExoticType
    int32_t picks[4]; // runner numbers 1..10 in the order picked; 0 past the type's picks
    int32_t box;      // 1: every order of the picks, 0: the picks in their order
    int32_t stake;    // dollars on each order covered
    int32_t orders;   // orders covered: 1, 2, 6 or 24
    int32_t total;    // stake x orders, taken from the bankroll when placed
    int32_t price[EXOTIC_ORDERS_MAX]; // hundredths to 1 each order was taken at (boxOrders order)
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
    int32_t betRace;
    int32_t betHorse; // runner number 1..10
    int32_t betType;  // BetType
    int32_t betAmount;
    int32_t betDay; // NO_BET_DAY when no bet is held
    int32_t betMonth;
    int32_t betYear;
    ExoticTickets exotics;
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

// A fresh start for player `number` of a new game: bankroll of the mode, empty stable, no bet.
// Called by the player-name screen for each player in the game.
void resetPlayersForNewGame(int number);

// "Restart" at the end of the day: every player's bankroll back to the mode's start.
void resetProfits();

// Part of the per-race reset: no one holds a bet, no owned horse is entered.
void clearBetsForNextRace();

// All four players zeroed, the mode race day, player 1's turn: for start-up and test fixtures.
void resetPlayers();
