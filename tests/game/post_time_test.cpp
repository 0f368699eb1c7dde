// SPDX-License-Identifier: GPL-3.0-or-later
// The post-time clock through the real game: a game's first card waits for the player, a
// card's clock starts from its full length once its odds are shown (a new card after the
// results, odds switched to the book late in a card), and the post parade's "Start the race"
// and Space open the gate at once with every bet as placed.
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/events.h"
#include "platform/events_internal.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <functional>
#include <string>
#include <tuple>

namespace {
constexpr int ResultsOkX = 411, ResultsOkY = 539;
constexpr int StartButtonX = 400, StartButtonY = 546;

float secondsLeft() {
    return static_cast<float>(settings.postMinutes) * 60.0f + settings.postSeconds;
}

class PostTime : public PlayedGame {};

// A newcomer reading the first card for a minute of real time loses nothing: the clock stands
// at its full length until they click, and they still bet on race 1. It runs from then on.
TEST_F(PostTime, TheFirstCardWaitsForTheFirstClickOrKey) {
    startGame(IDM_RACE_DAY_MODE, 1);
    frames(60 * 60);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(secondsLeft(), 60.0f);
    placeBet(1, 3, IDC_BET_WIN, "20");
    EXPECT_EQ(player(1).tickets.race.race, 1);
    EXPECT_EQ(player(1).tickets.tickets[0].amount, 20);
    frames(60);
    EXPECT_LT(secondsLeft(), 60.0f);
}

// On a busy machine the Return that closes the names dialog is released only once the betting
// screen is up. That held-over key is not the player's first press: the clock waits on, and a
// new press after the release starts it.
TEST_F(PostTime, TheKeyThatClosedTheNamesDialogIsNotTheFirstPress) {
    standingAnswer = [](const ModalRequest& request, ModalAnswer&) {
        if (request.name == "GET_1_NAME_DIALOG") {
            InputEvent down{InputEvent::KeyDown, KEY_RETURN};
            down.inModal = true;
            deliverInput(down);
        }
        return false;
    };
    ASSERT_TRUE(startNewGame(IDM_RACE_DAY_MODE, {"Ann"}));
    standingAnswer = nullptr;
    frames(60 * 10);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(secondsLeft(), 60.0f) << "the held Return started the clock";
    deliverInput({InputEvent::KeyUp, KEY_RETURN});
    frames(60);
    EXPECT_EQ(secondsLeft(), 60.0f) << "letting go of it started the clock";
    tapKey(KEY_SPACE);
    frames(60);
    EXPECT_LT(secondsLeft(), 60.0f);
}

// The results used part of the clock; the next card still gets all of it, and no click is
// waited for after the first card.
TEST_F(PostTime, ANewCardsClockStartsFromItsFullLength) {
    startGame(IDM_RACE_DAY_MODE, 1);
    tapKey(KEY_B); // the player is here
    ASSERT_TRUE(skipTheRace());
    frames(150);
    ASSERT_LT(secondsLeft(), 60.0f); // the results screen's clock ran
    click(ResultsOkX, ResultsOkY);
    ASSERT_EQ(gameState, STATE_BETTING);
    ASSERT_EQ(settings.raceNumber, 2);
    EXPECT_EQ(secondsLeft(), 60.0f);
    frames(200); // the start delay, then the clock
    EXPECT_LT(secondsLeft(), 60.0f);
}

// Odds switched to the book with 6 s of post time left: the card's new odds get a whole post
// time, and the field does not go to the gate 1 s later.
TEST_F(PostTime, OddsSwitchedToTheBookLateStartTheClockAgain) {
    startGame(IDM_RACE_DAY_MODE, 1);
    tapKey(KEY_B);
    settings.postMinutes = 0;
    settings.postSeconds = 6.0f;
    oddsMode = OddsMode::HonestBook;
    frames(120);
    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_GT(secondsLeft(), 55.0f);
}

// The fault seen: the clock ran on under the panels and the race went off twice before a ticket
// could be cancelled. With 6 s left, each page stays open for 30 s of post time: the clock
// stands, says it waits, and runs again once the page is closed.
struct ReadingPage {
    const char* name;
    int32_t mode;
    std::function<void(PlayedGame&)> open;
    std::function<void(PlayedGame&)> close;
};

class PagesHoldTheClock : public PostTime, public ::testing::WithParamInterface<ReadingPage> {};

TEST_P(PagesHoldTheClock, TheClockWaitsWhileThePageIsOpen) {
    const ReadingPage& page = GetParam();
    startGame(page.mode, 1);
    tapKey(KEY_B); // the player is here
    ASSERT_TRUE(runUntil([] { return postStartDelay == 0; }, 200));
    settings.postMinutes = 0;
    settings.postSeconds = 6.0f;
    page.open(*this);
    const float left = secondsLeft();
    DrawnText drawn;
    frames(40 * 30);
    EXPECT_EQ(secondsLeft(), left);
    EXPECT_NE(gameState, STATE_RACE);
    bool said = false;
    for (const DrawnText::Line& line : drawn.lines) {
        said = said || line.text.find("wait") != std::string::npos;
    }
    EXPECT_TRUE(said) << "nothing on the page says the clock waits";
    shot(std::string("clock_waits_") + page.name);
    page.close(*this);
    ASSERT_EQ(gameState, STATE_BETTING);
    frames(60);
    EXPECT_LT(secondsLeft(), left);
}

void closeByClick(PlayedGame& g) {
    g.click(400, 300);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, PagesHoldTheClock,
    ::testing::Values(ReadingPage{"Form", IDM_RACE_DAY_MODE,
                                  [](PlayedGame& g) { g.rightClick(300, 270); }, closeByClick},
                      ReadingPage{"Statement", IDM_RACE_DAY_MODE,
                                  [](PlayedGame& g) { g.click(60, 445); }, closeByClick},
                      ReadingPage{"HallOfFame", IDM_RACE_DAY_MODE,
                                  [](PlayedGame& g) { g.click(60, 470); }, closeByClick},
                      ReadingPage{"Options", IDM_RACE_DAY_MODE,
                                  [](PlayedGame& g) { g.click(58, 263); },
                                  [](PlayedGame& g) {
                                      g.click(static_cast<int>(okButton.x) + 20,
                                              static_cast<int>(okButton.y) + 10);
                                  }},
                      // The exotic slip is Honest book's: Classic offers no exotic bets.
                      ReadingPage{"Slip", IDM_RACE_DAY_MODE,
                                  [](PlayedGame& g) {
                                      oddsMode = OddsMode::HonestBook;
                                      g.click(715, 191);
                                  },
                                  [](PlayedGame& g) { g.click(712, 87); }},
                      ReadingPage{"Stable", IDM_OWNER_MODE,
                                  [](PlayedGame& g) { g.click(628, 553); },
                                  [](PlayedGame& g) { g.click(560, 538); }}),
    [](const ::testing::TestParamInfo<ReadingPage>& info) { return info.param.name; });

// The clock standing at a whole minute while the options are open is not the off (the
// options screen took 1 : 00 for 0 : 00 and started the race).
TEST_F(PostTime, TheOptionsAtAWholeMinuteDoNotStartTheRace) {
    startGame(IDM_RACE_DAY_MODE, 1);
    tapKey(KEY_B);
    ASSERT_TRUE(runUntil([] { return postStartDelay == 0; }, 200));
    settings.postMinutes = 1;
    settings.postSeconds = 0.0f;
    click(58, 263); // Settings
    ASSERT_EQ(gameState, STATE_OPTIONS);
    settings.postMinutes = 1;
    settings.postSeconds = 0.0f;
    frames(60);
    EXPECT_EQ(gameState, STATE_OPTIONS);
    EXPECT_EQ(secondsLeft(), 60.0f);
}

class StartTheRace : public PostTime, public ::testing::WithParamInterface<bool> {};

// The gate opens at once with most of the clock left; the bet stands as placed.
TEST_P(StartTheRace, OpensTheGateAtOnceAndTheBetsStand) {
    const bool bySpace = GetParam();
    startGame(IDM_RACE_DAY_MODE, 1);
    placeBet(1, 4, IDC_BET_WIN, "100");
    ASSERT_EQ(player(1).money, 900);
    goToTrack();
    ASSERT_EQ(gameState, STATE_RACE);
    ASSERT_EQ(raceRunning, 0);
    frames(20);
    DrawnText drawn;
    frame();
    EXPECT_TRUE(drawn.has("Start the race"));
    shot("post-parade-start-button");
    if (bySpace) {
        tapKey(KEY_SPACE);
    } else {
        click(StartButtonX, StartButtonY);
    }
    EXPECT_NE(raceRunning, 0);
    EXPECT_EQ(gameState, STATE_RACE);
    const Player& p = player(1);
    EXPECT_EQ(p.money, 900);
    const Ticket& t = p.tickets.tickets[0];
    EXPECT_EQ(std::tie(t.amount, t.horse, t.type, p.tickets.race.race),
              std::make_tuple(100, 4, int32_t{BET_WIN}, 1));
}
INSTANTIATE_TEST_SUITE_P(ByButtonOrKey, StartTheRace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Space" : "Button"; });
} // namespace
