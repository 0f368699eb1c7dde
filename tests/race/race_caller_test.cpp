// SPDX-License-Identifier: GPL-3.0-or-later
// The race caller with the game's own clips loaded on the silent driver: the stretch call when
// the distance crosses 1000, the start of the race, announcing switched off, and a clip that
// never loaded.
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "race/race_caller.h"
#include "support/announcer_clips.h"
#include "support/game_fixture.h"

#include <cstdlib>

namespace {
class RaceCallerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        holdSoundOutput(true); // a clip plays until the test stops it
        ASSERT_EQ(initSound(), 1);
        clearSoundSlots();
        loadGameSounds();
        settings.announcerOn = 1;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            field[i].place = 5;
        }
    }
    void TearDown() override {
        resetSound();
        clearSoundSlots();
        GameFixture::TearDown();
    }

    static bool playing(int slot) { return soundStatus(slot) > 0; }
    // Any announcer clip of saddle numbers 1..10 or of the generic families sounding.
    static bool anyCallPlaying() {
        for (int slot : announcerClipSlots()) {
            if (playing(slot)) {
                return true;
            }
        }
        return false;
    }

    Runner field[RUNNER_COUNT]{};
};

// Steps of fractions never land on 1000 exactly; the call still comes as the distance passes.
TEST_F(RaceCallerTest, TheStretchCallComesAsTheDistanceCrossesAThousand) {
    field[2].place = 1;
    field[6].place = 1; // level in front: the last in index order is called
    raceCallerStep(field, 1000.5f);
    EXPECT_FALSE(anyCallPlaying());
    raceCallerStep(field, 999.5f);
    EXPECT_TRUE(playing(callStretch[7]));
    EXPECT_FALSE(playing(callStretch[3]));
    EXPECT_EQ(raceCaller.lastCallPick, 6);
    stopAllSounds();
    raceCallerStep(field, 998.5f);
    EXPECT_FALSE(playing(callStretch[7])); // once only
}

TEST_F(RaceCallerTest, TheStartCallWaitsForTheTheyreOffCallToEnd) {
    field[3].place = 1;
    field[8].place = 10;
    startRaceCalls();
    EXPECT_EQ(raceCaller.crowdVolume, 45);
    raceCallerStep(field, 5000.0f); // the gate: nothing said yet
    EXPECT_FALSE(anyCallPlaying());
    raceCallerStep(field, 4999.0f);
    EXPECT_EQ(raceCaller.offCallStage, 2);
    EXPECT_TRUE(anyCallPlaying());
    raceCallerStep(field, 4990.0f); // still talking: no start call
    EXPECT_EQ(raceCaller.offCallStage, 2);
    stopAllSounds();
    raceCallerStep(field, 4980.0f);
    EXPECT_EQ(raceCaller.offCallStage, 3);
    EXPECT_TRUE(playing(callGoodStart[4]) || playing(callBadStart[9]));
}

TEST_F(RaceCallerTest, WithAnnouncingOffTheCrowdGallopAndComeOnStillPlay) {
    settings.announcerOn = 0;
    raceCallerStep(field, 700.0f);
    EXPECT_EQ(raceCaller.crowdVolume, 60);
    raceCallerStep(field, 450.0f);
    EXPECT_FALSE(anyCallPlaying());
    for (int slot : {soundCrowd, soundMainCrowd, soundGallop, soundComeOn}) {
        EXPECT_TRUE(playing(slot)) << slot;
    }
}

// A clip without a buffer counts as sounding for good: the announcer never speaks again.
TEST_F(RaceCallerTest, AClipThatNeverLoadedSilencesTheAnnouncer) {
    callGenericMed[12] = -1;
    field[0].place = 1;
    for (float d = 3000.0f; d > 1000.0f; d -= 1.0f) {
        raceCallerStep(field, d);
    }
    EXPECT_FALSE(anyCallPlaying());
    EXPECT_TRUE(playing(soundCrowd));
}
} // namespace
