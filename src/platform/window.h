// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its message queue: the pointer position, menu commands, the close button
// and the quit message reach the game as messages, handled by the shell's window procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum WindowMessageId : uint32_t {
    MSG_NONE = 0,
    MSG_CREATE,    // the window exists; the procedure loads its menus
    MSG_DESTROY,   // the window is going (close button); the procedure posts the quit message
    MSG_PAINT,     // the window wants repainting; the game draws through the display anyway
    MSG_MOUSEMOVE, // lParam: x in the low 16 bits, y in the high 16 bits, logical 800x600 pixels
    MSG_COMMAND,   // wParam: a menu command id
    MSG_QUIT,      // wParam: the exit code; ends the message loop
};

struct WindowMessage {
    uint32_t id;
    uint32_t wParam;
    uint32_t lParam;
};

using WindowProc = int32_t (*)(uint32_t id, uint32_t wParam, uint32_t lParam);

// Starts the platform (video, events) and opens the game window titled `title`, then sends
// MSG_CREATE to `proc`. Returns false when the platform or the window cannot be started.
// Called once by the entry.
// Without SDL_VIDEODRIVER set, only a driver that shows a window counts: SDL's offscreen and
// dummy drivers would run the game where no one can see it, so they are refused.
bool createMainWindow(const char* title, int width, int height, WindowProc proc);

// Why createMainWindow last failed, one line for the terminal ("no display: ...").
const std::string& mainWindowProblem();

// Closes the window and the platform. Called once at the very end of the run.
void destroyMainWindow();

// Takes the platform's pending input first, then removes and returns the oldest message;
// false when none is waiting. Never blocks.
bool peekMessage(WindowMessage* message);

// Hands a message to the window procedure (MSG_QUIT goes nowhere).
void dispatchMessage(const WindowMessage& message);

// Queues a message for the loop. The input pump and the pop-up menus use it.
void postMessage(uint32_t id, uint32_t wParam, uint32_t lParam);

// Queues MSG_QUIT; from then on quitPosted() is true, so every wait of the game gives up and
// the loop ends at its next message check.
void postQuitMessage(int32_t code);
bool quitPosted();

// What the window's close asks before the game quits; the shell installs it. It returns true
// when the player chose to stay. Without one, a close quits.
void setCloseQuestion(std::function<bool()> question);
// Asks the close question for a close that has come (closeRequested): true when the player
// stays, the close forgotten; false when the game quits, the quit posted. Called by the window
// procedure for MSG_DESTROY, and by a modal window's loop and the waits, where no one
// dispatches messages. One question at a time: a close during it is taken as a Yes.
bool stayAfterClose();

// What a procedure returns for messages it leaves to the platform.
int32_t defaultWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam);

// Packs a pointer position the way MSG_MOUSEMOVE carries it.
inline uint32_t packPoint(int x, int y) {
    return (static_cast<uint32_t>(y) & 0xFFFFu) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu);
}

// Puts the queue and the quit flag back to their start, for test fixtures.
void resetWindowMessages();
