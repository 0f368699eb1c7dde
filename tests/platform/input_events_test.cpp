// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and mouse through the pump: scan codes, buttons, the click rule, mouse-move
// messages, the close button, and the waits that keep pumping.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/events_internal.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/game_fixture.h"

#include <algorithm>

namespace {

// Follows keyboard, mouse and close events from SDL's queue or the inject calls, through the pump,
// to the window messages and the key and button snapshots the game reads. The order within a frame
// matters: messages are taken first, then readKeyboard and readMouse make the snapshots, then
// clicks are tested, and updateReleasedFlags comes last. ClickRule replays lists of such frames
// and counts the clicks that act. The last tests cover waits that go on pumping, measured by
// pumpCount and the fixed clock, and the hook that diverts events to a modal window.
class InputTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_EQ(initInput(), 1);
        ASSERT_EQ(initMouse(), 1);
        ASSERT_EQ(initKeyboard(), 1);
        // Starting the devices may leave events in SDL's queue, and several tests count exactly
        // what arrives.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Held keys, buttons and queued messages are global, so they would carry over into the
        // next test.
        resetInput();
        resetWindowMessages();
        GameFixture::TearDown();
    }

    static void pushKey(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&e);
    }
    static void pushButton(uint8_t button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // This takes SDL's button number, while injectButton takes the slot in mouseButtons: the
        // left button is SDL_BUTTON_LEFT here and 0 there.
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    // Takes every waiting message, applying pointer moves as the window procedure does.
    std::vector<WindowMessage> drainMessages() {
        std::vector<WindowMessage> taken;
        WindowMessage m;
        // peekMessage pumps as well: several tests inject input and call drainMessages with no
        // pumpEvents in between.
        while (peekMessage(&m)) {
            if (m.id == MSG_MOUSEMOVE) {
                // The point is packed with x in the low 16 bits and y above them.
                mouseX = static_cast<int32_t>(m.lParam & 0xFFFF);
                mouseY = static_cast<int32_t>(m.lParam >> 16);
            }
            taken.push_back(m);
        }
        return taken;
    }
};

TEST_F(InputTest, KeysArriveByTheirScanCodes) {
    // Right Ctrl, right Alt and keypad Enter have the code of their main twin plus 0x80: 0x1D
    // becomes 0x9D, 0x38 becomes 0xB8 and 0x1C becomes 0x9C. Right Shift has a code of its own,
    // 0x36.
    const struct {
        SDL_Scancode sdl;
        uint8_t code;
    } keys[] = {
        {SDL_SCANCODE_P, KEY_P},     {SDL_SCANCODE_B, KEY_B},       {SDL_SCANCODE_S, KEY_S},
        {SDL_SCANCODE_C, KEY_C},     {SDL_SCANCODE_LEFT, KEY_LEFT}, {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_UP, KEY_UP},   {SDL_SCANCODE_DOWN, KEY_DOWN}, {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},      {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_HOME, 0xC7},   {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_BACKSPACE, 0x0E},
    };
    for (const auto& k : keys) {
        pushKey(k.sdl, true);
        pumpEvents();
        ASSERT_EQ(readKeyboard(), 1);
        EXPECT_NE(keyState[k.code], 0) << SDL_GetScancodeName(k.sdl);
        // Exactly one of the 256 entries may be set, so a key that also marked a second code would
        // fail.
        EXPECT_EQ(std::count_if(keyState, keyState + 256, [](uint8_t b) { return b != 0; }), 1)
            << SDL_GetScancodeName(k.sdl);
        // Without the release, this key would still be down for the next row and spoil its count
        // of one.
        pushKey(k.sdl, false);
        pumpEvents();
        readKeyboard();
        EXPECT_EQ(keyState[k.code], 0) << SDL_GetScancodeName(k.sdl);
    }
}

TEST_F(InputTest, KeyRepeatChangesNothing) {
    pushKey(SDL_SCANCODE_S, true);
    pushKey(SDL_SCANCODE_S, false);
    pumpEvents();
    // This read uses up the short tap, so whatever the next read shows can come from the repeat
    // alone.
    readKeyboard();
    pushKey(SDL_SCANCODE_S, true, true); // a late repeat after the release
    pumpEvents();
    readKeyboard();
    EXPECT_EQ(keyState[KEY_S], 0);
}

TEST_F(InputTest, AKeyTapShorterThanAFrameIsSeenByOneRead) {
    pushKey(SDL_SCANCODE_S, true);
    pushKey(SDL_SCANCODE_S, false);
    pumpEvents();
    readKeyboard();
    // The key is already up when it is read, but a press since the last read is still reported
    // once. The second read shows the key as it really is.
    EXPECT_NE(keyState[KEY_S], 0);
    readKeyboard();
    EXPECT_EQ(keyState[KEY_S], 0);
}

TEST_F(InputTest, ButtonsArriveInTheirSlots) {
    const struct {
        uint8_t sdl;
        int index;
    } buttons[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
    for (const auto& b : buttons) {
        pushButton(b.sdl, true);
        pumpEvents();
        ASSERT_EQ(readMouse(), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mouseButtons[i] != 0, i == b.index) << "SDL button " << int(b.sdl);
        }
        pushButton(b.sdl, false);
        pumpEvents();
        readMouse();
        EXPECT_EQ(mouseButtons[b.index], 0);
    }
}

TEST_F(InputTest, WithoutDevicesReadsClearButThePointerStillMoves) {
    // Something must be down first; otherwise the reads below could not show that the old snapshot
    // is cleared and not merely left alone.
    injectKey(KEY_P, true);
    injectButton(0, true);
    pumpEvents();
    ASSERT_EQ(readKeyboard(), 1);
    ASSERT_EQ(readMouse(), 1);
    releaseKeyboard();
    releaseMouse();
    EXPECT_EQ(readKeyboard(), 0);
    EXPECT_EQ(readMouse(), 0);
    EXPECT_EQ(keyState[KEY_P], 0);
    EXPECT_EQ(mouseButtons[0], 0);
    // The pointer arrives by window message and not through readMouse, so it works without the
    // mouse device.
    injectMouseMove(120, 130);
    drainMessages();
    EXPECT_EQ(mouseX, 120);
    EXPECT_EQ(mouseY, 130);
}

TEST_F(InputTest, MouseMovesArePostedInGamePixels) {
    // Positions are clamped to the 800 by 600 picture: 800 becomes 799, -3 becomes 0 and 1000
    // becomes 599.
    const struct {
        int x, y, wantX, wantY;
    } moves[] = {{0, 0, 0, 0}, {799, 599, 799, 599}, {800, 600, 799, 599}, {-3, 1000, 0, 599}};
    for (const auto& m : moves) {
        injectMouseMove(m.x, m.y);
        const auto taken = drainMessages();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].id, MSG_MOUSEMOVE);
        EXPECT_EQ(taken[0].lParam, packPoint(m.wantX, m.wantY));
    }
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 431;
    e.motion.y = 212;
    SDL_PushEvent(&e);
    drainMessages();
    EXPECT_EQ(mouseX, 431);
    EXPECT_EQ(mouseY, 212);
}

TEST_F(InputTest, ClosingTheWindowPostsDestroyOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    injectClose();
    // Three close requests are waiting, but none has been pumped yet, so the flag is still off.
    EXPECT_FALSE(closeRequested());
    const auto taken = drainMessages();
    // The quit event, the window's close event and the injected close together post a single
    // message.
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [](const WindowMessage& m) { return m.id == MSG_DESTROY; }),
              1);
    EXPECT_TRUE(closeRequested());
}

// One frame as the loop runs it: messages, snapshots, the button's test, the released flags.
struct FrameInput {
    int x, y;
    bool left;
    bool tap = false; // pressed and released again before the frame reads the mouse
};

struct ClickCase {
    const char* name;
    std::vector<FrameInput> frames;
    // The number of frames in which the click should take effect.
    int acts;
};

// Points strictly inside count, so x from 101 to 149 and y from 101 to 119.
const Sprite button = [] {
    Sprite s{};
    s.x = 100;
    s.y = 100;
    s.width = 50;
    s.height = 20;
    return s;
}();

// In the slide cases the press is spent in the frame that began outside the button, so arriving
// with the mouse button still down finds the released flag off. EdgeIsOutside presses at x = 100
// and x = 150, both on the border.
const ClickCase clickCases[] = {
    {"HeldButtonActsOnce", {{120, 110, true}, {120, 110, true}, {121, 111, true}}, 1},
    {"ReleasedAndPressedAgainActsAgain",
     {{120, 110, true}, {120, 110, false}, {120, 110, true}, {120, 110, true}},
     2},
    {"PressedOutsideThenSlidOnDoesNotAct",
     {{90, 110, true}, {120, 110, true}, {125, 112, true}},
     0},
    {"SlidOnThenReleasedAndPressedActs",
     {{90, 110, true}, {120, 110, true}, {120, 110, false}, {120, 110, true}},
     1},
    {"EdgeIsOutside", {{100, 110, true}, {100, 110, false}, {150, 110, true}}, 0},
    {"HoverOnlyNeverActs", {{120, 110, false}, {121, 110, false}}, 0},
    {"ClickShorterThanAFrameActsOnce",
     {{120, 110, false, true}, {120, 110, false}, {120, 110, false, true}},
     2},
};

class ClickRule : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRule, ActsOnlyWhenTheButtonHasJustGoneDown) {
    int acts = 0;
    bool down = false;
    for (const FrameInput& f : GetParam().frames) {
        injectMouseMove(f.x, f.y);
        // A real mouse reports changes, not a state per frame, so an event is sent only when the
        // button differs from the previous frame.
        if (f.left != down) {
            injectButton(0, f.left);
            down = f.left;
        }
        // Both events come before readMouse, which must still report the button down for this one
        // frame.
        if (f.tap) {
            injectButton(0, true);
            injectButton(0, false);
        }
        drainMessages();
        readKeyboard();
        readMouse();
        if (spriteContainsPoint(&button, mouseX, mouseY) && leftClicked()) {
            ++acts;
        }
        // Has to follow the click test. Run earlier, it would clear the flag of a fresh press and
        // no click would count.
        updateReleasedFlags();
    }
    EXPECT_EQ(acts, GetParam().acts);
}

INSTANTIATE_TEST_SUITE_P(Frames, ClickRule, ::testing::ValuesIn(clickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ReleasedFlagsFollowEachButton) {
    injectButton(1, true);
    pumpEvents();
    readMouse();
    updateReleasedFlags();
    EXPECT_EQ(leftReleased, 1);
    EXPECT_EQ(rightReleased, 0);
    EXPECT_EQ(middleReleased, 1);
    // The button is still down, but the frame that saw it go down is over, so it no longer counts
    // as a click.
    EXPECT_TRUE(rightClicked() == false);
}

TEST_F(InputTest, WaitForKeyReturnsWhenTheKeyArrives) {
    const uint64_t start = pumpCount();
    scheduleInput(start + 5, {InputEvent::KeyDown, KEY_C});
    scheduleInput(start + 2, {InputEvent::KeyDown, KEY_S}); // not the key waited for
    EXPECT_TRUE(waitForKey(KEY_C));
    // Pumps are numbered from 0, so the event set for start + 5 is handled by the sixth pump and
    // the count then stands at start + 6.
    EXPECT_EQ(pumpCount(), start + 6);
    EXPECT_NE(keyState[KEY_C], 0);
    EXPECT_NE(keyState[KEY_S], 0);
}

TEST_F(InputTest, WaitsGiveUpWhenTheWindowCloses) {
    scheduleInput(pumpCount() + 3, {InputEvent::Close});
    EXPECT_FALSE(waitForKey(KEY_S));
    // The close is remembered, so a wait begun after it fails too.
    EXPECT_FALSE(holdPicture(5000));
    // Clears the remembered close so that the quit message is tested by itself.
    resetEventPump();
    postQuitMessage(0);
    EXPECT_FALSE(waitForKey(KEY_S));
    EXPECT_FALSE(holdPicture(10));
}

TEST_F(InputTest, HoldPictureKeepsPumpingAndTakesItsTimeOnTheFixedClock) {
    const uint32_t before = clockMillis();
    const uint64_t pumps = pumpCount();
    EXPECT_TRUE(holdPicture(1000));
    EXPECT_EQ(clockMillis() - before, 1000u);
    // This fits steps of 16 ms: 62 of them make 992, and a shorter last one reaches exactly 1000.
    EXPECT_EQ(pumpCount() - pumps, 63u);

    const uint64_t resumed = pumpCount();
    scheduleInput(resumed + 10, {InputEvent::Close});
    EXPECT_FALSE(holdPicture(1000));
    // Ten pumps pass before the one that handles the close, which makes eleven.
    EXPECT_EQ(pumpCount() - resumed, 11u);
    // The wait leaves the destroy message in the queue, so the main loop still gets to see it.
    const auto taken = drainMessages();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken[0].id, MSG_DESTROY);
}

TEST_F(InputTest, AModalLoopSeesEveryEventAndItsPumpsDoNotCount) {
    std::vector<uint32_t> seen;
    setRawEventHook([&](const SDL_Event& e) { seen.push_back(e.type); });
    const uint64_t before = pumpCount();
    pushKey(SDL_SCANCODE_P, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_PushEvent(&text);
    pumpEvents();
    pushKey(SDL_SCANCODE_P, false);
    pumpEvents();
    // An empty hook gives events back to the game.
    setRawEventHook({});
    EXPECT_EQ(pumpCount(), before);
    EXPECT_EQ(seen, (std::vector<uint32_t>{SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYUP}));
    readKeyboard();
    // Without the hook, this press and release would be a short tap that the next read reports.
    EXPECT_EQ(keyState[KEY_P], 0) << "a key typed in the modal window reached the game";
}

} // namespace
