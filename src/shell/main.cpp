// The program entry: opens the window, starts the game and runs one frame per loop pass.
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"

int main(int argc, char** argv) {
    prepareGameFolder();
    bugLogOpen();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return 0;
    }
    Game_Init();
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
    shutdownGame();
    destroyMainWindow();
    return exitCode;
}
