// SPDX-License-Identifier: GPL-3.0-or-later
// A whole race day of ten races played through the real screens headless (two players betting
// on the card and on the bet slip, every race watched to the post, every results screen left
// with its saves), every frame timed: the longest and the 99th-percentile frame. Beside it, in
// the same run, a pacing floor: a thread that asks to wake every 16.7 ms, and how late the
// machine woke it, which is as short as any frame can be made on these cores. Time it on two:
//
//   taskset -c 0,1 build/bench/bench_race_day_frames
//
// The game runs on the fixed-step clock, so a frame's time is its work and not a wait for the
// display; the saves go to the writer thread as in the real game. On that clock the slip waits
// for its book where the real game shows the slip without prices until they are made, so the
// players here open it once its prices show.
#include "book/book.h"
#include "data/atomic_file.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/paths.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/headless_player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double median, p99, longest;
};

Figures figuresOf(std::vector<double> v) {
    if (v.empty()) {
        return {0, 0, 0};
    }
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    return {at(0.5), at(0.99), v.back()};
}

int coresWeMayUse() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}
} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX");
    folder = mkdtemp(folder.data());
    setGameFolder(folder);
    setWritesOffFrame(true);

    HeadlessPlayer p;
    if (!p.boot() || !p.startNewGame(IDM_RACE_DAY_MODE, {"Ann", "Bob"})) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }

    // The pacing floor, beside the day on the same cores.
    std::atomic<bool> dayOver{false};
    std::vector<double> lateness;
    std::thread pacer([&] {
        const auto period = std::chrono::microseconds(16667);
        Clock::time_point due = Clock::now() + period;
        while (!dayOver.load()) {
            std::this_thread::sleep_until(due);
            lateness.push_back(ms(Clock::now() - due));
            due += period;
            if (Clock::now() > due) {
                due = Clock::now() + period; // a wake missed by a whole period starts afresh
            }
        }
    });

    std::vector<double> frames;
    std::map<int, std::pair<int, double>> slowByState; // frames over 33 ms, and the longest
    double longest = 0.0;
    std::string longestWhere;
    Clock::time_point last = Clock::now();
    int beganOn = gameState; // the screen the next frame begins on: the last one's end
    const char* doing = "";  // what the players are doing, for the slow frames' list
    std::vector<std::string> slowFrames;
    p.afterEachFrame = [&] {
        const Clock::time_point now = Clock::now();
        const double t = ms(now - last);
        last = now;
        frames.push_back(t);
        if (t > 33.0 && slowFrames.size() < 40) {
            char line[96];
            std::snprintf(line, sizeof line, "  %.1f ms, race %i, %s", t, settings.raceNumber,
                          doing);
            slowFrames.push_back(line);
        }
        if (t > 33.0) {
            auto& slow = slowByState[beganOn];
            ++slow.first;
            slow.second = std::max(slow.second, t);
        }
        if (t > longest) {
            longest = t;
            longestWhere = "race " + std::to_string(settings.raceNumber) + ", began on state " +
                           std::to_string(beganOn);
        }
        beganOn = gameState;
    };

    for (int race = 1; race <= 10; ++race) {
        doing = "the card";
        p.frames(30);
        doing = "a bet placed in the dialog";
        p.placeBet(1, 1 + race % 10, IDC_BET_WIN, "20");
        p.placeBet(2, 1 + (race * 3) % 10, IDC_BET_SHOW, "50");
        // An exacta on the slip: the slip, its type, two horses, $2, Place, back to the card.
        p.click(190, 131);
        // A player opens the slip once its prices show; the frames in between are timed too.
        doing = "the card, the slip's prices being made";
        p.runUntil([] { return readyExoticBook() != nullptr; }, 3000);
        doing = "the bet slip";
        p.click(715, 191);
        if (gameState == STATE_BET_SLIP) {
            p.click(217, 138);
            p.click(176, 208 + 28 * (race % 10));
            p.click(176, 208 + 28 * ((race + 4) % 10));
            p.click(496, 241);
            p.click(545, 390);
            p.click(712, 87);
        }
        doing = "the race";
        if (!p.watchTheRace()) {
            std::fprintf(stderr, "race %i did not reach its results\n", race);
            break;
        }
        doing = "the results";
        p.frames(60);
        if (race < 10) {
            doing = "the results left";
            p.click(411, 539); // OK: the results left, the race's saves handed over
            doing = "the next card";
            p.frames(30);
        }
    }
    dayOver = true;
    pacer.join();
    waitForWrites();

    const Figures f = figuresOf(frames);
    const Figures floor = figuresOf(lateness);
    std::printf("a ten-race day of two players through the real screens, on %i core(s)\n",
                coresWeMayUse());
    std::printf("frames %zu: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms (%s)\n",
                frames.size(), f.median, f.p99, f.longest, longestWhere.c_str());
    std::printf("pacing floor, %zu wakes of 16.7 ms in the same run: late by median %.2f ms, "
                "99th percentile %.2f ms, longest %.2f ms\n",
                lateness.size(), floor.median, floor.p99, floor.longest);
    std::printf("frames over 33 ms: %zu\n",
                static_cast<size_t>(std::count_if(frames.begin(), frames.end(),
                                                  [](double t) { return t > 33.0; })));
    for (const std::string& line : slowFrames) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& [state, slow] : slowByState) {
        std::printf("  began on state %i: %i over 33 ms, longest %.2f ms\n", state, slow.first,
                    slow.second);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
