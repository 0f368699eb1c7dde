// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: reads the command line, opens the window, starts the game and runs one
// frame per loop pass. Developers may add --record FILE or --replay FILE to capture or repeat a
// session.
#include "data/game_folder.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#ifdef STRIDEMARK_SANITIZE
// A sanitizer build's leak check: SDL keeps its session-bus connection for the life of the
// process (SDL 2.26 never shuts libdbus down), so the buffer libdbus reads it into is still
// held at exit. That is the one report the leak check ignores; everything else is ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Help:
        std::fputs(usageText(argv[0]).c_str(), stdout);
        return 0;
    case CommandLine::Version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Refuse:
        std::fprintf(stderr, "stridemark: %s\nTry 'stridemark --help' for more information.\n",
                     line.problem.c_str());
        return 2;
    case CommandLine::Play:
        break;
    }
    const std::string& recordPath = line.recordPath;
    const std::string& replayPath = line.replayPath;

    const bool folderOurs = setUpGameFolder();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        std::fprintf(stderr, "stridemark: %s\n", mainWindowProblem().c_str());
        return 1;
    }
    if (!folderOurs) {
        sayFolderInUse();
        destroyMainWindow();
        return 1;
    }
    // A recording and its replay both begin before start-up, so a message box that start-up
    // shows is answered from the file in its place, and both draw the same numbers from the
    // seed on; their frames all last exactly 1000/60 ms. A person watching sees the session
    // at its real pace; a headless replay runs flat out.
    const bool session = !replayPath.empty() || !recordPath.empty();
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const bool paced = !(video && std::strcmp(video, "dummy") == 0);
    if (!replayPath.empty()) {
        if (!startReplay(replayPath)) {
            std::fprintf(stderr, "stridemark: cannot read the session %s\n", replayPath.c_str());
            return 1;
        }
        useFixedStepClock(true, paced);
    } else if (!recordPath.empty()) {
        fixRandomSeed(static_cast<uint32_t>(std::time(nullptr)));
        useFixedStepClock(true, paced);
        if (!startRecording(recordPath)) {
            std::fprintf(stderr, "stridemark: cannot write the session %s\n", recordPath.c_str());
        }
    }
    if (!Game_Init()) {
        stopRecording();
        shutdownGame();
        destroyMainWindow();
        return 1;
    }
    if (session) {
        useFixedStepClock(true, paced);
        resetFrameLoop();
    }

    int exitCode = runGameLoop();
    stopRecording();
    shutdownGame();
    destroyMainWindow();
    return exitCode;
}
