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
    if (!recordPath.empty()) {
        // Recorded frames must last exactly what they will last in the replay.
        useFixedStepClock(true, true);
        resetFrameLoop();
        if (!startRecording(recordPath)) {
            std::fprintf(stderr, "stridemark: cannot write the session %s\n", recordPath.c_str());
        }
    }

    int exitCode = 0;
    for (;;) {
        WindowMessage message;
        if (peekMessage(&message)) {
            if (message.id == MSG_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            dispatchMessage(message);
        }
        gameFrame();
        readKeyboard();
        readMouse();
    }
    stopRecording();
    shutdownGame();
    destroyMainWindow();
    return exitCode;
}
