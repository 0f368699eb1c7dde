// SPDX-License-Identifier: GPL-3.0-or-later
// The season before the first day: pool horses' past runs made by the race engine off screen.
#include "race/past_season.h"

#include "data/calendar.h"
#include "data/field_strength.h"
#include "data/horse_file.h"
#include "data/settings_block.h"
#include "race/race_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {
constexpr float HorseLength = 106.0f; // the margins' length, as the race screen measures them
constexpr float PostLine = 12.0f;
constexpr int32_t DaysBetweenMeetings = 7;
// The win odds the public would have made: the win model's chance less the win pool's take, as
// "N/1" up to 99/1, or "1/N" odds on down to 1/20.
constexpr double PublicTake = 0.16;

void dayBefore(int32_t& day, int32_t& month, int32_t& year) {
    if (--day >= 1) {
        return;
    }
    day = 31;
    if (--month < 1) {
        month = 13;
        --year;
    }
}

// The meeting dates of a season of `meetings` ending before the day, oldest first: a week
// apart, on months with a name.
struct Date {
    int32_t day, month, year;
};
std::vector<Date> meetingDates(int32_t meetings, Date first) {
    std::vector<Date> dates;
    Date d = first;
    while (static_cast<int32_t>(dates.size()) < meetings) {
        for (int32_t k = 0; k < DaysBetweenMeetings; ++k) {
            dayBefore(d.day, d.month, d.year);
        }
        while (monthName(d.month) == nullptr) {
            dayBefore(d.day, d.month, d.year);
        }
        dates.push_back(d);
    }
    std::reverse(dates.begin(), dates.end());
    return dates;
}

// One race of `field` from `seed`: each slot's run line, places settled by saddle where the
// engine left runners level.
void runPastRace(RaceField& field, uint32_t seed, int32_t day, int32_t month, int32_t year,
                 int32_t raceNumber, RunLine out[RUNNER_COUNT]) {
    int32_t fieldSize = 0;
    double chance[RUNNER_COUNT] = {};
    double total = 0.0;
    for (Runner& r : field) {
        freshRunnerForRace(r);
        fieldSize += r.filled ? 1 : 0;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        chance[i] = field[i].filled ? std::exp(runnerStrength(field[i])) : 0.0;
        total += chance[i];
    }
    RaceState race = freshRaceState();
    setRaceAtGate(race);
    openGate(race, field, seed);
    int32_t early[RUNNER_COUNT] = {};
    int32_t margin[RUNNER_COUNT] = {};
    bool earlyTaken = false;
    bool marginsTaken = false;
    for (int32_t step = 0; step < RaceStepLimit && !race.finished; ++step) {
        raceStep(race, field);
        if (!earlyTaken && race.racePhase >= 2) {
            earlyTaken = true;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                early[i] = field[i].filled ? field[i].place : 0;
            }
        }
        if (marginsTaken) {
            continue;
        }
        float lead = -1e30f;
        bool atPost = false;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (field[i].filled) {
                lead = std::max(lead, race.x[i]);
                atPost = atPost || race.x[i] + HorseLength >= race.finishX + PostLine;
            }
        }
        if (atPost) {
            marginsTaken = true;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                const float gap = field[i].filled ? (lead - race.x[i]) / HorseLength : 0.0f;
                margin[i] = static_cast<int32_t>(std::lround(std::max(gap, 0.0f) * 10.0f));
            }
        }
    }
    int order[RUNNER_COUNT];
    std::iota(order, order + RUNNER_COUNT, 0);
    std::stable_sort(order, order + RUNNER_COUNT, [&field](int a, int b) {
        const int32_t pa = field[a].filled ? field[a].place : 99;
        const int32_t pb = field[b].filled ? field[b].place : 99;
        return pa < pb;
    });
    int32_t settled[RUNNER_COUNT] = {};
    for (int k = 0; k < RUNNER_COUNT; ++k) {
        settled[order[k]] = k + 1;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        RunLine& run = out[i];
        run = RunLine{};
        if (!field[i].filled) {
            continue;
        }
        run.day = day;
        run.month = month;
        run.year = year;
        run.race = raceNumber;
        run.fieldSize = fieldSize;
        run.saddle = i + 1;
        run.place = std::clamp(settled[i], 1, fieldSize);
        for (int j = 0; j < RUNNER_COUNT; ++j) {
            run.deadHeat |= j != i && field[j].filled && field[j].place == field[i].place;
        }
        const double p = total > 0.0 ? chance[i] / total : 0.0;
        const double n = p > 0.0 ? (1.0 - PublicTake) / p - 1.0 : 99.0;
        if (n >= 1.0) {
            std::snprintf(run.odds, sizeof run.odds, "%i/1",
                          static_cast<int>(std::min(std::lround(n), 99L)));
        } else { // odds on: "1/2" and shorter
            std::snprintf(
                run.odds, sizeof run.odds, "1/%i",
                static_cast<int>(std::clamp(std::lround(1.0 / std::max(n, 0.01)), 1L, 20L)));
        }
        int32_t behind = 0;
        for (int j = 0; j < RUNNER_COUNT && run.place > 1; ++j) {
            if (field[j].filled && settled[j] <= run.place) {
                behind = std::max(behind, margin[j]);
            }
        }
        run.marginTenths = std::min(behind, 99999);
        run.earlyPlace = std::clamp(early[i], 0, RUNNER_COUNT);
    }
}
} // namespace

bool poolHasNoPast() {
    for (int n = 1; n <= HorsePoolSize; ++n) {
        if (poolHistories[n].count > 0) {
            return false;
        }
    }
    return true;
}

int32_t runPastSeason(int32_t firstDay, int32_t firstMonth, int32_t firstYear,
                      void (*progress)(int32_t done, int32_t of)) {
    // The pool as its files stand; a horse that cannot be read has no past to give.
    std::vector<Runner> pool(HorsePoolSize + 1);
    std::vector<int> horses;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        if (readRunnerFromFile(pool[n], n)) {
            horses.push_back(n);
        }
    }
    const int32_t perDay = std::min<int32_t>(static_cast<int32_t>(horses.size()) / RUNNER_COUNT,
                                             settings.racesPerDay > 0 ? settings.racesPerDay : 10);
    if (perDay < 1) {
        return 0;
    }
    const int32_t needed = static_cast<int32_t>(horses.size()) * PastSeasonRuns;
    const int32_t meetings = (needed + perDay * RUNNER_COUNT - 1) / (perDay * RUNNER_COUNT);
    // The season's own stream, from the date it ends on and the pool's size.
    RaceRandom random;
    raceSrand(random, static_cast<uint32_t>(calendarDayNumber(firstDay, firstMonth, firstYear)) *
                              2654435761u ^
                          static_cast<uint32_t>(horses.size()));
    std::vector<int32_t> runs(HorsePoolSize + 1, 0);
    int32_t raced = 0;
    const std::vector<Date> dates = meetingDates(meetings, {firstDay, firstMonth, firstYear});
    for (int32_t m = 0; m < meetings; ++m) {
        const auto [day, month, year] = dates[static_cast<size_t>(m)];
        // The horses with the fewest runs, drawn in a random order among equals.
        std::vector<int> today = horses;
        for (size_t k = today.size(); k > 1; --k) {
            std::swap(today[k - 1], today[static_cast<size_t>(raceRand(random)) % k]);
        }
        std::stable_sort(today.begin(), today.end(),
                         [&runs](int a, int b) { return runs[a] < runs[b]; });
        for (int32_t race = 0; race < perDay; ++race) {
            RaceField field{};
            bool any = false;
            for (int s = 0; s < RUNNER_COUNT; ++s) {
                const int n = today[static_cast<size_t>(race * RUNNER_COUNT + s)];
                if (runs[n] >= PastSeasonRuns) {
                    continue; // a short field rather than an eleventh run
                }
                field[s] = pool[n];
                any = true;
            }
            if (!any) {
                continue;
            }
            const uint32_t seed = static_cast<uint32_t>(raceRand(random)) << 15 |
                                  static_cast<uint32_t>(raceRand(random));
            RunLine lines[RUNNER_COUNT];
            runPastRace(field, seed, day, month, year, race + 1, lines);
            for (int s = 0; s < RUNNER_COUNT; ++s) {
                if (field[s].filled) {
                    const int n = field[s].fileNumber;
                    addRun(poolHistories[n], lines[s]);
                    ++runs[n];
                }
            }
            ++raced;
        }
        if (progress) {
            progress(m + 1, meetings);
        }
    }
    saveHistoryFile();

    return raced;
}
