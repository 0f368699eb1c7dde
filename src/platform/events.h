// SPDX-License-Identifier: GPL-3.0-or-later
// The input pump: turns the platform's events (or a replayed recording) into the live key and
// button state of the input layer and into window messages.
#pragma once

#include <cstdint>
#include <functional>

// Called by peekMessage and by every wait that must keep the window alive. Cheap when nothing
// is pending. Key and button changes go to the input layer's live state (read into the
// snapshots by readKeyboard and readMouse), pointer movement becomes MSG_MOUSEMOVE at logical
// 800x600 pixels, the close button MSG_DESTROY (once), a window that needs redrawing MSG_PAINT.
// Alt+Enter toggles full-screen and F12 writes a screenshot.
void pumpEvents();

// True from the moment the pump has posted MSG_DESTROY for the close button: a wait, in which
// no one dispatches messages, gives up on it rather than on the quit message that follows.
bool closeRequested();
// The player chose to stay: the close is forgotten, and the next one asks again.
void forgetCloseRequest();

// One input event as the pump delivers it, from the platform, a test or a recording.
struct InputEvent {
    // FocusLost: the player went to another window.
    enum Kind : uint8_t {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        MouseMove,
        Close,
        Paint,
        Wheel,
        FocusLost
    };
    Kind kind;
    // key code, button (0 left, 1 right, 2 middle, 3 fourth), pointer x, or wheel steps (away
    // from the player positive)
    int32_t a = 0;
    int32_t b = 0; // pointer y
    // Arrived while a modal window had the input (its loop pumps with the raw hook): the key
    // or button still changes the live state, but a press released at once is not held over
    // for the next snapshot, so typing in a dialog never reaches the game as a key press.
    bool inModal = false;
};

// True once after the window lost the focus (another window was chosen); the frame loop asks
// once a frame and pauses a race for it.
bool takeFocusLoss();

// Pump calls of the game so far (those made inside a modal window's own loop do not count: a
// replay answers modal windows without them). Numbering starts again with a recording or replay.
uint64_t pumpCount();

// ---- Input without a person (tests) ----
// Injected events are delivered by the next pump call, as a real event would be.
void injectKey(uint8_t code, bool down);
void injectButton(int button, bool down);
void injectMouseMove(int x, int y);
void injectWheel(int steps);
void injectClose();
void injectFocusLoss();
// Delivers the event at the start of the pump call numbered `pumpIndex` (pumpCount() before
// that call), so a test can press a key in the middle of a wait.
void scheduleInput(uint64_t pumpIndex, const InputEvent& event);
// Called at the start of every counted pump call with its number; it may inject events.
void setPumpHook(std::function<void(uint64_t pumpIndex)> hook);

// Forgets pending, scheduled and hooked input, the close request and the pump count, for test
// fixtures (resetInput does this too).
void resetEventPump();
