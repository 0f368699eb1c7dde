// SPDX-License-Identifier: GPL-3.0-or-later
// The race screen as a player sees it: the tote board at the gate, the leader strip with long
// names, and the horse the camera follows.
#include "data/game_state.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <cstdio>
#include <string>

namespace {
class RaceScreens : public PlayedGame {
  protected:
    // From the betting screen to the race, run until the leader buttons have come up.
    void toTheLeaderButtons() {
        goToTrack();
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        ASSERT_TRUE(runUntil([] { return liveRace.raceRunning && liveRace.buttonsShown; }, 400));
        frames(30);
    }
};

TEST_F(RaceScreens, TheGateStandsClearOfEveryOddsOnTheToteBoard) {
    startGame(IDM_RACE_DAY_MODE, 1);
    goToTrack();
    DrawnText drawn;
    frames(30);
    shot("parade_tote_board");
    ASSERT_EQ(gameState, STATE_RACE);
    const int gateLeft = static_cast<int>(startingGateSprite.x);
    EXPECT_LE(toteBoardSprite.x + static_cast<float>(toteBoardSprite.width), startingGateSprite.x);
    // The ten odds on the board, in their colour, all left of the gate.
    int seen = 0;
    for (const DrawnText::Line& line : drawn.lines) {
        if (line.colour == 0x41FFFF && line.y == static_cast<int>(toteBoardSprite.y) + 33) {
            ++seen;
            EXPECT_LT(line.x + textWidth(line.text.c_str(), fontComic18), gateLeft) << line.text;
        }
    }
    EXPECT_GE(seen, RUNNER_COUNT);
}

// Long names on the leader buttons are cut with a measured ellipsis, as the results rows cut
// them, and never run into the next button.
TEST_F(RaceScreens, TheLeaderStripCutsLongNamesWithAnEllipsis) {
    startGame(IDM_RACE_DAY_MODE, 1);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        std::snprintf(runners[i].name, sizeof runners[i].name, "Prince of Thornbury Hall %i",
                      i + 1);
    }
    toTheLeaderButtons();
    DrawnText drawn;
    frames(1);
    shot("leader_strip");
    int labels = 0;
    for (const DrawnText::Line& line : drawn.lines) {
        if (line.y != 535) {
            continue;
        }
        ++labels;
        EXPECT_EQ(line.text.rfind("Prince of", 0), 0u) << line.text;
        // The leader's label may run to the edge, and there the name fits whole; the others
        // stop before the next button.
        const int right = line.x + textWidth(line.text.c_str(), fontComic17);
        if (line.x == 675) {
            EXPECT_LE(right, 796) << line.text;
            continue;
        }
        EXPECT_LE(right, line.x + 200 - 55 - 6) << line.text;
        const std::string ellipsis = "\u2026";
        ASSERT_GT(line.text.size(), ellipsis.size());
        EXPECT_EQ(line.text.substr(line.text.size() - ellipsis.size()), ellipsis) << line.text;
    }
    EXPECT_GE(labels, 3);
}

// LEFT moves the view to the horse in second place: its number is marked in the runner list
// and beside the field on the mini-map; RIGHT brings it back to the leader.
TEST_F(RaceScreens, TheFollowedHorseIsMarkedInTheRunnerListAndOnTheMiniMap) {
    startGame(IDM_RACE_DAY_MODE, 1);
    toTheLeaderButtons();
    const auto marked = [](const DrawnText& drawn) {
        int row = -1;
        for (const DrawnText::Line& line : drawn.lines) {
            if (line.x == 59 && line.text == "\u00BB") {
                row = (line.y - 82) / 9;
            }
        }
        return row;
    };
    const auto runnerAt = [](int place) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            if (runners[i].place == place) {
                return i;
            }
        }
        return -1;
    };
    {
        DrawnText drawn;
        frames(1);
        EXPECT_EQ(liveRace.cameraTarget, 1);
        EXPECT_EQ(marked(drawn), runnerAt(1));
    }
    tapKey(KEY_LEFT);
    ASSERT_EQ(liveRace.cameraTarget, 2);
    DrawnText drawn;
    frames(1);
    shot("followed_horse");
    const int second = runnerAt(2);
    ASSERT_GE(second, 0);
    EXPECT_EQ(marked(drawn), second);
    EXPECT_EQ(
        drawn.at(static_cast<int>(miniMapMarker.x) + 24, static_cast<int>(miniMapMarker.y) + 2),
        "#" + std::to_string(second + 1));
    tapKey(KEY_RIGHT);
    EXPECT_EQ(liveRace.cameraTarget, 1);
}
} // namespace
