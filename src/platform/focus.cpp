// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's and the game pad's focus over the buttons each screen offers.
#include "platform/focus.h"

#include "platform/display.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"

#include <cstring>
#include <vector>

namespace {
constexpr uint8_t KeyTab = 0x0F;
constexpr uint8_t KeyLShift = 0x2A;
constexpr uint8_t KeyRShift = 0x36;

struct Target {
    ClipRect rect;
    std::string name;
    FocusGroup group;
};

// Live for the whole run: the buttons offered while this frame is drawn, and those of the
// frame before, which the keys of this frame move among.
std::vector<Target> offered;
std::vector<Target> lastFrame;
std::string focused;
// Where the focus put the pointer: a pointer moved from there is the mouse taking over.
int32_t warpX = -1, warpY = -1;
uint8_t keysLastFrame[256] = {};
uint8_t keysThisFrame[256] = {};
bool returnToFocus = false;
uint32_t modalsSeen = 0;

int centreX(const ClipRect& r) {
    return (r.left + r.right) / 2;
}
int centreY(const ClipRect& r) {
    return (r.top + r.bottom) / 2;
}

// The buttons Tab visits this frame, in order: a card's alone, else the screen's then the menu's.
std::vector<const Target*> visitOrder() {
    std::vector<const Target*> order;
    for (const Target& t : lastFrame) {
        if (t.group == FocusGroup::Card) {
            order.push_back(&t);
        }
    }
    if (!order.empty()) {
        return order;
    }
    for (FocusGroup g : {FocusGroup::Screen, FocusGroup::Menu}) {
        for (const Target& t : lastFrame) {
            if (t.group == g) {
                order.push_back(&t);
            }
        }
    }
    return order;
}

const Target* find(const std::vector<const Target*>& order, const std::string& name) {
    for (const Target* t : order) {
        if (t->name == name) {
            return t;
        }
    }
    return nullptr;
}

void pointAt(const Target& t) {
    warpX = centreX(t.rect);
    warpY = centreY(t.rect);
    mouseX = warpX;
    mouseY = warpY;
}
} // namespace

void offerFocus(const ClipRect& rect, const char* name, FocusGroup group) {
    offered.push_back({rect, name, group});
}

void offerFocus(const Sprite& sprite, const char* name, FocusGroup group) {
    const int x = static_cast<int>(sprite.x);
    const int y = static_cast<int>(sprite.y);
    offerFocus(ClipRect{x, y, x + sprite.width, y + sprite.height}, name, group);
}

void focusInput() {
    std::memcpy(keysLastFrame, keysThisFrame, sizeof keysLastFrame);
    std::memcpy(keysThisFrame, keyState, sizeof keysThisFrame);
    returnToFocus = false;
    if (modalWindowsOpened() != modalsSeen) {
        // What is down as a modal window closes was pressed in it (its Return, the stake's
        // last digit).
        modalsSeen = modalWindowsOpened();
        std::memcpy(keysLastFrame, keyState, sizeof keysLastFrame);
    }

    const std::vector<const Target*> order = visitOrder();
    const Target* current = focused.empty() ? nullptr : find(order, focused);
    if (!focused.empty() && (!current || mouseX != warpX || mouseY != warpY)) {
        focused.clear(); // the screen changed under it, or the mouse moved
        current = nullptr;
    }
    if (keyWentDown(KeyTab) && !order.empty()) {
        const bool back = keyState[KeyLShift] || keyState[KeyRShift];
        std::size_t at = 0;
        if (current) {
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (order[i] == current) {
                    at = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
                }
            }
        } else if (back) {
            at = order.size() - 1;
        }
        current = order[at];
        focused = current->name;
        pointAt(*current);
        bugLogWritef("Focus: %s", focused.c_str());
    }
    if (current && keyWentDown(KEY_RETURN)) {
        // An ordinary click, with the pointer over the button and the button up before it.
        pointAt(*current);
        if (leftReleased == 1) {
            mouseButtons[0] = 0x80;
            returnToFocus = true;
            bugLogWritef("Focus pressed: %s", focused.c_str());
        }
    }
}

void drawFocusRing() {
    if (!focused.empty()) {
        for (const Target& t : offered) {
            if (t.name != focused) {
                continue;
            }
            // Black inside yellow: one of the two stands out on every background of the game.
            const ClipRect r{t.rect.left - 4, t.rect.top - 4, t.rect.right + 4, t.rect.bottom + 4};
            const uint16_t yellow = 0xFFE0;
            fillBackBufferRect({r.left, r.top, r.right, r.top + 2}, yellow);
            fillBackBufferRect({r.left, r.bottom - 2, r.right, r.bottom}, yellow);
            fillBackBufferRect({r.left, r.top, r.left + 2, r.bottom}, yellow);
            fillBackBufferRect({r.right - 2, r.top, r.right, r.bottom}, yellow);
            fillBackBufferRect({r.left + 2, r.top + 2, r.right - 2, r.top + 3}, 0);
            fillBackBufferRect({r.left + 2, r.bottom - 3, r.right - 2, r.bottom - 2}, 0);
            fillBackBufferRect({r.left + 2, r.top + 2, r.left + 3, r.bottom - 2}, 0);
            fillBackBufferRect({r.right - 3, r.top + 2, r.right - 2, r.bottom - 2}, 0);
            break;
        }
    }
    lastFrame.swap(offered);
    offered.clear();
}

const std::string& focusedButton() {
    return focused;
}

bool keyWentDown(uint8_t code) {
    return keysThisFrame[code] && !keysLastFrame[code];
}

bool returnPressedFocus() {
    return returnToFocus;
}

void resetFocus() {
    offered.clear();
    lastFrame.clear();
    focused.clear();
    warpX = warpY = -1;
    std::memset(keysLastFrame, 0, sizeof keysLastFrame);
    std::memset(keysThisFrame, 0, sizeof keysThisFrame);
    returnToFocus = false;
    modalsSeen = modalWindowsOpened();
}
