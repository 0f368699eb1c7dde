// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table and the day's champion.
#include "betting/high_scores.h"

#include "data/game_state.h"
#include "data/options_file.h"
#include "data/players.h"
#include "owner/stable.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

int32_t endOfDayDelay = 0;

namespace {
struct Entry {
    std::string name;
    int32_t money;
};

bool isFree(const HighScore& h) {
    return h.name[0] == '\0' && h.money == 0;
}

// The name as stored: at most 27 characters and the rest of the field zeroed, so the saved
// bytes of an entry depend on nothing but its name and money.
void store(HighScore& h, const std::string& name, int32_t money) {
    std::memset(h.name, 0, sizeof h.name);
    std::memcpy(h.name, name.data(), std::min(name.size(), sizeof h.name - 1));
    h.money = money;
}
} // namespace

void recordHighScore(HighScore (&table)[3], const char* name, int32_t money) {
    // A bankroll of nothing is no score.
    if (money <= 0) {
        return;
    }
    const std::string who(name ? name : "");
    std::vector<Entry> entries;
    for (const HighScore& h : table) {
        if (isFree(h)) {
            continue;
        }
        const std::string stored(h.name, strnlen(h.name, sizeof h.name));
        if (stored == who) {
            // The name's best stands unless this bankroll beats it.
            if (h.money >= money) {
                return;
            }
            continue;
        }
        entries.push_back({stored, h.money});
    }
    entries.push_back({who, money});
    // Stable: on equal money the entries already there stay above the newcomer.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.money > b.money; });
    for (size_t i = 0; i < 3; ++i) {
        if (i < entries.size()) {
            store(table[i], entries[i].name, entries[i].money);
        } else {
            store(table[i], "", 0);
        }
    }
}

void insertHighScore(int number) {
    const Player& p = player(number);
    // An owner's horses are part of what she has made: they count at what they would sell for.
    recordHighScore(settings.highScores, recordName(recordName(p).c_str(), oddsMode).c_str(),
                    ownerWorth(p));
}

int todaysChampion() {
    int best = 0;
    bool shared = false;
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        if (best == 0 || player(n).money > player(best).money) {
            best = n;
            shared = false;
        } else if (player(n).money == player(best).money) {
            shared = true;
        }
    }
    return settings.playerCount > 1 && !shared ? best : 0;
}

bool endOfDayWaiting() {
    if (endOfDayDelay == -1) {
        endOfDayDelay = 0;
    }
    if (endOfDayDelay < 10) {
        ++endOfDayDelay;
        return true;
    }
    return false;
}

bool dayEndsWithThisRace() {
    return !simMode && settings.raceNumber == settings.racesPerDay;
}

bool stakesRoundEndsWithThisRace() {
    switch (settings.stakesRound) {
    case 4:
        return true;
    case 3:
        return settings.stakesRace >= 2;
    case 2:
        return settings.stakesRace >= 4;
    case 1:
        return settings.stakesRace >= 10;
    default:
        return false;
    }
}
