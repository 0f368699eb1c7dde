// SPDX-License-Identifier: GPL-3.0-or-later
// The window and dialog handlers route each message and command to its owner, and nothing else.
#include "betting/betting_screen.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "owner/owner_screen.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/window.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <cstring>

namespace {
// Messages go straight into mainWindowProc and gameDialogProc, without a queue, and the effects
// are read from globals such as the pointer, the game state and the settings. Choosing a game mode
// arrives as a command whose id is the mode itself; it leads to the new-game state with a fresh
// calendar. Whether that choice was also saved is seen from settings.stn in the test's temporary
// folder. The dialog routing tests need no fixture, as they only look at handler pointers and
// return values.
class HandlersTest : public GameFixture {};

TEST_F(HandlersTest, MouseMoveSetsThePointer) {
    // Different values for x and y would show up swapped halves of the packed point. The second
    // move checks that a coordinate of 0 is stored too.
    mainWindowProc(MSG_MOUSEMOVE, 0, packPoint(799, 599));
    EXPECT_EQ(mouseX, 799);
    EXPECT_EQ(mouseY, 599);
    mainWindowProc(MSG_MOUSEMOVE, 0, packPoint(0, 0));
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
}

// With no game under way the close quits without a question; a close the player already
// answered over a modal window is not asked again when its message comes.
TEST_F(HandlersTest, ClosingTheWindowQuits) {
    mainWindowProc(MSG_DESTROY, 0, 0);
    EXPECT_FALSE(quitPosted());
    injectClose();
    pumpEvents();
    ASSERT_TRUE(closeRequested());
    mainWindowProc(MSG_DESTROY, 0, 0);
    EXPECT_TRUE(quitPosted());
}

TEST_F(HandlersTest, AnUnknownCommandChangesNothing) {
    settings.day = 9;
    setGameState(STATE_BETTING);
    // Comparing whole blocks byte by byte catches a change in any field without naming it. The
    // copies are taken after the day is set, or that 9 would itself count as a difference.
    SettingsBlock before = settings;
    Player playersBefore[PLAYER_COUNT_MAX];
    std::memcpy(playersBefore, players, sizeof players);
    for (uint32_t id : {101u, 0u, 3u, 65535u}) {
        mainWindowProc(MSG_COMMAND, id, 0);
    }
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
    EXPECT_EQ(std::memcmp(playersBefore, players, sizeof players), 0);
    EXPECT_EQ(gameState, STATE_BETTING);
    // The test never sets the mode, so this is the start value it had before the commands.
    EXPECT_EQ(gameMode, MODE_RACE_DAY);
}

TEST_F(HandlersTest, OwnerModeStartsAFreshCalendarWithoutTouchingTheSettingsFile) {
    // postTimeLength is a preference that survives the new calendar and supplies the 2 post
    // minutes expected below. The date, race and stakes values are progress and must be replaced.
    settings.postTimeLength = 2;
    settings.day = 20;
    settings.raceNumber = 6;
    settings.daysUntilStakes = 0; // a saved race-day game about to start a series
    settings.stakesRound = 2;
    mainWindowProc(MSG_COMMAND, MODE_OWNER, 0);
    EXPECT_EQ(gameMode, MODE_OWNER);
    EXPECT_EQ(gameState, STATE_NEW_GAME);
    EXPECT_EQ(mouseX, 10);
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.year, 2002);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.postMinutes, 2);
    // The count goes from 0 back to 10 and the round from 2 to 0, so a stakes series from the old
    // game is not carried over.
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.stakesRound, 0);
    // The folder is new for each test, so a missing file means that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.stn"));
}

TEST_F(HandlersTest, RaceDayModeWithoutASavedGameStartsFreshAndSaves) {
    settings.postTimeLength = 1;
    simMode = 1;
    // No settings file exists in the new folder, so there is no saved game to continue and the
    // command takes the fresh start. Unlike owner mode, it writes the file.
    mainWindowProc(MSG_COMMAND, MODE_RACE_DAY, 0);
    EXPECT_EQ(gameMode, MODE_RACE_DAY);
    EXPECT_EQ(gameState, STATE_NEW_GAME);
    EXPECT_EQ(simMode, 0);
    EXPECT_EQ(settings.day, 1);
    EXPECT_EQ(settings.treesOn, 1);
    EXPECT_EQ(settings.daysUntilStakes, 10); // not a series on the first card
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.stn"));
}

// What the betting, name and end-of-day commands do is tested with their dialogs
// (tests/betting, tests/shell/menu_screens_test.cpp); the owner's two are still routed here.
TEST(DialogRouting, TheOwnersCommandsReachTheirOwnersAndNoOtherIdDoes) {
    EXPECT_NE(dialogCommandFor(5), nullptr);
    EXPECT_NE(dialogCommandFor(4), nullptr);
    // Two non-null results could still be the same handler; this makes sure that the two commands
    // are kept apart.
    EXPECT_NE(dialogCommandFor(5), dialogCommandFor(4));
    for (uint32_t id : {1u, 3u, 6u, 3003u, 3010u, 101u}) {
        EXPECT_EQ(dialogCommandFor(id), nullptr) << "control " << id;
    }
}

TEST(DialogRouting, InitialisationLetsTheSystemChooseTheFocus) {
    // The window handle is null in both calls, so neither path may depend on a real dialog. The 1
    // answers the initialisation; the 0 reports a command that no handler took.
    EXPECT_EQ(gameDialogProc(nullptr, DLG_INIT, 0, 0), 1);
    EXPECT_EQ(gameDialogProc(nullptr, DLG_COMMAND, 101, 0), 0);
}
} // namespace
