// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn modal windows on the headless display, used through real SDL events: Enter,
// Escape, typing, and the window's close button, and what the observer is told of them.
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/sdl_host.h"
#include "platform/window.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A person's keys, given to each modal window at a pass of its own loop rather than at a time:
// a loaded machine slows the passes down but cannot move a key to another window or lose it.
struct Step {
    uint64_t pass; // counted from the window's opening
    SDL_Event event;
};
using WindowScript = std::vector<Step>;

// Should a window miss its keys, the close button ends it: a failure, not a hang.
constexpr uint64_t GiveUpPass = 600;

SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // The event carries the host window's ID, so the main window must already exist when a test
    // builds its events.
    e.key.windowID = SDL_GetWindowID(hostWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

SDL_Event text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(hostWindow());
    // Copying one byte less than the array holds leaves the last byte at the zero set by the
    // initializer, so longer text is cut but stays terminated.
    std::strncpy(e.text.text, typed, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event closeButton() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(hostWindow());
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

int32_t lastAmount = 0;
std::vector<uint32_t> commands;
std::vector<std::string> editTexts; // the amount box as each keystroke left it

int32_t betProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t) {
    if (message == DLG_EDIT_CHANGE) {
        editTexts.push_back(std::to_string(wParam) + ":" + dialogItemText(dialog, 3005));
        return 0;
    }
    if (message != DLG_COMMAND) {
        return message == DLG_INIT ? 1 : 0;
    }
    commands.push_back(wParam);
    if (wParam == 2) {
        endDialog(dialog, 1);
    } else if (wParam == 3006) {
        bool ok = false;
        lastAmount = dialogItemInt(dialog, 3005, &ok);
        endDialog(dialog, 7);
    }
    return 0;
}

class ModalWindowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // No responder: these windows are drawn and used through real events.
        resetModalWindows();
        commands.clear();
        editTexts.clear();
        lastAmount = 0;
        ASSERT_TRUE(createMainWindow("Stridemark", 800, 600, nullptr));
        ASSERT_EQ(initDisplay(800, 600, 16), 1);
        flipDisplay();
        setModalObserver([this](const ModalRequest& request, const ModalAnswer& answer) {
            observed.push_back({request, answer});
        });
    }
    void TearDown() override {
        resetModalWindows();
        releaseDisplay();
        destroyMainWindow();
        resetInput();
        resetWindowMessages();
        GameFixture::TearDown();
    }

    // The scripts of the windows the test opens, one after another, in the order they open.
    void play(std::vector<WindowScript> scripts) {
        windows = std::move(scripts);
        window = -1;
        setModalPassHook([this](uint64_t pass) {
            if (pass == 0) {
                ++window;
            }
            if (window >= 0 && window < static_cast<int>(windows.size())) {
                for (Step& step : windows[window]) {
                    if (step.pass == pass) {
                        SDL_PushEvent(&step.event);
                    }
                }
            }
            if (pass == GiveUpPass) {
                SDL_Event close = closeButton();
                SDL_PushEvent(&close);
            }
        });
    }
    // A key pressed at `pass` and let go two passes later.
    static void tap(WindowScript& script, uint64_t pass, SDL_Scancode code) {
        script.push_back({pass, key(code, true)});
        script.push_back({pass + 2, key(code, false)});
    }
    static WindowScript tapped(uint64_t pass, SDL_Scancode code) {
        WindowScript script;
        tap(script, pass, code);
        return script;
    }

    std::vector<WindowScript> windows;
    int window = -1;

    std::vector<WindowMessage> queuedMessages() {
        std::vector<WindowMessage> out;
        WindowMessage m;
        while (peekMessage(&m)) {
            out.push_back(m);
        }
        return out;
    }

    std::vector<std::pair<ModalRequest, ModalAnswer>> observed;
};

TEST_F(ModalWindowTest, EnterAndEscapeAnswerMessageBoxes) {
    play({tapped(5, SDL_SCANCODE_RETURN), tapped(5, SDL_SCANCODE_ESCAPE),
          tapped(5, SDL_SCANCODE_RETURN)});
    EXPECT_EQ(showMessage("Error", "Error loading sprites.bmp"), MODAL_OK);
    EXPECT_EQ(askYesNo("Sell", "Are you sure you want to sell 'Dobbin' for $25000?"), MODAL_NO);
    EXPECT_EQ(askYesNo("Are you sure?", "This will save your game"), MODAL_YES);
    ASSERT_EQ(observed.size(), 3u);
    EXPECT_EQ(observed[1].first.kind, ModalKind::YesNo);
    EXPECT_EQ(observed[1].second.choice, MODAL_NO);
    EXPECT_EQ(observed[2].second.choice, MODAL_YES);
}

TEST_F(ModalWindowTest, TypedAmountAndEnterAreRecordedAsTheScriptWouldPlayThem) {
    // Typed text reaches only an open dialog's focused box: typed once it has had a pass.
    WindowScript typing = {{3, text("25")}, {4, text("0")}};
    tap(typing, 8, SDL_SCANCODE_RETURN);
    play({typing});
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 7);
    EXPECT_EQ(lastAmount, 250);
    EXPECT_EQ(commands, std::vector<uint32_t>{3006});
    ASSERT_EQ(observed.size(), 1u);
    const std::vector<ModalAction>& actions = observed[0].second.actions;
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, ModalAction::SetText);
    EXPECT_EQ(actions[0].controlId, 3005);
    EXPECT_EQ(actions[0].text, "250");
    EXPECT_EQ(actions[1].kind, ModalAction::Press);
    EXPECT_EQ(actions[1].controlId, 3006);

    // The recording, played back by a responder, gives the procedure the same commands.
    commands.clear();
    lastAmount = 0;
    const ModalAnswer recorded = observed[0].second;
    setModalResponder([recorded](const ModalRequest&) { return recorded; });
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 7);
    EXPECT_EQ(lastAmount, 250);
    EXPECT_EQ(commands, std::vector<uint32_t>{3006});
}

// The Honest bet dialog's return line went stale after typing: every keystroke in an edit box
// now reaches the procedure with the text as it stands.
TEST_F(ModalWindowTest, EachKeystrokeInTheAmountBoxReachesTheProcedure) {
    // Typed a pass apart, and all in one pass.
    WindowScript apart = {{3, text("3")}, {4, text("0")}, {5, text("0")}};
    tap(apart, 6, SDL_SCANCODE_BACKSPACE);
    tap(apart, 10, SDL_SCANCODE_RETURN);
    WindowScript together = {{3, text("3")}, {3, text("0")}, {3, text("0")}};
    tap(together, 3, SDL_SCANCODE_BACKSPACE);
    tap(together, 10, SDL_SCANCODE_RETURN);
    play({apart, together});
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 7);
    EXPECT_EQ(editTexts, (std::vector<std::string>{"3005:3", "3005:30", "3005:300", "3005:30"}));
    // All in one pass, the Backspace still comes after the digits typed before it.
    editTexts.clear();
    EXPECT_EQ(runDialog("PLACE_BET_DIALOG", betProc), 7);
    EXPECT_EQ(lastAmount, 30);
    ASSERT_FALSE(editTexts.empty());
    EXPECT_EQ(editTexts.back(), "3005:30");
}

// The bet dialog covered the horse it was for: placed clear of a band (the horse's row), it
// opens under it where it fits on the screen and over it otherwise, wholly on the screen.
TEST_F(ModalWindowTest, ADialogPlacedClearOfARowCoversNoneOfIt) {
    const int rows[] = {250, 334, 362, 390, 502};
    play(std::vector<WindowScript>(2 * 5, tapped(3, SDL_SCANCODE_ESCAPE)));
    for (const char* name : {"PLACE_BET_DIALOG", "PLACE_BET_BOOK_DIALOG"}) {
        for (int row : rows) {
            placeNextDialogClearOf(300, row - 4, row + 24);
            EXPECT_EQ(runDialog(name, betProc), 1) << name << " row " << row;
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(lastDialogRect(x, y, w, h));
            EXPECT_EQ(x, 300);
            EXPECT_TRUE(y + h <= row - 4 || y >= row + 24)
                << name << " row " << row << ": " << y << ".." << y + h;
            EXPECT_GE(y, 0);
            EXPECT_LE(y + h, 600);
        }
    }
}

TEST_F(ModalWindowTest, EscapeCancelsADialogAndDismissesAMenu) {
    play({tapped(5, SDL_SCANCODE_ESCAPE), tapped(5, SDL_SCANCODE_ESCAPE)});
    EXPECT_EQ(runDialog("C_R_E_DIALOG", betProc), 1);
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    EXPECT_EQ(showPopupMenu("SET_DATE_MENU", 400, 300), 0u);
    for (const WindowMessage& m : queuedMessages()) {
        EXPECT_NE(m.id, MSG_COMMAND);
    }
}

TEST_F(ModalWindowTest, ClosingTheWindowCancelsTheDialogAndAsksTheGameToQuit) {
    play({{{5, closeButton()}}});
    EXPECT_EQ(runDialog("HORSE_CREATE_DIALOG", betProc), 1);
    EXPECT_EQ(commands, std::vector<uint32_t>{2});
    EXPECT_TRUE(closeRequested());
    bool destroyPosted = false;
    for (const WindowMessage& m : queuedMessages()) {
        destroyPosted = destroyPosted || m.id == MSG_DESTROY;
    }
    EXPECT_TRUE(destroyPosted);
    // While the game is going, further modal windows take their safe answer at once.
    EXPECT_EQ(askYesNo("Sell", "Sure?"), MODAL_NO);
}

} // namespace
