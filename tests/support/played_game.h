// SPDX-License-Identifier: GPL-3.0-or-later
// The real game booted headless and played as the players play it, for a test: the
// HeadlessPlayer over the test's fresh game folder, its passes made with every waiting message
// first and then the frame (so a pump hook can tell the inside of a frame by `inFrame`), and
// modal windows answered by name in the order they come, anything unscripted with its default
// (a menu dismissed, a question declined).
#pragma once

#include "support/game_fixture.h"
#include "support/headless_player.h"

#include <cstdint>

class PlayedGame : public GameFixture, public HeadlessPlayer {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The windows the game opened are the player's to record.
    using HeadlessPlayer::messages;
    using HeadlessPlayer::shown;

    // A game of `count` players named Ann, Bnn, ... started from the title's New Game (mode
    // IDM_RACE_DAY_MODE or IDM_OWNER_MODE), on its betting screen once the banner and the
    // plates have settled, the windows of the start forgotten.
    void startGame(uint32_t mode, int count);
};
