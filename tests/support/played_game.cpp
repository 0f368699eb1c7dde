// SPDX-License-Identifier: GPL-3.0-or-later
// The real game played headless for a test, through the HeadlessPlayer.
#include "support/played_game.h"

#include "data/game_folder.h"
#include "data/game_state.h"

#include <string>
#include <vector>

void PlayedGame::SetUp() {
    GameFixture::SetUp();
    pass = Pass::MessagesThenFrame;
    yesNoAnswer = MODAL_NO; // a question nobody scripted is declined
    answerModalWindows();
    ASSERT_TRUE(boot());
    ASSERT_TRUE(gameFolderWritable());
}

void PlayedGame::TearDown() {
    shutdown();
    GameFixture::TearDown();
}

void PlayedGame::startGame(uint32_t mode, int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        names.push_back(std::string(1, static_cast<char>('A' + n - 1)) + "nn");
    }
    ASSERT_TRUE(startNewGame(static_cast<int32_t>(mode), names));
    frames(130); // the banner and the plates settle
    ASSERT_EQ(gameState, STATE_BETTING);
    // The game-mode menu and the names are the start's: the record is of what the test does.
    shown.clear();
    messages.clear();
}
