// SPDX-License-Identifier: GPL-3.0-or-later
// What the screens cost a laptop: the CPU time of the real game held at its 60 frames a second
// on the title, the betting screen, the owner screen and a race, with frames
// that changed nothing presented again (as the game did) and skipped (as it does now), side by
// side. The two ways take turns second by second over the same stretch of each screen, so a
// busy machine weighs on both alike.
//
// Usage: bench_idle_cpu [SECONDS] [--x11] [--xserver PID]
//   SECONDS   of each screen in each way (10)
//   --x11     present into the X display in $DISPLAY (Xvfb) instead of SDL's dummy driver
//   --xserver the X server's process id: its CPU time is shown too
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/game.h"
#include "support/headless_player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {
double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// utime + stime of another process, in seconds; 0 when it cannot be read.
double processSeconds(long pid) {
    if (pid <= 0) {
        return 0;
    }
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    // Fields after the command name: state is field 3, utime 14 and stime 15.
    const char* p = stat.c_str() + close + 2;
    unsigned long long utime = 0, stime = 0;
    for (int field = 3; field < 14; ++field) {
        p = std::strchr(p, ' ');
        if (!p) {
            return 0;
        }
        ++p;
    }
    if (std::sscanf(p, "%llu %llu", &utime, &stime) != 2) {
        return 0;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Tally {
    double wall = 0, process = 0, mainThread = 0, server = 0;
    uint64_t frames = 0, presented = 0;
};

struct Sample {
    double wall, process, mainThread, server;
    uint64_t presented;
};

Sample sample(long server) {
    return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID),
            seconds(CLOCK_THREAD_CPUTIME_ID), processSeconds(server), framesPresented()};
}

void add(Tally& t, const Sample& a, const Sample& b, int frames) {
    t.wall += b.wall - a.wall;
    t.process += b.process - a.process;
    t.mainThread += b.mainThread - a.mainThread;
    t.server += b.server - a.server;
    t.frames += static_cast<uint64_t>(frames);
    t.presented += b.presented - a.presented;
}

// Game frames at the real pace, on the fixed clock so that every run plays the same.
void paced(bool on) {
    useFixedStepClock(true, on);
    resetFrameLoop();
}

class Bench {
  public:
    Bench(int secondsEach, long server) : secondsEach_(secondsEach), server_(server) {}

    // `seconds` of the screen in each way, one second at a time, presenting every frame first.
    // `hold` runs before each second (to keep a clock from running out).
    // The screen ends up in $STRIDEMARK_SHOTS as `shot`.png, when that is set.
    void measure(const char* name, const char* shot, const std::function<void()>& hold = {}) {
        Tally every, changed;
        paced(true);
        player.frames(30); // settle into the pace
        for (int s = 0; s < 2 * secondsEach_; ++s) {
            const bool skip = s % 2 == 1;
            setSkipUnchangedFrames(skip);
            if (hold) {
                hold();
            }
            const Sample a = sample(server_);
            player.frames(60);
            add(skip ? changed : every, a, sample(server_), 60);
        }
        setSkipUnchangedFrames(true);
        paced(false);
        player.shot(shot);
        print(name, every, changed);
    }

    HeadlessPlayer player;

  private:
    void print(const char* name, const Tally& every, const Tally& changed) const {
        auto pct = [](double cpu, double wall) { return wall > 0 ? 100.0 * cpu / wall : 0.0; };
        auto line = [&](const char* way, const Tally& t) {
            std::printf("  %-20s %5.1f %% of a core (main thread %5.1f %%)", way,
                        pct(t.process, t.wall), pct(t.mainThread, t.wall));
            if (server_ > 0) {
                std::printf("  X server %5.1f %%", pct(t.server, t.wall));
            }
            std::printf("  %4.1f frames/s, %4.1f presented/s\n", t.frames / t.wall,
                        t.presented / t.wall);
        };
        std::printf("%s (%d s each way)\n", name, secondsEach_);
        line("every frame shown:", every);
        line("changed frames only:", changed);
        std::fflush(stdout);
    }

    int secondsEach_;
    long server_;
};

void holdPostTime() {
    settings.postMinutes = 1;
    settings.postSeconds = 50.0f;
}
} // namespace

int main(int argc, char** argv) {
    int secondsEach = 10;
    bool x11 = false;
    long server = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--x11") == 0) {
            x11 = true;
        } else if (std::strcmp(argv[i], "--xserver") == 0 && i + 1 < argc) {
            server = std::atol(argv[++i]);
        } else {
            secondsEach = std::max(1, std::atoi(argv[i]));
        }
    }
    if (!x11) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX");
    folder = mkdtemp(folder.data());
    setGameFolder(folder);

    Bench bench(secondsEach, server);
    HeadlessPlayer& p = bench.player;
    if (!p.boot()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    std::printf("CPU time of the game at 60 frames a second on %s; one process, several threads "
                "(the sound mixer's among them); a shared machine makes the figures noisy\n",
                x11 ? "the X display" : "SDL's dummy video driver");
    bench.measure("title screen, idle", "idle-title");

    // An owner game of two, the first owner with a horse in the stable.
    if (!p.startNewGame(IDM_OWNER_MODE, {"Ann", "Bob"})) {
        std::fprintf(stderr, "no new game\n");
        return 1;
    }
    p.frames(130);
    bench.measure("betting screen, idle", "idle-betting", holdPostTime);

    p.click(190, 131); // the first owner
    p.click(625, 552); // the stable
    p.answerDialog("BUYPRICE_DIALOG", {{ModalAction::SetText, IDC_PRICE, "20000"},
                                       {ModalAction::Press, IDC_SET_PRICE, ""}});
    p.click(217, 529);
    p.answerDialog("HORSE_CREATE_DIALOG", {{ModalAction::SetText, IDC_HORSE_NAME, "Idle Hands"},
                                           {ModalAction::Press, IDC_BUY, ""}});
    p.click(230, 558);
    p.moveTo(400, 100);
    if (gameState != STATE_OWNER) {
        std::fprintf(stderr, "not on the owner screen\n");
        return 1;
    }
    bench.measure("owner screen, idle, one horse in the stable", "idle-owner", holdPostTime);

    p.click(560, 538); // OK: back to the betting, then out to the track
    holdPostTime();
    p.goToTrack();
    settings.postMinutes = 0;
    settings.postSeconds = 1.0f;
    p.runUntil([] { return raceRunning != 0; }, 600);
    p.frames(60);
    bench.measure("race, running", "race");

    p.shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
