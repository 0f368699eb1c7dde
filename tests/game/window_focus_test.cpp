// SPDX-License-Identifier: GPL-3.0-or-later
// The window losing the focus: a race pauses under the pause box until OK, unless the player
// turned the pause off; the betting screen, where nothing runs away, is not interrupted.
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/settings_block.h"
#include "platform/events.h"
#include "race/race.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <gtest/gtest.h>

namespace {
class WindowFocus : public PlayedGame {
  protected:
    void SetUp() override {
        PlayedGame::SetUp();
        startGame(IDM_RACE_DAY_MODE, 1);
    }
    // Out to the track and the gate opened; true once the race runs.
    bool raceUnderWay() {
        goToTrack();
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        return runUntil([] { return raceRunning != 0; }, 200);
    }
    int pauses() const {
        int n = 0;
        for (const ModalRequest& r : shown) {
            n += r.name == "Paused";
        }
        return n;
    }
};

TEST_F(WindowFocus, ARacePausesWhenTheWindowIsLeftAndNotWhenThePlayerSaidSo) {
    frames(2);
    injectFocusLoss();
    frames(2);
    EXPECT_EQ(pauses(), 0) << "the betting screen paused";

    ASSERT_TRUE(raceUnderWay());
    injectFocusLoss();
    frames(2);
    EXPECT_EQ(pauses(), 1);
    frames(5);
    EXPECT_EQ(pauses(), 1) << "one loss of focus, one pause";

    pauseWhenAway = false;
    injectFocusLoss();
    frames(2);
    EXPECT_EQ(pauses(), 1);
}
} // namespace
