// SPDX-License-Identifier: GPL-3.0-or-later
// A real window that shows each kind of modal window in turn over a game picture, for driving
// with xdotool under Xvfb. Prints what each one answered, one line each.
// Usage: modal_demo GAME_FOLDER [message|yesno|dialog|names|endofday|menu|setdate ...]
#include "platform/display.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Ignores every message: the posted commands and the destroy that main prints are read straight
// from the queue there, not gathered here.
int32_t demoWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam) {
    return 0;
}

// Kept outside betProc because runDialog hands back a single number. They are not reset between
// runs, so a dialog left without a bet prints the amount of an earlier one, or 0.
int32_t betType = 0;
int32_t betAmount = 0;

// Behaves like the game's bet handling: plain radio buttons checked here, an amount above the
// player's $1000 refused with a message while the dialog stays open.
int32_t betProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (message == DLG_INIT) {
        return 1;
    }
    if (message != DLG_COMMAND) {
        return 0;
    }
    // Leaving by command 2 ends with 1 and an accepted bet with 7, so the printed result tells the
    // two apart.
    if (wParam == 2) {
        endDialog(dialog, 1);
    } else if (wParam >= 3000 && wParam <= 3002) {
        checkRadioButton(dialog, 3000, 3002, static_cast<int>(wParam));
        // Stored as the control's own number (the third button prints as type 3002) and at once,
        // so it shows even if the dialog is then left by command 2.
        betType = static_cast<int32_t>(wParam);
    } else if (wParam == 3006) {
        bool ok = false;
        const int32_t amount = dialogItemInt(dialog, 3005, &ok);
        // 1000 passes and 1001 is refused; returning without endDialog keeps the dialog up, with
        // betAmount untouched.
        if (amount > 1000) {
            showMessage("Amount Error", "You don't have that much money.");
            return 0;
        }
        // Text that gives no number, or an amount below 2, becomes a bet of 2: 1 gives 2, while 50
        // stays 50.
        betAmount = ok && amount >= 2 ? amount : 2;
        endDialog(dialog, 7);
    }
    return 0;
}

std::string names[4];

// Both ways out end with 1, so the result alone does not tell them apart; the names printed after
// it do.
int32_t namesProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (message != DLG_COMMAND) {
        return message == DLG_INIT ? 1 : 0;
    }
    if (wParam == 2) {
        endDialog(dialog, 1);
    } else if (wParam == 3014) {
        // Copied before the check, so a refused attempt has already replaced the old names; the
        // next press reads all four again.
        for (int k = 0; k < 4; ++k) {
            names[k] = dialogItemText(dialog, 3010 + k);
        }
        // Only the first name is checked, by its length in bytes: 11 pass, 12 do not. The other
        // three may be empty, which prints as "Ann|||".
        if (names[0].empty() || names[0].size() > 11) {
            showMessage("Name error", "Player1's name must be between 1 and 11 characters.");
            return 0;
        }
        endDialog(dialog, 1);
    }
    return 0;
}

// Ends with the command's own number, so the printed line shows which control closed the dialog.
int32_t closeOnAnyButton(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (message == DLG_COMMAND) {
        endDialog(dialog, static_cast<int32_t>(wParam));
    }
    return message == DLG_INIT ? 1 : 0;
}

// The results screen, so the modal windows stand over something like the game.
void drawGamePicture() {
    static Sprite background;
    static bool loaded = false;
    if (!loaded) {
        // Set before the load is tried, so a missing picture is not looked for again at each call.
        loaded = true;
        createSprite(&background, 800, 600, 0, 0);
        if (loadBitmapFile(&sharedBitmap, assetPath("images\\results.bmp").c_str())) {
            loadSpriteFrame(&background, 0, &sharedBitmap, 1, 1);
            freeBitmapFile(&sharedBitmap);
        }
        setSpritePosition(&background, 0, 0);
    }
    // A few frames as the game runs them, so the window has settled at its full-screen size.
    for (int frame = 0; frame < 10; ++frame) {
        WindowMessage message;
        // Whatever waits here is dispatched and gone, so main's closing loop reports only what was
        // queued after the last picture.
        while (peekMessage(&message)) {
            dispatchMessage(message);
        }
        fillBackBufferValue(0xFFFF);
        drawSprite(&background);
        flipDisplay();
    }
    flipToGdi();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: modal_demo GAME_FOLDER [kinds...]\n");
        return 2;
    }
    // The folder must be set before bugLogOpen, which opens its log there.
    setGameFolder(argv[1]);
    setAssetRoot(STRIDEMARK_ASSET_DIR);
    bugLogOpen();
    if (!createMainWindow("Stridemark", 800, 600, demoWindowProc) || !initDisplay(800, 600, 16)) {
        std::fprintf(stderr, "modal_demo: no display\n");
        return 1;
    }
    // A posted quit skips the kinds still to come. An unknown kind draws the picture and prints
    // nothing.
    for (int i = 2; i < argc && !quitPosted(); ++i) {
        drawGamePicture();
        const char* kind = argv[i];
        if (std::strcmp(kind, "message") == 0) {
            std::printf("message %d\n", showMessage("Error", "Error loading sprites.bmp"));
        } else if (std::strcmp(kind, "yesno") == 0) {
            std::printf("yesno %d\n",
                        askYesNo("Are you sure?",
                                 "This will save your game, but will interrupt the current race. "
                                 "Are you sure you want to do this?"));
        } else if (std::strcmp(kind, "dialog") == 0) {
            // Run in its own statement: arguments of one call have no fixed order of evaluation,
            // so betType could otherwise be read before the dialog had set it.
            const int32_t result = runDialog("PLACE_BET_DIALOG", betProc);
            std::printf("dialog %d type %d amount %d\n", result, betType, betAmount);
        } else if (std::strcmp(kind, "names") == 0) {
            // Taken first for the same reason; here the c_str pointers could also be left pointing
            // at text the dialog has since replaced.
            const int32_t result = runDialog("GET_4_NAMES_DIALOG", namesProc);
            std::printf("names %d %s|%s|%s|%s\n", result, names[0].c_str(), names[1].c_str(),
                        names[2].c_str(), names[3].c_str());
        } else if (std::strcmp(kind, "endofday") == 0) {
            std::printf("endofday %d\n", runDialog("C_R_E_DIALOG", closeOnAnyButton));
        } else if (std::strcmp(kind, "champion") == 0) {
            std::printf("champion %d\n", runDialog("GAME_END_OK", closeOnAnyButton));
        } else if (std::strcmp(kind, "price") == 0) {
            std::printf("price %d\n", runDialog("BUYPRICE_DIALOG", closeOnAnyButton));
        } else if (std::strcmp(kind, "buy") == 0) {
            std::printf("buy %d\n", runDialog("HORSE_CREATE_DIALOG", closeOnAnyButton));
        } else if (std::strcmp(kind, "menu") == 0) {
            std::printf("menu %u\n", showPopupMenu("GAME_MODE_MENU", 300, 250));
        } else if (std::strcmp(kind, "setdate") == 0) {
            setMenuItemChecked("SET_DATE_MENU", 2252, true);
            setMenuItemChecked("SET_DATE_MENU", 7, true);
            std::printf("setdate %u\n", showPopupMenu("SET_DATE_MENU", 360, 150));
        }
        // Output to a pipe or file is held in a buffer, so without this a driving script would not
        // see an answer before the next window opens.
        std::fflush(stdout);
    }
    WindowMessage message;
    // Taken off the queue without being dispatched; other kinds of message are dropped unprinted.
    while (peekMessage(&message)) {
        if (message.id == MSG_COMMAND) {
            std::printf("posted command %u\n", message.wParam);
        } else if (message.id == MSG_DESTROY) {
            std::printf("posted destroy\n");
        }
    }
    releaseDisplay();
    destroyMainWindow();
    return 0;
}
