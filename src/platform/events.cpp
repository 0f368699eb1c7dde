// SPDX-License-Identifier: GPL-3.0-or-later
// The input pump: the platform's events, a test's injected input or a replayed session become
// the input layer's live state and the window's messages.
#include "platform/events.h"

#include "platform/display.h"
#include "platform/events_internal.h"
#include "platform/log.h"
#include "platform/sdl_host.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {
// All live for the whole run; resetEventPump puts them back.
uint64_t pumpCalls = 0;   // counted pump calls so far
uint64_t recordIndex = 0; // the pump call the input being delivered belongs to
bool closePosted = false;
bool focusLost = false;
// Emptied by the next pumpEvents call, even one made from a modal window's loop.
std::vector<InputEvent> injected;
// Keyed by pump call number; events under the same number keep the order in which they were
// scheduled, so a key down followed by its key up arrives that way round.
std::multimap<uint64_t, InputEvent> scheduled;
std::function<void(uint64_t)> pumpHook;
RawEventHook rawHook;

// The game's own short-cuts of the window, not of any screen.
void hotKeys(const SDL_KeyboardEvent& key) {
    // Auto-repeat is left out so that holding Alt+Enter switches the screen mode once instead of
    // flickering between the two.
    if (key.type != SDL_KEYDOWN || key.repeat) {
        return;
    }
    SDL_Scancode code = key.keysym.scancode;
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
        (key.keysym.mod & KMOD_ALT)) {
        toggleFullscreen();
    } else if (code == SDL_SCANCODE_F12) {
        saveScreenshot();
    }
}

// ---- Game pads ----
// A pad plays as the keyboard does: its presses become key presses, so the focus ring, the
// modal windows, the recorder and the replays all take them as they take keys.
// Live for the whole run: the pads plugged in, and which way the stick leans (-1, 0, 1).
std::vector<SDL_GameController*> pads;
int stickLeanX = 0, stickLeanY = 0;

void pushKey(SDL_Scancode code, bool down, uint16_t mod = KMOD_NONE) {
    SDL_Event key{};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.scancode = code;
    key.key.keysym.sym = SDL_GetKeyFromScancode(code);
    key.key.keysym.mod = mod;
    SDL_PushEvent(&key);
}

// A move along the pad: to the next button (Tab) or the one before (Shift+Tab) on the game's
// screens; in a modal window, up and down walk a menu or the bet types and left and right the
// dialog's buttons.
void padMove(int dx, int dy, bool down) {
    const bool modal = static_cast<bool>(rawHook);
    if (modal && dy != 0) {
        pushKey(dy < 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, down);
        return;
    }
    const bool back = dx < 0 || dy < 0;
    if (back && down) {
        pushKey(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    }
    pushKey(SDL_SCANCODE_TAB, down, back ? KMOD_LSHIFT : KMOD_NONE);
    if (back && !down) {
        pushKey(SDL_SCANCODE_LSHIFT, false);
    }
}

void padButton(uint8_t button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        pushKey(SDL_SCANCODE_RETURN, down);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        pushKey(SDL_SCANCODE_ESCAPE, down);
        break;
    case SDL_CONTROLLER_BUTTON_START:
        pushKey(SDL_SCANCODE_P, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        padMove(0, -1, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        padMove(0, 1, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        padMove(-1, 0, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        padMove(1, 0, down);
        break;
    default:
        break;
    }
}

// The stick leans past half way to move once, and must come back under a third to move again.
void padStick(uint8_t axis, int16_t value) {
    int* lean = axis == SDL_CONTROLLER_AXIS_LEFTX   ? &stickLeanX
                : axis == SDL_CONTROLLER_AXIS_LEFTY ? &stickLeanY
                                                    : nullptr;
    if (!lean) {
        return;
    }
    const int now = value > 16384 ? 1 : value < -16384 ? -1 : 0;
    if (*lean != 0 && (now == *lean || std::abs(value) > 10922)) {
        return; // still leaning the same way
    }
    const int was = *lean;
    *lean = now;
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (was != 0) {
        padMove(horizontal ? was : 0, horizontal ? 0 : was, false);
    }
    if (now != 0) {
        padMove(horizontal ? now : 0, horizontal ? 0 : now, true);
    }
}

void handleSdlEvent(const SDL_Event& event) {
    const bool replaying = replayingInput();
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window always quits, a replay or not.
        deliverInput({InputEvent::Close});
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
            hostScreenLost();
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !replaying) {
            deliverInput({InputEvent::FocusLost});
        }
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            deliverInput({InputEvent::Close});
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !replaying) {
            deliverInput({InputEvent::Paint});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        hotKeys(event.key);
        if (event.key.repeat || replaying) {
            break;
        }
        if (uint8_t code = keyCodeForScancode(event.key.keysym.scancode)) {
            deliverInput(
                {event.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp, code});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (int b = sdlButtonIndex(event.button.button); b >= 0 && !replaying) {
            deliverInput(
                {event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown : InputEvent::ButtonUp,
                 b});
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            pads.push_back(pad);
            bugLogWritef("Game pad: %s", SDL_GameControllerName(pad));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads.begin(); it != pads.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads.erase(it);
                break;
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!replaying) {
            padButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (!replaying) {
            padStick(event.caxis.axis, event.caxis.value);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (!replaying && event.wheel.y != 0) {
            const int steps =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            deliverInput({InputEvent::Wheel, steps});
        }
        break;
    case SDL_MOUSEMOTION:
        if (!replaying) {
            // With the renderer's logical size set, SDL already gives 800x600 pixels.
            deliverInput({InputEvent::MouseMove, event.motion.x, event.motion.y});
        }
        break;
    default:
        break;
    }
}
} // namespace

void deliverInput(const InputEvent& delivered) {
    InputEvent event = delivered;
    if (rawHook) {
        event.inModal = true;
    }
    switch (event.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
        if (event.a <= 0 || event.a > 255) {
            return;
        }
        setLiveKey(static_cast<uint8_t>(event.a), event.kind == InputEvent::KeyDown,
                   !event.inModal);
        break;
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp:
        if (event.a < 0 || event.a > 3) {
            return;
        }
        setLiveButton(event.a, event.kind == InputEvent::ButtonDown, !event.inModal);
        break;
    case InputEvent::MouseMove: {
        // The letterbox bars of a stretched window lie outside the game's 800x600.
        InputEvent clamped{InputEvent::MouseMove, std::clamp(event.a, 0, 799),
                           std::clamp(event.b, 0, 599)};
        postMessage(MSG_MOUSEMOVE, 0, packPoint(clamped.a, clamped.b));
        recordInput(recordIndex, clamped);
        return;
    }
    case InputEvent::Close:
        if (closePosted) {
            return;
        }
        closePosted = true;
        postMessage(MSG_DESTROY, 0, 0);
        break;
    case InputEvent::Paint:
        postMessage(MSG_PAINT, 0, 0);
        break;
    case InputEvent::FocusLost:
        focusLost = true;
        break;
    case InputEvent::Wheel:
        if (event.inModal) {
            return; // the modal window's own list took it
        }
        addLiveWheel(event.a);
        break;
    }
    recordInput(recordIndex, event);
}

void pumpEvents() {
    if (rawHook) {
        // Inside a modal window's loop: not a pump call of the game.
        recordIndex = pumpCalls;
    } else {
        const uint64_t index = pumpCalls++;
        recordIndex = index;
        // The hook runs before the three deliveries below, so what it injects, or schedules for
        // this index, still arrives in this same call. The count has already advanced, so
        // pumpCount() inside the hook gives index + 1.
        if (pumpHook) {
            pumpHook(index);
        }
        replayPumpCall(index);
        // The comparison also takes events scheduled for a call that has already passed; they
        // arrive at the next counted call instead of being stuck in the map.
        while (!scheduled.empty() && scheduled.begin()->first <= index) {
            // Copied out first, because erasing the entry would leave a reference to it dangling.
            InputEvent event = scheduled.begin()->second;
            scheduled.erase(scheduled.begin());
            deliverInput(event);
        }
    }
    if (!injected.empty()) {
        // The list is swapped out before delivery, so anything injected meanwhile goes into the
        // emptied vector and waits for the next pump call without disturbing this loop.
        std::vector<InputEvent> pending;
        pending.swap(injected);
        for (const InputEvent& event : pending) {
            deliverInput(event);
        }
    }
    // Without SDL's event subsystem, scheduled, replayed and injected input has already been
    // delivered above, so the pump works with no window.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (rawHook) {
            rawHook(event);
        }
        handleSdlEvent(event);
    }
}

bool closeRequested() {
    return closePosted;
}

void forgetCloseRequest() {
    closePosted = false;
}

uint64_t pumpCount() {
    return pumpCalls;
}

void injectKey(uint8_t code, bool down) {
    injected.push_back({down ? InputEvent::KeyDown : InputEvent::KeyUp, code});
}

void injectButton(int button, bool down) {
    injected.push_back({down ? InputEvent::ButtonDown : InputEvent::ButtonUp, button});
}

void injectWheel(int steps) {
    injected.push_back({InputEvent::Wheel, steps});
}

void injectMouseMove(int x, int y) {
    injected.push_back({InputEvent::MouseMove, x, y});
}

void injectClose() {
    injected.push_back({InputEvent::Close});
}

void injectFocusLoss() {
    injected.push_back({InputEvent::FocusLost});
}

bool takeFocusLoss() {
    const bool lost = focusLost;
    focusLost = false;
    return lost;
}

void scheduleInput(uint64_t pumpIndex, const InputEvent& event) {
    scheduled.emplace(pumpIndex, event);
}

void setPumpHook(std::function<void(uint64_t pumpIndex)> hook) {
    pumpHook = std::move(hook);
}

void setRawEventHook(RawEventHook hook) {
    rawHook = std::move(hook);
}

// Unlike resetEventPump, this keeps the pending and scheduled events, the hooks and the close
// request. Events still scheduled are then measured against the new numbering.
void restartPumpCount() {
    pumpCalls = 0;
    recordIndex = 0;
}

void closeGamePads() {
    for (SDL_GameController* pad : pads) {
        SDL_GameControllerClose(pad);
    }
    pads.clear();
    stickLeanX = stickLeanY = 0;
}

void resetEventPump() {
    pumpCalls = 0;
    recordIndex = 0;
    closePosted = false;
    focusLost = false;
    injected.clear();
    scheduled.clear();
    pumpHook = nullptr;
    rawHook = nullptr;
}

// SDL numbers the middle button 2 and the right one 3, while the game puts right before middle, so
// subtracting 1 would swap them.
int sdlButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}
