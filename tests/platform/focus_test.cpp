// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's focus over the buttons a screen offers: the order Tab and Shift+Tab visit
// them in, Return pressing the focused one as a click, and what takes the focus away.
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "support/game_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr uint8_t LShift = 0x2A;

struct Button {
    const char* name;
    ClipRect rect;
    FocusGroup group;
};

class Focus : public GameFixture {
  protected:
    // One frame: the keys down in its snapshot, the screen offering its buttons, the ring.
    void frame(std::vector<uint8_t> keys = {}) {
        std::memset(keyState, 0, sizeof keyState);
        for (uint8_t k : keys) {
            keyState[k] = 0x80;
        }
        mouseButtons[0] = 0;
        focusInput();
        clickedThisFrame = mouseButtons[0] != 0;
        for (const Button& b : buttons) {
            offerFocus(b.rect, b.name, b.group);
        }
        drawFocusRing();
        leftReleased = mouseButtons[0] ? 0 : 1;
    }
    void tab() {
        frame({KEY_TAB});
        frame();
    }
    void backTab() {
        frame({LShift, KEY_TAB});
        frame();
    }

    std::vector<Button> buttons = {
        {"Exit", {10, 350, 60, 370}, FocusGroup::Menu},
        {"Horse 1", {150, 245, 180, 270}, FocusGroup::Screen},
        {"Horse 2", {150, 273, 180, 298}, FocusGroup::Screen},
        {"Go out to the track", {690, 530, 760, 580}, FocusGroup::Screen},
    };
    bool clickedThisFrame = false;
};

TEST_F(Focus, TabVisitsTheScreensButtonsThenTheMenusAndShiftTabComesBack) {
    frame();
    EXPECT_EQ(focusedButton(), "");
    const char* forward[] = {"Horse 1", "Horse 2", "Go out to the track", "Exit", "Horse 1"};
    for (const char* name : forward) {
        tab();
        EXPECT_EQ(focusedButton(), name);
    }
    EXPECT_EQ(mouseX, 165); // the pointer goes with the focus, so hover texts show
    EXPECT_EQ(mouseY, 257);
    backTab();
    EXPECT_EQ(focusedButton(), "Exit");
    backTab();
    EXPECT_EQ(focusedButton(), "Go out to the track");
}

TEST_F(Focus, ACardKeepsTheFocusToItselfWhileItStands) {
    buttons.push_back({"OK", {676, 484, 750, 510}, FocusGroup::Card});
    frame();
    tab();
    EXPECT_EQ(focusedButton(), "OK");
    tab();
    EXPECT_EQ(focusedButton(), "OK");
}

TEST_F(Focus, ReturnClicksTheFocusedButtonOnceAndNothingWithoutOne) {
    frame();
    frame({KEY_RETURN});
    EXPECT_FALSE(clickedThisFrame);
    EXPECT_FALSE(returnPressedFocus());
    frame();
    tab();
    tab();
    frame({KEY_RETURN});
    EXPECT_TRUE(clickedThisFrame);
    EXPECT_TRUE(returnPressedFocus());
    EXPECT_EQ(mouseX, 165);
    EXPECT_EQ(mouseY, 285);
    frame({KEY_RETURN}); // held down: not a second click
    EXPECT_FALSE(clickedThisFrame);
}

TEST_F(Focus, TheMouseOrAScreenWithoutTheButtonTakesTheFocusAway) {
    frame();
    tab();
    ASSERT_EQ(focusedButton(), "Horse 1");
    mouseX += 3; // the player moved the mouse
    frame();
    EXPECT_EQ(focusedButton(), "");
    tab();
    ASSERT_EQ(focusedButton(), "Horse 1");
    buttons.erase(buttons.begin() + 1); // the next screen has no such button
    frame();
    frame();
    EXPECT_EQ(focusedButton(), "");
}

TEST_F(Focus, AKeyStillDownAsAModalWindowClosesIsNoFreshPress) {
    setModalResponder([](const ModalRequest&) { return ModalAnswer{}; });
    frame();
    tab();
    showMessage("Bet", "placed"); // typed into, closed with Return still down
    frame({KEY_RETURN});
    EXPECT_FALSE(keyWentDown(KEY_RETURN));
    EXPECT_FALSE(clickedThisFrame);
    frame();
    frame({KEY_RETURN});
    EXPECT_TRUE(clickedThisFrame);
}
} // namespace
