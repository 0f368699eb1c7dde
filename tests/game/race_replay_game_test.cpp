// SPDX-License-Identifier: GPL-3.0-or-later
// The Replay through the real game: twenty races run on the screen with the camera moved,
// fast-forwarded and skipped, each replayed from its results, a photo finish and a dead heat
// among them. The replay ends in the race's own order and back on the settled results, with
// no money moved and no horse file written; its close finish runs at half speed.
#include "betting/results_screen.h"
#include "data/atomic_file.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/text_file.h"
#include "platform/input.h"
#include "race/race.h"
#include "race/race_engine.h"
#include "race/race_replay.h"
#include "race/replay_screen.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
class ReplayGame : public PlayedGame {
  protected:
    enum class Finish { Any, Photo, DeadHeat };

    // On the post parade of the current card: a seed whose race, from the gate as it now
    // stands, has the finish asked for.
    static uint32_t seedFor(Finish finish, uint32_t from) {
        for (uint32_t seed = from; seed < from + 20000; ++seed) {
            if (finish == Finish::Any) {
                return seed;
            }
            RaceState race = liveRace;
            RaceField field;
            std::memcpy(field, runners, sizeof field);
            openGate(race, field, seed);
            runRestOfRace(race, field);
            bool level = false;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                for (int j = i + 1; j < RUNNER_COUNT; ++j) {
                    level |=
                        inRace(field[i]) && inRace(field[j]) && field[i].place == field[j].place;
                }
            }
            if ((finish == Finish::Photo && race.iPhotoFinishVar == 0) ||
                (finish == Finish::DeadHeat && level)) {
                return seed;
            }
        }
        ADD_FAILURE() << "no such finish on this card";
        return from;
    }

    // The current card raced on the screen with a seed of the kind asked for: the camera moved
    // with the arrow keys, then fast-forwarded or skipped. The results screen after it.
    void raceOnScreen(Finish finish, uint32_t from, bool skip) {
        goToTrack();
        ASSERT_EQ(gameState, STATE_RACE);
        frames(3);
        const uint32_t seed = seedFor(finish, from);
        startRaceWithSeed(seed);
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f; // the clock has run out: no second start
        frames(120);
        // The camera moves the field, so the finish searched for holds only with the camera
        // left on the leader.
        if (finish == Finish::Any) {
            holdKey(KEY_LEFT, true); // follow the second, then the third horse
            frames(2);
            holdKey(KEY_LEFT, false);
            frames(40);
            tapKey(KEY_LEFT);
            frames(30);
        }
        tapKey(skip ? KEY_K : KEY_F);
        ASSERT_TRUE(runUntil([] { return gameState == STATE_RESULTS; }, 3000));
        if (finish == Finish::Any) {
            ASSERT_GE(lastRace.inputs.size(), 2u) << "the camera inputs were kept";
        }
        frames(4); // lots settle a level finish
    }
};

TEST_F(ReplayGame, TwentyRacesReplayToTheirOwnOrderAndBackToTheSettledResults) {
    startGame(IDM_RACE_DAY_MODE, 1);
    int photos = 0;
    int deadHeats = 0;
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE("race " + std::to_string(n + 1));
        const Finish finish = n == 4 ? Finish::Photo : n == 7 ? Finish::DeadHeat : Finish::Any;
        raceOnScreen(finish, 1000 + 37 * static_cast<uint32_t>(n), n % 2 == 1);
        ASSERT_EQ(gameState, STATE_RESULTS);
        Runner settled[RUNNER_COUNT];
        std::memcpy(settled, runners, sizeof settled);
        const int32_t money = player(1).money;
        std::vector<std::string> files;
        for (const Runner& r : runners) {
            std::string bytes;
            readWholeFile(horseFilePath(r.fileNumber), HorseFileBytesMax, bytes);
            files.push_back(bytes);
        }
        int32_t engine[RUNNER_COUNT];
        std::memcpy(engine, lastRace.engineOrder, sizeof engine);
        bool level = false;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            for (int j = i + 1; j < RUNNER_COUNT; ++j) {
                level |= engine[i] != 0 && engine[i] == engine[j];
            }
        }
        deadHeats += level ? 1 : 0;
        const bool photo = liveRace.iPhotoFinishVar == 0;
        photos += photo ? 1 : 0;
        const auto holds = [this] {
            const std::vector<std::string> lines = logLines();
            return std::count(lines.begin(), lines.end(), "Replay: the photo finish held");
        };
        const auto holdsBefore = holds();

        if (n == 0) {
            shot("results_with_replay");
        }
        click(488, 540); // "Replay"
        ASSERT_TRUE(replayRunning());
        ASSERT_EQ(gameState, STATE_RACE);
        // Every third replay is skipped with K, the rest fast-forwarded with F (the half speed
        // at its own pace has a test of its own).
        if (n % 3 == 0) {
            frames(50);
            tapKey(KEY_K);
        } else {
            tapKey(KEY_F);
        }
        ASSERT_TRUE(runUntil([] { return gameState == STATE_RESULTS; }, 12000));
        EXPECT_FALSE(replayRunning());
        EXPECT_TRUE(std::equal(replayEngineOrder, replayEngineOrder + RUNNER_COUNT, engine));
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            EXPECT_EQ(runners[i].place, settled[i].place) << "slot " << i;
            std::string bytes;
            readWholeFile(horseFilePath(runners[i].fileNumber), HorseFileBytesMax, bytes);
            EXPECT_EQ(bytes, files[static_cast<std::size_t>(i)]) << "horse file written";
        }
        EXPECT_EQ(player(1).money, money);
        EXPECT_EQ(holds() - holdsBefore, photo ? 1 : 0) << "the replay's photo finish held";
        leaveResults();
        ASSERT_EQ(gameState, STATE_BETTING);
    }
    EXPECT_GE(photos, 1);
    EXPECT_GE(deadHeats, 1);
}

// Watched at its own pace, a replay's last stretch before the post takes two frames a step.
TEST_F(ReplayGame, TheLastStretchBeforeThePostRunsAtHalfSpeed) {
    startGame(IDM_RACE_DAY_MODE, 1);
    raceOnScreen(Finish::Any, 5, true);
    click(488, 540);
    ASSERT_TRUE(replayRunning());
    int slowFrames = 0;
    int slowSteps = 0;
    int fastFrames = 0;
    int fastSteps = 0;
    bool shotTaken = false;
    while (replayRunning() && slowFrames + fastFrames < 12000) {
        const bool slow = replayInSlowMotion();
        const int32_t before = liveRace.steps;
        frames(1);
        if (!replayRunning()) {
            break;
        }
        (slow ? slowFrames : fastFrames) += 1;
        (slow ? slowSteps : fastSteps) += liveRace.steps - before;
        if (slow && !shotTaken && slowFrames == 60) {
            shot("replay_slow_motion");
            shotTaken = true;
        }
    }
    ASSERT_GT(slowFrames, 20);
    EXPECT_NEAR(static_cast<double>(slowSteps) / slowFrames, 0.5, 0.05);
    EXPECT_NEAR(static_cast<double>(fastSteps) / fastFrames, 1.0, 0.01);
    EXPECT_EQ(gameState, STATE_RESULTS);
}
} // namespace

namespace {
// The day's last race can be replayed from the End of Day dialog, which comes back after it.
TEST_F(ReplayGame, TheEndOfDayDialogReplaysTheDaysLastRaceAndComesBack) {
    startGame(IDM_RACE_DAY_MODE, 1);
    settings.raceNumber = 10;
    frames(2);
    ASSERT_TRUE(skipTheRace());
    answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_REPLAY_RACE, ""}});
    ASSERT_TRUE(runUntil([] { return replayRunning(); }, 30));
    const int32_t day = settings.day;
    tapKey(KEY_K);
    ASSERT_TRUE(runUntil([] { return gameState == STATE_RESULTS; }, 30));
    EXPECT_TRUE(
        std::equal(replayEngineOrder, replayEngineOrder + RUNNER_COUNT, lastRace.engineOrder));
    answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
    ASSERT_TRUE(runUntil([] { return gameState == STATE_BETTING; }, 60));
    EXPECT_EQ(settings.day, day + 1);
}
} // namespace
