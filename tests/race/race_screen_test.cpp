// SPDX-License-Identifier: GPL-3.0-or-later
// The race screen in the real game booted headless: the same places on screen and off screen
// from one seed, sound or no sound, watched, fast-forwarded or skipped; the announcer in
// fast-forward; the scenery strips; the mini-map marker; the end of the race with and without
// its picture; the photo-finish pause and the close button.
#include "betting/odds_refresh.h"
#include "data/calendar.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/race_pace_screen.h"
#include "race/race_screen.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "support/announcer_clips.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Places = std::array<int32_t, RUNNER_COUNT>;

Places placesOf(const RaceField& field) {
    Places p{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        p[i] = field[i].place;
    }
    return p;
}

class RaceScreenTest : public GameFixture {
  protected:
    void boot() {
        setUpGameFolder();
        ASSERT_TRUE(gameFolderWritable());
        ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
        Game_Init();
        useFixedStepClock(true);
        resetFrameLoop();
        newCalendar();
        settings.daysUntilStakes = 10;
        buildRaceCard();
        std::copy(runners, runners + RUNNER_COUNT, card);
        booted = true;
    }
    void TearDown() override {
        if (booted) {
            shutdownGame();
            destroyMainWindow();
        }
        GameFixture::TearDown();
    }

    // The field called to the gate at 0:04.5 of a fresh race with the game's generator at
    // `seed`; the frames of the post parade and the race then run until the results.
    // `beforeFrame`, when given, runs before every frame: a player's hand on the keys.
    Places raceOnScreen(uint32_t seed, RaceState* gate = nullptr, RaceField* gateField = nullptr,
                        const std::function<void()>& beforeFrame = {}) {
        // Each race from the same start: the live race as at start-up (a second race of a run
        // would begin in the last phase of the first), the odds timer as the per-race reset
        // leaves it, the field as drawn.
        resetRace();
        resetOddsTimer();
        std::copy(card, card + RUNNER_COUNT, runners);
        resetRaceForNextRace();
        paceResetPending = 1;
        gameSrand(seed);
        setGameState(STATE_RACE);
        settings.postMinutes = 0;
        settings.postSeconds = 4.5f;
        postStartDelay = 0;
        bool atGate = false;
        for (int frame = 0; frame < 8000 && gameState == STATE_RACE; ++frame) {
            if (beforeFrame) {
                beforeFrame();
            }
            gameFrame();
            if (raceRunning && !atGate) {
                atGate = true;
                if (gate) {
                    *gate = liveRace;
                    std::copy(runners, runners + RUNNER_COUNT, *gateField);
                }
            }
        }
        EXPECT_EQ(gameState, STATE_RESULTS);
        return placesOf(runners);
    }

    RaceField card{};
    bool booted = false;
};

// The caller's and the scenery's draws come from the game's generator: with the announcer on
// or off, a race from one seed at the gate gives the same places, and the same places again
// when the rest of it is run off screen from the gate.
TEST_F(RaceScreenTest, OneSeedGivesTheSamePlacesOnScreenOffScreenAndWithoutTheAnnouncer) {
    boot();
    RaceState gate{};
    RaceField gateField{};
    settings.announcerOn = 1;
    const Places first = raceOnScreen(4242, &gate, &gateField);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 0);
    EXPECT_EQ(raceOnScreen(4242), first);
    settings.announcerOn = 0;
    EXPECT_EQ(raceOnScreen(4242), first);

    runRestOfRace(gate, gateField);
    EXPECT_EQ(placesOf(gateField), first);
}

// The race a player watches is the race the book runs: through the real post parade, with
// horses fidgeting off their spots, the places are runWholeRace's of the card and the seed the
// gate opened with. One seed a case: each race is watched frame by frame.
class WatchedRace : public RaceScreenTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WatchedRace, IsTheBooksRaceOfItsCardAndGateSeed) {
    boot();
    const Places watched = raceOnScreen(GetParam());
    int offTheirSpots = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        offTheirSpots += paradeShiftX[i] != 0.0f || paradeShiftY[i] != 0.0f ? 1 : 0;
    }
    const FinishingOrder book = runWholeRace(card, liveRaceSeed);
    Places booked{};
    std::copy(book.place, book.place + RUNNER_COUNT, booked.begin());
    EXPECT_EQ(watched, booked);
    EXPECT_GT(offTheirSpots, 0) << "no horse stood off its spot when the gate opened";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WatchedRace,
                         ::testing::Values(3u, 17u, 256u, 9001u, 31337u, 424242u));

// A key pressed for one frame, as the pump delivers it to the next snapshot.
void tapKey(uint8_t code) {
    injectKey(code, true);
    injectKey(code, false);
    pumpEvents();
}

// Keys tapped in the frame that begins at a race step, as a player would press them.
using KeysAtSteps = std::multimap<int32_t, uint8_t>;
std::function<void()> pressAtSteps(const KeysAtSteps& keys) {
    return [keys] {
        if (!raceRunning) {
            return;
        }
        const auto [first, last] = keys.equal_range(liveRace.steps);
        for (auto k = first; k != last; ++k) {
            tapKey(k->second);
        }
    };
}

// However the race is shown it is the same race: watched, fast-forwarded from the gate,
// skipped at the gate, or fast-forwarded and then skipped, a seed gives one finishing order.
TEST_F(RaceScreenTest, WatchedFastForwardedAndSkippedRacesFinishInTheSameOrder) {
    boot();
    struct Run {
        const char* name;
        KeysAtSteps keys;
    };
    const Run runs[] = {
        {"fast-forward from the gate", {{0, KEY_F}}},
        {"skip at the gate", {{0, KEY_K}}},
        {"fast-forward, then skip", {{0, KEY_F}, {1600, KEY_K}}},
    };
    for (uint32_t seed : {7u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Places watched = raceOnScreen(seed);
        for (const Run& run : runs) {
            EXPECT_EQ(raceOnScreen(seed, nullptr, nullptr, pressAtSteps(run.keys)), watched)
                << run.name;
        }
    }
}

// The camera moves the picture only: on the real screen, with the arrows pressed as a player
// would, watched, fast-forwarded or skipped part way, the race finishes as the race skipped at
// its gate, while the view really did follow a runner behind the leader.
TEST_F(RaceScreenTest, TheCameraOnScreenLeavesTheRaceAsItIsSkippedAtTheGate) {
    boot();
    const KeysAtSteps camera = {
        {400, KEY_LEFT}, {600, KEY_LEFT}, {1200, KEY_LEFT}, {2000, KEY_RIGHT}};
    const uint32_t seed = 4242;
    const Places skippedAtGate = raceOnScreen(seed, nullptr, nullptr, pressAtSteps({{0, KEY_K}}));
    bool drawnOff = false;
    auto press = pressAtSteps(camera);
    const Places watched = raceOnScreen(seed, nullptr, nullptr, [&] {
        press();
        drawnOff |= raceRunning && liveRace.viewOffset > 20.0f;
    });
    EXPECT_TRUE(drawnOff) << "the view never left the leader";
    EXPECT_EQ(watched, skippedAtGate);
    KeysAtSteps fast = camera;
    fast.insert({{0, KEY_F}, {2400, KEY_F}});
    EXPECT_EQ(raceOnScreen(seed, nullptr, nullptr, pressAtSteps(fast)), skippedAtGate);
    KeysAtSteps skipped = camera;
    skipped.insert({{0, KEY_F}, {2800, KEY_K}});
    EXPECT_EQ(raceOnScreen(seed, nullptr, nullptr, pressAtSteps(skipped)), skippedAtGate);
}

// What the announcer said in one race, listened to a 60th of a second each frame.
struct CallsHeard {
    int calls = 0;      // clips started
    int spokenOver = 0; // clips started while another was still being spoken
    int silentCrowdFrames = 0;
};

// Fast-forward runs four steps to every frame, but the clips take the time they take: calls
// are dropped, never cut short or spoken over one another, and the crowd goes on throughout.
// A skip stops the call under way.
TEST_F(RaceScreenTest, InFastForwardTheAnnouncerDropsCallsButNeverTalksOverOne) {
    holdSoundOutput(true); // the clips move only as the test mixes them
    boot();
    settings.announcerOn = 1;
    const std::vector<int> clips = announcerClipSlots();
    auto listen = [&](bool fast) {
        CallsHeard heard;
        std::vector<bool> was(clips.size(), false);
        auto press = pressAtSteps(fast ? KeysAtSteps{{0, KEY_F}} : KeysAtSteps{});
        raceOnScreen(4242, nullptr, nullptr, [&] {
            if (raceRunning && liveRace.steps > 0) {
                std::vector<bool> now(clips.size());
                bool othersGoOn = false;
                for (size_t i = 0; i < clips.size(); ++i) {
                    now[i] = soundStatus(clips[i]) > 0;
                    othersGoOn |= now[i] && was[i];
                }
                for (size_t i = 0; i < clips.size(); ++i) {
                    if (now[i] && !was[i]) {
                        ++heard.calls;
                        heard.spokenOver += othersGoOn ? 1 : 0;
                    }
                }
                was = now;
                heard.silentCrowdFrames += soundStatus(soundCrowd) > 0 ? 0 : 1;
            }
            int16_t mix[100];
            mixSoundFrames(mix, 100, 6000);
            press();
        });
        return heard;
    };
    const CallsHeard watched = listen(false);
    const CallsHeard fast = listen(true);
    // Skipped, the race has nothing more to call: the clip under way stops with it.
    bool callingAtSkip = false;
    raceOnScreen(4242, nullptr, nullptr, [&] {
        if (raceRunning && liveRace.steps == 20) {
            callingAtSkip = announcerClipsBusy();
            tapKey(KEY_K);
        }
    });
    EXPECT_TRUE(callingAtSkip);
    EXPECT_FALSE(announcerClipsBusy());
    EXPECT_GT(soundStatus(soundCrowd), 0);
    resetSound();
    EXPECT_GT(fast.calls, 2);
    EXPECT_LT(fast.calls, watched.calls);
    EXPECT_EQ(fast.spokenOver, 0);
    EXPECT_EQ(watched.spokenOver, 0);
    EXPECT_EQ(fast.silentCrowdFrames, 0);
}

// As drawn (the wrap runs before the scene): the two strips of a pair, at their whole-pixel
// positions, leave no gap anywhere on the screen.
TEST_F(RaceScreenTest, TheTrackAndRailStripsAlwaysCoverTheScreen) {
    boot();
    resetRaceForNextRace();
    for (int step = 0; step < 2000; ++step) {
        sceneryScroll(3000.0f);
        if (step % 7 == 0) {
            finalApproachScenery(); // the rails creep on by fractions here
        }
        sceneryWrap();
        ASSERT_EQ(TrackPart2.x - TrackPart1.x, TrackPart1.x < TrackPart2.x ? 800.0f : -800.0f);
        for (auto [a, b] : {std::pair{&TrackPart1, &TrackPart2},
                            std::pair{&railingSprites[1], &railingSprites[2]}}) {
            const int left = static_cast<int>(std::min(a->x, b->x));
            const int right = static_cast<int>(std::max(a->x, b->x));
            ASSERT_LE(left, 0) << "step " << step;
            ASSERT_GE(right, 0) << "step " << step;
            ASSERT_LE(right, left + 800) << "step " << step;
        }
    }
}

TEST(MiniMapMarker, StandsInTheBandOfTheDistanceAndStaysPutOnABoundary) {
    struct Case {
        float d;
        bool moves;
        int x, y;
    };
    const Case cases[] = {
        {5000.0f, true, 626, 126}, {4688.0f, true, 626, 126}, {4687.0f, true, 665, 125},
        {4376.0f, false, 0, 0},    {4375.0f, true, 703, 115}, {1256.0f, false, 0, 0},
        {1000.0f, true, 508, 67},  {320.0f, false, 0, 0},     {16.0f, true, 581, 124},
        {15.0f, true, 626, 126},   {-3.0f, true, 626, 126},
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        EXPECT_EQ(miniMapMarkerSpot(c.d, &x, &y), c.moves) << c.d;
        if (c.moves) {
            EXPECT_EQ(x, c.x) << c.d;
            EXPECT_EQ(y, c.y) << c.d;
        }
    }
}

TEST_F(RaceScreenTest, TheMarkerWaitsOffScreenThroughTheParadeAndJumpsOnAtTheStart) {
    boot();
    resetRaceForNextRace();
    setGameState(STATE_RACE);
    settings.postMinutes = 0;
    settings.postSeconds = 1.0f;
    while (!raceRunning) {
        gameFrame();
        ASSERT_EQ(miniMapMarker.x, -30.0f);
        ASSERT_EQ(miniMapMarker.y, -30.0f);
    }
    gameFrame();
    EXPECT_EQ(miniMapMarker.x, 626.0f);
    EXPECT_EQ(miniMapMarker.y, 126.0f);
}

// Every runner past the edge, the distance gone, the next step an end check.
void raceAboutToEnd() {
    startRace();
    liveRace.distanceLeft = 0.0f;
    liveRace.endCheckCounter = EndCheckInterval - 1;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        liveRace.x[i] = 805.0f + static_cast<float>(i);
    }
}

TEST_F(RaceScreenTest, TheEndOfTheRaceOpensTheResultsWithTheirPicture) {
    boot();
    settings.postTimeLength = 3;
    raceAboutToEnd();
    gameFrame();
    EXPECT_EQ(gameState, STATE_RESULTS);
    EXPECT_EQ(raceRunning, 0);
    EXPECT_EQ(settings.postMinutes, 3);
    EXPECT_EQ(settings.postSeconds, 0.0f);
    EXPECT_EQ(paceResetPending, 1);
    EXPECT_EQ(resultsBackdrop.width, 800);
    EXPECT_EQ(resultsBackdrop.x, 1.0f);
    EXPECT_NE(surfacePixel(resultsBackdrop.frameSurfaces[0], 400, 300), 0);
    const auto log = logLines();
    const auto at = std::find(log.begin(), log.end(), "Loading results.bmp");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*(at - 1), "");
    EXPECT_NE(std::find(at, log.end(), "Loading results.bmp -- success"), log.end());
    EXPECT_TRUE(messages.empty());
}

TEST_F(RaceScreenTest, AMissingResultsPictureIsReportedAndTheRaceStillEnds) {
    const fs::path assets = folder / "assets";
    fs::create_directories(assets / "images");
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR))) {
        if (entry.path().filename() != "images") {
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR) / "images")) {
        if (entry.path().filename() != "results.bmp") {
            fs::create_symlink(entry.path(), assets / "images" / entry.path().filename());
        }
    }
    setAssetRoot(assets.string());
    boot();
    simMode = 1;
    raceAboutToEnd();
    gameFrame();
    EXPECT_EQ(gameState, STATE_RESULTS);
    EXPECT_EQ(settings.postMinutes, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: Error loading results.bmp");
    const auto log = logLines();
    EXPECT_EQ(std::find(log.begin(), log.end(), "Loading results.bmp -- success"), log.end());
}

// The leader's nose 30 past the post, the second 10 behind: the next frame is the photo finish.
void photoFinishDue() {
    startRace();
    liveRace.distanceLeft = 0.0f;
    liveRace.finishX = 700.0f;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        liveRace.x[i] = 100.0f + static_cast<float>(i);
        runners[i].place = 12 - i;
    }
    liveRace.x[0] = 700.0f + 30.0f - HorseWidth;
    liveRace.x[1] = liveRace.x[0] - 10.0f;
    runners[0].place = 1;
    runners[1].place = 2;
}

TEST_F(RaceScreenTest, ThePhotoFinishHoldsThePictureOnceForASecondAndAHalf) {
    boot();
    photoFinishDue();
    uint32_t before = clockMillis();
    gameFrame();
    EXPECT_EQ(liveRace.iPhotoFinishVar, 0);
    EXPECT_GE(clockMillis() - before, 1500u);
    before = clockMillis();
    gameFrame(); // still in the window: the line again, no pause
    EXPECT_LT(clockMillis() - before, 100u);
}

TEST_F(RaceScreenTest, ClosingTheWindowDuringThePhotoFinishQuits) {
    boot();
    photoFinishDue();
    const uint64_t frameStart = pumpCount();
    scheduleInput(frameStart + 3, {InputEvent::Close}); // a few passes into the pause
    const uint32_t before = clockMillis();
    gameFrame();
    EXPECT_EQ(liveRace.iPhotoFinishVar, 0);
    EXPECT_LT(clockMillis() - before, 1500u); // the pause gave way to the close
    runGameLoop();                            // and the loop ends on it
    EXPECT_TRUE(quitPosted());
}
} // namespace
