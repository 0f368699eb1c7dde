// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and mouse: the live key and button state the pump keeps, the per-frame snapshots the
// game reads, the released flags of the click rule, and the waits that keep the window alive.
#include "platform/input.h"

#include "platform/clock.h"
#include "platform/events_internal.h"
#include "platform/modal.h"
#include "platform/sdl_host.h"
#include "platform/window.h"

#include <array>
#include <cstring>

uint8_t keyState[256];
MouseState mouseState;
int32_t mouseX = 0;
int32_t mouseY = 0;
int32_t leftReleased = 1;
int32_t rightReleased = 1;
int32_t middleReleased = 1;

namespace {
// Live for the whole run: what is down right now, as the pump last heard.
uint8_t liveKeys[256];
uint8_t liveButtons[4];
int32_t liveWheel = 0;
// Presses not yet seen by a read; cleared by the read that shows them.
uint8_t heldKeys[256];
uint8_t heldButtons[4];
// The devices exist from their init to their release.
bool inputObject = false;
bool keyboardDevice = false;
bool mouseDevice = false;
bool gamePadsStarted = false;

using ScancodeTable = std::array<uint8_t, SDL_NUM_SCANCODES>;

constexpr ScancodeTable makeScancodeTable() {
    ScancodeTable t{};
    const char* row1 = "QWERTYUIOP"; // 0x10..0x19
    const char* row2 = "ASDFGHJKL";  // 0x1E..0x26
    const char* row3 = "ZXCVBNM";    // 0x2C..0x32
    for (int i = 0; row1[i]; ++i) {
        t[SDL_SCANCODE_A + (row1[i] - 'A')] = static_cast<uint8_t>(0x10 + i);
    }
    for (int i = 0; row2[i]; ++i) {
        t[SDL_SCANCODE_A + (row2[i] - 'A')] = static_cast<uint8_t>(0x1E + i);
    }
    for (int i = 0; row3[i]; ++i) {
        t[SDL_SCANCODE_A + (row3[i] - 'A')] = static_cast<uint8_t>(0x2C + i);
    }
    for (int i = 0; i < 9; ++i) { // 1..9
        t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(0x02 + i);
    }
    t[SDL_SCANCODE_0] = 0x0B;
    for (int i = 0; i < 10; ++i) { // F1..F10
        t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x3B + i);
    }
    t[SDL_SCANCODE_F11] = 0x57;
    t[SDL_SCANCODE_F12] = 0x58;
    t[SDL_SCANCODE_ESCAPE] = 0x01;
    t[SDL_SCANCODE_MINUS] = 0x0C;
    t[SDL_SCANCODE_EQUALS] = 0x0D;
    t[SDL_SCANCODE_BACKSPACE] = 0x0E;
    t[SDL_SCANCODE_TAB] = 0x0F;
    t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
    t[SDL_SCANCODE_RETURN] = 0x1C;
    t[SDL_SCANCODE_LCTRL] = 0x1D;
    t[SDL_SCANCODE_SEMICOLON] = 0x27;
    t[SDL_SCANCODE_APOSTROPHE] = 0x28;
    t[SDL_SCANCODE_GRAVE] = 0x29;
    t[SDL_SCANCODE_LSHIFT] = 0x2A;
    t[SDL_SCANCODE_BACKSLASH] = 0x2B;
    t[SDL_SCANCODE_COMMA] = 0x33;
    t[SDL_SCANCODE_PERIOD] = 0x34;
    t[SDL_SCANCODE_SLASH] = 0x35;
    t[SDL_SCANCODE_RSHIFT] = 0x36;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
    t[SDL_SCANCODE_LALT] = 0x38;
    t[SDL_SCANCODE_SPACE] = 0x39;
    t[SDL_SCANCODE_CAPSLOCK] = 0x3A;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
    t[SDL_SCANCODE_KP_7] = 0x47;
    t[SDL_SCANCODE_KP_8] = 0x48;
    t[SDL_SCANCODE_KP_9] = 0x49;
    t[SDL_SCANCODE_KP_MINUS] = 0x4A;
    t[SDL_SCANCODE_KP_4] = 0x4B;
    t[SDL_SCANCODE_KP_5] = 0x4C;
    t[SDL_SCANCODE_KP_6] = 0x4D;
    t[SDL_SCANCODE_KP_PLUS] = 0x4E;
    t[SDL_SCANCODE_KP_1] = 0x4F;
    t[SDL_SCANCODE_KP_2] = 0x50;
    t[SDL_SCANCODE_KP_3] = 0x51;
    t[SDL_SCANCODE_KP_0] = 0x52;
    t[SDL_SCANCODE_KP_PERIOD] = 0x53;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
    // The extended keys: their scan code with 0x80 added.
    t[SDL_SCANCODE_KP_ENTER] = 0x9C;
    t[SDL_SCANCODE_RCTRL] = 0x9D;
    t[SDL_SCANCODE_KP_DIVIDE] = 0xB5;
    t[SDL_SCANCODE_PRINTSCREEN] = 0xB7;
    t[SDL_SCANCODE_RALT] = 0xB8;
    t[SDL_SCANCODE_PAUSE] = 0xC5;
    t[SDL_SCANCODE_HOME] = 0xC7;
    t[SDL_SCANCODE_UP] = 0xC8;
    t[SDL_SCANCODE_PAGEUP] = 0xC9;
    t[SDL_SCANCODE_LEFT] = 0xCB;
    t[SDL_SCANCODE_RIGHT] = 0xCD;
    t[SDL_SCANCODE_END] = 0xCF;
    t[SDL_SCANCODE_DOWN] = 0xD0;
    t[SDL_SCANCODE_PAGEDOWN] = 0xD1;
    t[SDL_SCANCODE_INSERT] = 0xD2;
    t[SDL_SCANCODE_DELETE] = 0xD3;
    t[SDL_SCANCODE_LGUI] = 0xDB;
    t[SDL_SCANCODE_RGUI] = 0xDC;
    t[SDL_SCANCODE_APPLICATION] = 0xDD;
    return t;
}

constexpr ScancodeTable scancodeTable = makeScancodeTable();
static_assert(scancodeTable[SDL_SCANCODE_P] == KEY_P && scancodeTable[SDL_SCANCODE_B] == KEY_B &&
              scancodeTable[SDL_SCANCODE_S] == KEY_S && scancodeTable[SDL_SCANCODE_C] == KEY_C &&
              scancodeTable[SDL_SCANCODE_LEFT] == KEY_LEFT &&
              scancodeTable[SDL_SCANCODE_RIGHT] == KEY_RIGHT &&
              scancodeTable[SDL_SCANCODE_LCTRL] == KEY_LCONTROL &&
              scancodeTable[SDL_SCANCODE_RCTRL] == KEY_RCONTROL &&
              scancodeTable[SDL_SCANCODE_F12] == KEY_F12);

// Puts the last frame back on screen: a wait must look like the game, not a blank window,
// when the window is uncovered or resized. Does not count as a frame of the game.
void presentLastFrame() {
    if (SDL_Renderer* renderer = hostRenderer()) {
        hostDrawLastFrame();
        SDL_RenderPresent(renderer);
    }
}

// A close that comes during a wait asks first; the wait goes on when the player stays.
bool quitting() {
    return quitPosted() || (closeRequested() && !stayAfterClose());
}

constexpr uint32_t WAIT_PASS_MILLIS = 16; // about 60 passes a second
} // namespace

uint8_t keyCodeForScancode(SDL_Scancode scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return scancodeTable[scancode];
}

void setLiveKey(uint8_t code, bool down, bool holdPress) {
    liveKeys[code] = down ? 0x80 : 0;
    if (down && holdPress) {
        heldKeys[code] = 0x80;
    }
}

void setLiveButton(int button, bool down, bool holdPress) {
    if (button >= 0 && button < 4) {
        liveButtons[button] = down ? 0x80 : 0;
        if (down && holdPress) {
            heldButtons[button] = 0x80;
        }
    }
}

void addLiveWheel(int steps) {
    liveWheel += steps;
}

void clearLiveInput() {
    liveWheel = 0;
    std::memset(liveKeys, 0, sizeof liveKeys);
    std::memset(liveButtons, 0, sizeof liveButtons);
    std::memset(heldKeys, 0, sizeof heldKeys);
    std::memset(heldButtons, 0, sizeof heldButtons);
}

int initInput() {
    // The event subsystem is what every key and button arrives through.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        showMessage("error", "Unable to create DirectINPUT object.");
        return 0;
    }
    // Game pads are welcome, not needed: each one plugged in (or there at start) arrives as an
    // event and is opened by the pump.
    gamePadsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    inputObject = true;
    return 1;
}

int initMouse() {
    if (!inputObject) {
        return 0;
    }
    mouseDevice = true;
    return 1;
}

int initKeyboard() {
    if (!inputObject) {
        return 0;
    }
    keyboardDevice = true;
    return 1;
}

int readKeyboard() {
    if (!keyboardDevice) {
        std::memset(keyState, 0, sizeof keyState);
        return 0;
    }
    for (int i = 0; i < 256; ++i) {
        keyState[i] = liveKeys[i] | heldKeys[i];
    }
    std::memset(heldKeys, 0, sizeof heldKeys);
    return 1;
}

int readMouse() {
    if (!mouseDevice) {
        mouseState = {};
        return 0;
    }
    // Movement is not tracked: the pointer position comes from the mouse-move messages. The
    // wheel's steps are the frame's, away from the player positive.
    mouseState.dx = mouseState.dy = 0;
    mouseState.dz = liveWheel;
    liveWheel = 0;
    for (int i = 0; i < 4; ++i) {
        mouseState.mouseButtons[i] = liveButtons[i] | heldButtons[i];
    }
    std::memset(heldButtons, 0, sizeof heldButtons);
    return 1;
}

void inputDownNow(uint8_t keys[256], uint8_t buttons[4]) {
    for (int i = 0; i < 256; ++i) {
        keys[i] = keyState[i] | liveKeys[i] | heldKeys[i];
    }
    for (int i = 0; i < 4; ++i) {
        buttons[i] = mouseButtons[i] | liveButtons[i] | heldButtons[i];
    }
}

void releaseMouse() {
    mouseDevice = false;
}

void releaseKeyboard() {
    keyboardDevice = false;
}

void releaseInput() {
    if (inputObject) {
        inputObject = false;
        closeGamePads();
        if (gamePadsStarted) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            gamePadsStarted = false;
        }
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void updateReleasedFlags() {
    leftReleased = mouseButtons[0] ? 0 : 1;
    rightReleased = mouseButtons[1] ? 0 : 1;
    middleReleased = mouseButtons[2] ? 0 : 1;
}

bool waitForKey(uint8_t keyCode) {
    return waitForKeys({keyCode});
}

bool waitForKeys(std::initializer_list<uint8_t> keyCodes) {
    // A key still held from what came before (the Return that left the results) must be let
    // go and pressed again.
    uint8_t heldAtStart[256];
    uint8_t buttons[4];
    inputDownNow(heldAtStart, buttons);
    while (!quitting()) {
        pumpEvents();
        readKeyboard();
        for (uint8_t code : keyCodes) {
            if (keyState[code] && !heldAtStart[code]) {
                return true;
            }
            heldAtStart[code] &= keyState[code];
        }
        if (quitting()) {
            break;
        }
        presentLastFrame();
        clockSleep(WAIT_PASS_MILLIS);
    }
    return false;
}

bool holdPicture(uint32_t millis) {
    // A fixed number of passes for the time asked, so a recording made on the system clock
    // pumps as often when replayed on the fixed one.
    const uint32_t passes = millis == 0 ? 1 : (millis + WAIT_PASS_MILLIS - 1) / WAIT_PASS_MILLIS;
    const uint32_t start = clockMillis();
    uint32_t slept = 0;
    for (uint32_t i = 0; i < passes; ++i) {
        if (quitting()) {
            return false;
        }
        pumpEvents();
        presentLastFrame();
        uint32_t due = static_cast<uint32_t>(static_cast<uint64_t>(millis) * (i + 1) / passes);
        if (fixedStepClock()) {
            clockSleep(due - slept);
            slept = due;
        } else {
            uint32_t elapsed = clockMillis() - start;
            if (elapsed < due) {
                clockSleep(due - elapsed);
            }
        }
    }
    return !quitting();
}

void resetInput() {
    std::memset(keyState, 0, sizeof keyState);
    mouseState = {};
    mouseX = mouseY = 0;
    leftReleased = rightReleased = middleReleased = 1;
    clearLiveInput();
    releaseMouse();
    releaseKeyboard();
    releaseInput();
    resetEventPump();
}
