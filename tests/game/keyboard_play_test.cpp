// SPDX-License-Identifier: GPL-3.0-or-later
// The betting screen by the keys: a number key opens the bet dialog of that horse (0 the
// tenth), and a key still down from typing the stake opens nothing more.
#include "betting/bets.h"
#include "data/game_state.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <gtest/gtest.h>

namespace {
class KeyboardPlay : public PlayedGame {
  protected:
    void SetUp() override {
        PlayedGame::SetUp();
        startGame(IDM_RACE_DAY_MODE, 1);
    }
    int betDialogs() const {
        int n = 0;
        for (const ModalRequest& r : shown) {
            n += r.name.rfind("PLACE_BET", 0) == 0;
        }
        return n;
    }
};

TEST_F(KeyboardPlay, ANumberKeyPicksThatHorse) {
    const struct {
        uint8_t code;
        int horse;
    } keys[] = {{0x02, 1}, {0x05, 4}, {0x0A, 9}, {0x0B, 10}};
    int dialogs = 0;
    for (const auto& k : keys) {
        tapKey(k.code);
        frames(2);
        EXPECT_EQ(betDialogs(), ++dialogs) << "key for #" << k.horse;
        EXPECT_EQ(chosenHorse, k.horse);
    }
    ASSERT_EQ(gameState, STATE_BETTING);
}

TEST_F(KeyboardPlay, AKeyHeldFromTheDialogOpensNoOther) {
    holdKey(0x05, true); // the 4 opens the dialog, which is cancelled with the key still down
    frames(3);
    EXPECT_EQ(betDialogs(), 1);
    frames(10);
    holdKey(0x05, false);
    frames(2);
    EXPECT_EQ(betDialogs(), 1);
}
} // namespace
