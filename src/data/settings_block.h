// SPDX-License-Identifier: GPL-3.0-or-later
// The saved block: calendar, high scores, stakes tables and options, laid out byte for byte as
// settings.stn stores it. Its fields are the game's working values, not copies.
#pragma once

#include <cstddef>
#include <cstdint>

struct HighScore {
    char name[28]; // NUL-terminated
    int32_t money;
};

// One horse of a stakes round's field.
struct StakesEntry {
    float rating;
    int32_t horse;      // pool horse number
    int32_t eliminated; // 1 once the horse is out of the series
};

struct SettingsBlock {
    // The race calendar.
    int32_t day;   // 1..31
    int32_t month; // 1..13; 11 is a month without a name
    int32_t year;
    int32_t daysUntilStakes;
    int32_t raceNumber;      // 1..racesPerDay
    int32_t cardRace;        // race number the current card was drawn for
    HighScore highScores[3]; // best first
    StakesEntry stakesRound4[10];
    StakesEntry stakesRound3[20];
    StakesEntry stakesRound2[40];
    StakesEntry stakesRound1[100];
    int32_t stakesRound; // 0 when no series runs, else 1..4
    int32_t stakesRace;
    uint8_t rankingWork[320]; // scratch of the stakes ranking, saved as it stands
    int32_t announcerOn;
    int32_t racesPerDay;
    int32_t treesOn;
    float postSeconds;
    int32_t postMinutes;
    int32_t postTimeLength; // minutes of post time per race, 1..5
    int32_t playerCount;    // 1..4
};

static_assert(sizeof(SettingsBlock) == 2516, "settings.stn holds exactly 2516 bytes of block");
static_assert(offsetof(SettingsBlock, cardRace) == 20);
static_assert(offsetof(SettingsBlock, highScores) == 24);
static_assert(offsetof(SettingsBlock, stakesRound4) == 120);
static_assert(offsetof(SettingsBlock, stakesRound3) == 240);
static_assert(offsetof(SettingsBlock, stakesRound2) == 480);
static_assert(offsetof(SettingsBlock, stakesRound1) == 960);
static_assert(offsetof(SettingsBlock, stakesRound) == 2160);
static_assert(offsetof(SettingsBlock, stakesRace) == 2164);
static_assert(offsetof(SettingsBlock, rankingWork) == 2168);
static_assert(offsetof(SettingsBlock, announcerOn) == 2488);
static_assert(offsetof(SettingsBlock, racesPerDay) == 2492);
static_assert(offsetof(SettingsBlock, treesOn) == 2496);
static_assert(offsetof(SettingsBlock, postSeconds) == 2500);
static_assert(offsetof(SettingsBlock, postMinutes) == 2504);
static_assert(offsetof(SettingsBlock, postTimeLength) == 2508);
static_assert(offsetof(SettingsBlock, playerCount) == 2512);

// Lives for the whole run. Start-up gives the options their defaults; a load replaces it whole.
extern SettingsBlock settings;

// Puts the block back to all zeroes (the state before start-up), for test fixtures.
void resetSettingsBlock();
