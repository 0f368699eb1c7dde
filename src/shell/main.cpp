// The program entry: opens the window, starts the game and runs one frame per loop pass.
// Developers may add --record FILE or --replay FILE to capture or repeat a session.
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string recordPath;
    std::string replayPath;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0) {
            recordPath = argv[++i];
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            replayPath = argv[++i];
        }
    }

    prepareGameFolder();
    bugLogOpen();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return 0;
    }
    // A replay must draw the numbers the recorded run drew from its very first one, so its
    // seed is fixed before start-up seeds the generator.
    if (!replayPath.empty()) {
        if (!startReplay(replayPath)) {
            std::fprintf(stderr, "stridemark: cannot read the session %s\n", replayPath.c_str());
            return 1;
        }
        fixRandomSeed(gameRandSeed());
    }
    Game_Init();
    if (!recordPath.empty() || !replayPath.empty()) {
        // Both runs measure their frames from the same first tick, on a clock that gives
        // every frame exactly 1000/60 ms; a recording is still shown at the real pace.
        useFixedStepClock(true, !recordPath.empty());
        resetFrameLoop();
    }
    if (!recordPath.empty() && !startRecording(recordPath)) {
        std::fprintf(stderr, "stridemark: cannot write the session %s\n", recordPath.c_str());
    }

    int exitCode = runGameLoop();
    stopRecording();
    shutdownGame();
    destroyMainWindow();
    return exitCode;
}
