// Start-up time: from process start to the first frame after Game_Init, with every asset,
// headless. Runs itself as a child several times and prints the median and the spread.
#include "data/game_folder.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The parent spawns this same executable once per run and times it across the process boundary: it
// reads the clock just before the spawn, the child prints its own reading after the first frame,
// and the difference is one sample. The reading comes back through a pipe that serves as the
// child's stdout. The runs share one temporary game folder, so what one run leaves there the next
// one finds.
extern char** environ;

namespace {
// CLOCK_MONOTONIC has one origin for the whole system, so the parent's reading can be subtracted
// from the child's.
double nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The child: what the entry does, up to and including the first frame.
int child(const char* folder) {
    setGameFolder(folder);
    setUpGameFolder();
    setModalResponder([](const ModalRequest&) { return ModalAnswer{}; });
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return 1;
    }
    useFixedStepClock(true); // no pacing: the figure is the work, not the wait for a frame
    Game_Init();
    gameFrame();
    // Printed and flushed before the shutdown, which so stays out of the figure; stdout is a pipe
    // here and would otherwise hold the text back.
    std::printf("%.3f\n", nowMs());
    std::fflush(stdout);
    shutdownGame();
    destroyMainWindow();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        return child(argv[2]);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    std::string folder = (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX");
    folder = mkdtemp(folder.data());

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        int out[2];
        if (pipe(out) != 0) {
            return 1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* childArgs[] = {argv[0], const_cast<char*>("--child"), folder.data(), nullptr};
        pid_t pid;
        const double start = nowMs();
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, childArgs, environ) != 0) {
            return 1;
        }
        // If the parent kept its write end open, the read below would never see the end of the
        // pipe when a child dies without printing.
        close(out[1]);
        char text[64] = {};
        ssize_t n = read(out[0], text, sizeof text - 1);
        close(out[0]);
        int status = 0;
        // Also keeps the runs apart: the next one starts only after this child has shut down.
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (n <= 0) {
            std::fprintf(stderr, "run %d: the game did not reach its first frame\n", i);
            return 1;
        }
        times.push_back(std::atof(text) - start);
    }
    std::filesystem::remove_all(folder);
    std::sort(times.begin(), times.end());
    std::printf("start-up to first frame, %d runs (the first copies the horse pool): median "
                "%.1f ms, min %.1f ms, max %.1f ms\n",
                runs, times[times.size() / 2], times.front(), times.back());
    return 0;
}
