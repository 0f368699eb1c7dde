// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and mouse snapshots read once per frame, and the click rule every button follows.
#pragma once

#include <cstdint>
#include <initializer_list>

// Key codes of the PC scan-code set (0x80 added for the extended keys), as keyState indexes.
enum KeyCode : uint8_t {
    KEY_ESCAPE = 0x01,
    KEY_P = 0x19,
    KEY_B = 0x30,
    KEY_S = 0x1F,
    KEY_C = 0x2E,
    KEY_F = 0x21,
    KEY_K = 0x25,
    KEY_M = 0x32,
    KEY_TAB = 0x0F,
    KEY_LCONTROL = 0x1D,
    KEY_RCONTROL = 0x9D,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_UP = 0xC8,
    KEY_DOWN = 0xD0,
    KEY_RETURN = 0x1C,
    KEY_SPACE = 0x39,
    KEY_F12 = 0x58,
};

struct MouseState {
    int32_t dx, dy;          // movement; not used by the game
    int32_t dz;              // the wheel's steps this frame, away from the player positive
    uint8_t mouseButtons[4]; // non-zero while down: 0 left, 1 right, 2 middle, 3 fourth
};

// Snapshots valid for the frame in which they were read; live for the whole run.
extern uint8_t keyState[256];
extern MouseState mouseState;
inline uint8_t* const mouseButtons = mouseState.mouseButtons;
// The pointer position, from the window's mouse-move messages.
extern int32_t mouseX;
extern int32_t mouseY;
// 1 when the button was up at the end of the previous frame; a click is the button down while
// its flag is 1.
extern int32_t leftReleased;
extern int32_t rightReleased;
extern int32_t middleReleased;

int initInput();
int initMouse();
int initKeyboard();
int readKeyboard();
int readMouse();
void releaseMouse();
void releaseKeyboard();
void releaseInput();

// The frame loop's last step: each flag is 1 when its button is up in this frame's snapshot.
void updateReleasedFlags();

// True when the left button has just gone down (the click rule).
inline bool leftClicked() {
    return mouseButtons[0] && leftReleased == 1;
}
inline bool rightClicked() {
    return mouseButtons[1] && rightReleased == 1;
}

// What is down at this moment, read or not: a key pressed in a modal window is still down when
// the window closes, before the game's next snapshot sees it. Keys by code, buttons 0..3.
void inputDownNow(uint8_t keys[256], uint8_t buttons[4]);

// Blocks the game, not the window: pumps events and keeps the last picture on screen until the
// key is down or the window is closed. Returns false when the game is quitting.
bool waitForKey(uint8_t keyCode);
// The same for whichever of the keys comes first (a notice taken away by its own key, Return
// or Escape).
bool waitForKeys(std::initializer_list<uint8_t> keyCodes);
// Holds the picture on screen for `millis` (advanced at once on the fixed-step clock).
// Returns false when the game is quitting.
bool holdPicture(uint32_t millis);

// Clears snapshots, devices and flags, for test fixtures.
void resetInput();
