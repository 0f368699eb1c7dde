// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from process start to the first frame after Game_Init, with every asset,
// headless. Runs itself as a child several times and prints the median and the spread; then
// starts and shuts down the game many times more in one process, as the soak and the tests
// do, each time in a fresh game folder (a first start, pool copy included), under the common
// limit of 1024 open files, and counts the start-ups that did not reach a clean title frame.
#include "data/game_folder.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/reset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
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

// The child: what the entry does, up to and including the first frame. Every message box is
// answered and printed on a line of its own ("box: title: text") before the time.
int child(const char* folder) {
    setGameFolder(folder);
    setUpGameFolder();
    setModalResponder([](const ModalRequest& r) {
        if (r.kind == ModalKind::Message || r.kind == ModalKind::YesNo) {
            std::printf("box: %s: %s\n", r.name.c_str(), r.text.c_str());
        }
        return ModalAnswer{};
    });
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return 1;
    }
    useFixedStepClock(true); // no pacing: the figure is the work, not the wait for a frame
    if (!Game_Init()) {
        std::printf("box: Game_Init stopped\n");
    }
    reportGameFolderProblems();
    gameFrame();
    std::printf("%.3f\n", nowMs());
    std::fflush(stdout);
    shutdownGame();
    destroyMainWindow();
    return 0;
}

// One start-up in `folder`: its time to the first frame (negative when it never got there) and
// every message box it showed.
struct StartUp {
    double ms = -1;
    std::string boxes;
};

StartUp startOnce(const char* self, const std::string& folder) {
    StartUp result;
    int out[2];
    if (pipe(out) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* childArgs[] = {const_cast<char*>(self), const_cast<char*>("--child"),
                         const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid;
    const double start = nowMs();
    const bool spawned =
        posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, childArgs, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (!spawned) {
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        if (line.rfind("box: ", 0) == 0) {
            result.boxes += line.substr(5) + "\n";
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            result.ms = std::atof(line.c_str()) - start;
        }
    }
    return result;
}

std::string freshFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX");
    return mkdtemp(folder.data());
}

int openFiles() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) {
            ++count;
        }
        closedir(d);
    }
    return count - 3; // ".", ".." and the listing's own descriptor
}

// One start-up in this process to the first title frame, in a fresh game folder: true when it
// got there without a message box. The boxes it showed are printed.
bool startInProcess(int index) {
    const std::string own = freshFolder();
    resetGameModules();
    setGameFolder(own + "/stridemark");
    std::string boxes;
    setModalResponder([&boxes](const ModalRequest& r) {
        if (r.kind == ModalKind::Message || r.kind == ModalKind::YesNo) {
            boxes += "  " + r.name + ": " + r.text + "\n";
        }
        return ModalAnswer{};
    });
    setUpGameFolder();
    bool started = createMainWindow("Stridemark", 320, 200, mainWindowProc);
    if (started) {
        useFixedStepClock(true);
        started = Game_Init() != 0;
        if (started) {
            reportGameFolderProblems();
            gameFrame();
        }
        shutdownGame();
        destroyMainWindow();
    }
    setModalResponder(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(own, ec);
    if (!started || !boxes.empty()) {
        std::printf("start-up %d: %s\n%s", index, started ? "reached the title" : "stopped",
                    boxes.c_str());
    }
    return started && boxes.empty();
}
} // namespace

// bench_startup [RUNS [STARTS]]: RUNS timed start-ups in their own processes (9), then STARTS
// start-ups in this one (200).
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        return child(argv[2]);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int starts = argc > 2 ? std::atoi(argv[2]) : 200;

    const std::string folder = freshFolder();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const StartUp s = startOnce(argv[0], folder);
        if (s.ms < 0) {
            std::fprintf(stderr, "run %d: the game did not reach its first frame\n%s", i,
                         s.boxes.c_str());
            return 1;
        }
        times.push_back(s.ms);
    }
    std::filesystem::remove_all(folder);
    std::sort(times.begin(), times.end());
    std::printf("start-up to first frame, %d runs (the first copies the horse pool): median "
                "%.1f ms, min %.1f ms, max %.1f ms\n",
                runs, times[times.size() / 2], times.front(), times.back());
    std::fflush(stdout);

    // The limit a desktop session usually gives a process: what leaks per start-up shows here.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1024);
    setrlimit(RLIMIT_NOFILE, &files);
    int clean = 0;
    int filesAfterFirst = 0;
    const double start = nowMs();
    for (int i = 0; i < starts; ++i) {
        clean += startInProcess(i);
        if (i == 0) {
            filesAfterFirst = openFiles();
        }
    }
    if (starts > 0) {
        std::printf("start-ups in one process, each in a fresh folder: %d of %d clean to the "
                    "title frame, %.1f ms each; open files after the first %d, after the last "
                    "%d (limit %ld)\n",
                    clean, starts, (nowMs() - start) / starts, filesAfterFirst, openFiles(),
                    static_cast<long>(files.rlim_cur));
    }
    return clean == starts ? 0 : 1;
}
