// The window and dialog handlers route each message and command to its owner, and nothing else.
#include "betting/betting_screen.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "owner/owner_screen.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/window.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <cstring>

namespace {
class HandlersTest : public GameFixture {};

TEST_F(HandlersTest, MouseMoveSetsThePointer) {
    mainWindowProc(MSG_MOUSEMOVE, 0, packPoint(799, 599));
    EXPECT_EQ(mouseX, 799);
    EXPECT_EQ(mouseY, 599);
    mainWindowProc(MSG_MOUSEMOVE, 0, packPoint(0, 0));
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
}

TEST_F(HandlersTest, ClosingTheWindowQuits) {
    EXPECT_FALSE(quitPosted());
    mainWindowProc(MSG_DESTROY, 0, 0);
    EXPECT_TRUE(quitPosted());
}

TEST_F(HandlersTest, AnUnknownCommandChangesNothing) {
    settings.day = 9;
    setGameState(STATE_BETTING);
    SettingsBlock before = settings;
    Player playersBefore[PLAYER_COUNT_MAX];
    std::memcpy(playersBefore, players, sizeof players);
    for (uint32_t id : {101u, 0u, 3u, 65535u}) {
        mainWindowProc(MSG_COMMAND, id, 0);
    }
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
    EXPECT_EQ(std::memcmp(playersBefore, players, sizeof players), 0);
    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(gameMode, MODE_RACE_DAY);
}

TEST_F(HandlersTest, OwnerModeStartsAFreshCalendarWithoutTouchingTheSettingsFile) {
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
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.stakesRound, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.stn"));
}

TEST_F(HandlersTest, RaceDayModeWithoutASavedGameStartsFreshAndSaves) {
    settings.postTimeLength = 1;
    simMode = 1;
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

TEST(DialogRouting, EveryControlReachesItsOwner) {
    struct Route {
        uint32_t id;
        bool routed;
    };
    for (Route r :
         {Route{2, true}, Route{3000, true}, Route{3001, true}, Route{3002, true},
          Route{3006, true}, Route{3014, true}, Route{5, true}, Route{4, true}, Route{3016, true},
          Route{3017, true}, Route{3018, true}, Route{1, false}, Route{3, false}, Route{6, false},
          Route{3003, false}, Route{3010, false}, Route{101, false}}) {
        EXPECT_EQ(dialogCommandFor(r.id) != nullptr, r.routed) << "control " << r.id;
    }
    // The three bet types share one owner; the other buttons each have their own.
    EXPECT_EQ(dialogCommandFor(3000), dialogCommandFor(3002));
    EXPECT_NE(dialogCommandFor(3006), dialogCommandFor(3000));
    EXPECT_NE(dialogCommandFor(3016), dialogCommandFor(3017));
    EXPECT_NE(dialogCommandFor(5), dialogCommandFor(4));
}

TEST(DialogRouting, InitialisationLetsTheSystemChooseTheFocus) {
    EXPECT_EQ(gameDialogProc(nullptr, DLG_INIT, 0, 0), 1);
    EXPECT_EQ(gameDialogProc(nullptr, DLG_COMMAND, 101, 0), 0);
}
} // namespace
