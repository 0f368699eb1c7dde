// SPDX-License-Identifier: GPL-3.0-or-later
// A race day played with a game pad alone, through SDL's virtual joystick: the pad moves the
// focus between the screens' buttons, A presses, Start pauses, and the day reaches its end.
#include "data/game_state.h"
#include "data/settings_block.h"
#include "platform/focus.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

namespace {
class GamePad : public PlayedGame {
  protected:
    void SetUp() override {
        PlayedGame::SetUp();
        startGame(IDM_RACE_DAY_MODE, 1);
        // The headless window never has the focus a player's window has, without which SDL
        // keeps a pad's input from the game.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        index_ = index;
        pad_ = SDL_JoystickOpen(index);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        frames(2); // the game opens the pad as it arrives
    }
    void TearDown() override {
        if (pad_) {
            SDL_JoystickClose(pad_);
        }
        SDL_JoystickDetachVirtual(index_);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        PlayedGame::TearDown();
    }

    // The button down for a few passes and up again, as a thumb presses it.
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        frames(3);
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        frames(3);
    }
    // The stick leaned right and let go.
    void lean() {
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        frames(2);
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 0);
        frames(2);
    }
    // Moves along the screen's buttons, by the pad or the stick in turn, until `name` has the
    // focus; false when a whole lap never reached it.
    bool focusOn(const std::string& name) {
        for (int i = 0; i < 40 && focusedButton() != name; ++i) {
            if (i % 2) {
                lean();
            } else {
                press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            }
        }
        return focusedButton() == name;
    }

    SDL_Joystick* pad_ = nullptr;
    int index_ = -1;
};

TEST_F(GamePad, PlaysAWholeDayToTheEndOfDay) {
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_EQ(gameState, STATE_BETTING);
        ASSERT_TRUE(focusOn("Go out to the track"));
        press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_EQ(gameState, STATE_RACE);
        ASSERT_TRUE(focusOn("Start the race"));
        press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(focusOn("Skip"));
        press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(runUntil([] { return gameState == STATE_RESULTS; }, 600));
        if (race < 10) {
            ASSERT_TRUE(focusOn("OK"));
            press(SDL_CONTROLLER_BUTTON_A);
            ASSERT_TRUE(runUntil([] { return gameState == STATE_BETTING; }, 120));
        }
    }
    EXPECT_TRUE(runUntil([this] { return wasShown("C_R_E_DIALOG"); }, 600));
}

TEST_F(GamePad, StartPausesAndBackLeavesThePostParade) {
    ASSERT_TRUE(focusOn("Go out to the track"));
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(gameState, STATE_RACE);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(wasShown("Paused"));
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(gameState, STATE_BETTING);
}

TEST_F(GamePad, UpAndLeftGoBackAlongTheButtons) {
    ASSERT_TRUE(focusOn("Horse 5"));
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focusedButton(), "Horse 4");
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focusedButton(), "Horse 3");
}
} // namespace
