// SPDX-License-Identifier: GPL-3.0-or-later
// A short session of the real game, recorded and played back headless: the replay takes the
// same input and the same modal answers and ends in the same state with the same log.
#include "data/game_state.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/menu_screens.h"
#include "support/game_fixture.h"

#include <cstring>

namespace {
struct EndState {
    int32_t gameState;
    float creditsY;
    int32_t mouseX, mouseY;
    int nextRandom;
    uint64_t pumps;
    std::vector<std::string> log;
    int pauseBoxes;
};

class GameReplay : public GameFixture {
  protected:
    // Boots the game, runs it to the quit message and returns where it ended. With a
    // recording, it replays that instead of taking the scripted input.
    EndState play(const std::string& replayFrom) {
        bugLogOpen();
        if (!replayFrom.empty()) {
            EXPECT_TRUE(startReplay(replayFrom));
        } else {
            EXPECT_TRUE(startRecording(sessionPath()));
            // Credits, a pause answered with OK, then the close button.
            scheduleInput(130, {InputEvent::MouseMove, 50, 310});
            scheduleInput(132, {InputEvent::ButtonDown, 0});
            scheduleInput(134, {InputEvent::ButtonUp, 0});
            scheduleInput(200, {InputEvent::KeyDown, KEY_P});
            scheduleInput(201, {InputEvent::KeyUp, KEY_P});
            scheduleInput(260, {InputEvent::Close});
        }
        useFixedStepClock(true);
        EXPECT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
        Game_Init();
        useFixedStepClock(true);
        resetFrameLoop();
        runGameLoop();
        EndState end{gameState, creditsY, mouseX, mouseY, gameRand(), pumpCount(), {}, 0};
        stopRecording();
        stopReplay();
        shutdownGame();
        destroyMainWindow();
        end.log = logLines();
        return end;
    }

    std::string sessionPath() const { return (folder / "session.txt").string(); }

    // The game's own state between the two runs goes back to the start, as in a new process.
    void freshProcess() {
        resetGameState();
        resetWindowMessages();
        resetInput();
        resetFrameRate();
        creditsY = 675.0f;
        setModalResponder([this](const ModalRequest& r) {
            pauseBoxes += r.name == "Paused";
            return ModalAnswer{};
        });
    }

    int pauseBoxes = 0;
};

TEST_F(GameReplay, ASessionPlaysBackToTheSameEnd) {
    freshProcess();
    EndState recorded = play("");
    recorded.pauseBoxes = pauseBoxes;
    ASSERT_EQ(recorded.gameState, STATE_CREDITS); // the scripted click reached the button
    ASSERT_EQ(recorded.pauseBoxes, 1);

    freshProcess();
    pauseBoxes = 0;
    EndState replayed = play(sessionPath());

    EXPECT_EQ(replayMismatches(), 0);
    EXPECT_EQ(pauseBoxes, 0); // answered from the recording, not by this test
    EXPECT_EQ(replayed.gameState, recorded.gameState);
    EXPECT_EQ(replayed.creditsY, recorded.creditsY);
    EXPECT_EQ(replayed.mouseX, recorded.mouseX);
    EXPECT_EQ(replayed.mouseY, recorded.mouseY);
    EXPECT_EQ(replayed.nextRandom, recorded.nextRandom);
    EXPECT_EQ(replayed.pumps, recorded.pumps);
    EXPECT_EQ(replayed.log, recorded.log);
}
} // namespace
