// SPDX-License-Identifier: GPL-3.0-or-later
// The screens around the races as a player meets them: the "How to play" card of a first start
// and of the menu column, TOP PLAYERS on the title after a relaunch, the Settings button
// through the start delay, and the pause box clear of the card.
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/game.h"
#include "shell/how_to_play.h"
#include "shell/reset.h"
#include "support/drawn_text.h"
#include "support/game_fixture.h"
#include "support/headless_player.h"
#include "support/played_game.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
constexpr int HowToPlayX = 58, HowToPlayY = 394;
constexpr int SettingsX = 58, SettingsY = 263;
constexpr int HonestY = 424, ClassicY = 448, ChoiceX = 400;
constexpr int CardOkX = 710, CardOkY = 498;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game started and started again in one game folder, as a player relaunches it.
class Relaunched : public GameFixture {
  protected:
    HeadlessPlayer& start() {
        if (game) {
            game.reset();
            resetGameModules(); // a new run of the program
        }
        game = std::make_unique<HeadlessPlayer>();
        EXPECT_TRUE(game->boot());
        return *game;
    }
    void TearDown() override {
        game.reset();
        GameFixture::TearDown();
    }
    std::unique_ptr<HeadlessPlayer> game;
};

TEST_F(Relaunched, AFirstStartShowsHowToPlayWithTheOddsChoiceOnce) {
    newGameOddsMode = OddsMode::HonestBook; // the game's own first start, not the fixture's
    HeadlessPlayer& first = start();
    ASSERT_EQ(gameState, STATE_TITLE);
    {
        DrawnText drawn;
        first.frames(1);
        first.shot("how_to_play_first_start");
        EXPECT_TRUE(howToPlayShown());
        EXPECT_EQ(drawn.at(204, 80), "How to play");
        EXPECT_TRUE(drawn.has("F fast-forward   K skip to the finish   P pause   M sound"));
        EXPECT_TRUE(drawn.has("Tab and Return press buttons   1-9, 0 pick a horse"));
        EXPECT_TRUE(drawn.has("Alt+Enter full screen or a window   F12 screenshot"));
        EXPECT_TRUE(drawn.has("Honest book: fair odds from running the race (the default)"));
        EXPECT_TRUE(drawn.has("Classic: the original fixed odds, generous and random"));
        EXPECT_EQ(drawn.at(216, HonestY - 10), "[x]"); // Honest book is the default
        EXPECT_EQ(drawn.at(216, ClassicY - 10), "[  ]");
    }
    EXPECT_TRUE(honestBook());
    first.click(ChoiceX, ClassicY);
    EXPECT_FALSE(honestBook());
    {
        DrawnText drawn;
        first.frames(1);
        EXPECT_EQ(drawn.at(216, ClassicY - 10), "[x]");
    }
    first.click(CardOkX, CardOkY);
    EXPECT_FALSE(howToPlayShown());
    EXPECT_NE(fileText(folder / "options.txt").find("odds=classic"), std::string::npos);

    // The next start goes straight to the title, in the mode chosen.
    start();
    EXPECT_FALSE(howToPlayShown());
    EXPECT_FALSE(honestBook());
}

TEST_F(Relaunched, TopPlayersShowOnTheTitleAfterARelaunch) {
    HeadlessPlayer& first = start();
    // As an End of Day leaves the settings file: a calendar and the best bankrolls.
    settings.day = 4;
    settings.month = 2;
    settings.year = 2002;
    std::strcpy(settings.highScores[0].name, "Ann");
    settings.highScores[0].money = 4200;
    std::strcpy(settings.highScores[1].name, "Bo");
    settings.highScores[1].money = 1300;
    saveSettings();
    first.frames(1);

    HeadlessPlayer& again = start();
    ASSERT_EQ(gameState, STATE_TITLE);
    DrawnText drawn;
    again.frames(1);
    again.shot("title_top_players");
    EXPECT_EQ(drawn.at(2, 85), "TOP PLAYERS");
    EXPECT_EQ(drawn.at(2, 103), "1) Ann - $4200");
    EXPECT_EQ(drawn.at(2, 118), "2) Bo - $1300");
}

class MenuBar : public PlayedGame {};

// On the betting screen the menu column's button opens the card again; its post-time clock
// waits while the card is read.
TEST_F(MenuBar, HowToPlayOpensFromTheMenuColumnAndTheClockWaitsForIt) {
    startGame(IDM_RACE_DAY_MODE, 1);
    frames(60);
    ASSERT_FALSE(howToPlayShown());
    click(HowToPlayX, HowToPlayY);
    ASSERT_TRUE(howToPlayShown());
    const float seconds = settings.postSeconds;
    const int32_t minutes = settings.postMinutes;
    frames(120);
    shot("how_to_play_over_betting");
    EXPECT_EQ(settings.postSeconds, seconds);
    EXPECT_EQ(settings.postMinutes, minutes);
    EXPECT_EQ(gameState, STATE_BETTING);
    click(CardOkX, CardOkY);
    EXPECT_FALSE(howToPlayShown());
    frames(120);
    EXPECT_FALSE(settings.postSeconds == seconds && settings.postMinutes == minutes);
}

// After the results the start delay holds the clock and the Settings button's clicks, but the
// button stands where it is from the first frame; a press made in the delay does not open the
// options when the delay ends.
TEST_F(MenuBar, TheSettingsButtonStaysThroughTheStartDelayAndIgnoresItsClicks) {
    startGame(IDM_RACE_DAY_MODE, 1);
    frames(60);
    const auto buttonPixels = [] {
        std::vector<uint16_t> p;
        for (int x = 12; x < 105; x += 3) {
            p.push_back(surfacePixel(backBuffer, x, 263));
        }
        return p;
    };
    moveTo(300, 400);
    const std::vector<uint16_t> before = buttonPixels();
    ASSERT_TRUE(skipTheRace());
    frames(3);
    click(411, 539); // the results' OK
    ASSERT_EQ(gameState, STATE_BETTING);
    ASSERT_GT(postStartDelay, 0);
    EXPECT_EQ(buttonPixels(), before) << "the button is drawn in the first frame";
    shot("settings_button_in_delay");

    moveTo(SettingsX, SettingsY);
    injectButton(0, true);
    frames(2);
    EXPECT_EQ(gameState, STATE_BETTING);
    ASSERT_TRUE(runUntil([] { return postStartDelay == 0; }, 200));
    frames(5);
    EXPECT_EQ(gameState, STATE_BETTING) << "a press from the delay opened the options";
    injectButton(0, false);
    frames(2);
    click(SettingsX, SettingsY);
    EXPECT_EQ(gameState, STATE_OPTIONS);
}

// P on the betting screen: the pause box stands above the card's headings and rows.
TEST_F(MenuBar, ThePauseBoxHidesNoRowOfTheCard) {
    startGame(IDM_RACE_DAY_MODE, 1);
    tapKey(KEY_P);
    ASSERT_TRUE(wasShown("Paused"));
    const ModalRequest& paused = shown.back();
    EXPECT_EQ(paused.name, "Paused");
    EXPECT_GE(paused.bottom, 0);
    EXPECT_LE(paused.bottom, 210) << "the column headings are at y 210, the first row below";
}
// The first card is drawn as the mode is chosen, its book begun, and it is the card the
// betting screen opens on once the names are in: the odds are made while they are typed. A
// player of the last game still holding horses leaves the draw to the betting screen.
TEST_F(MenuBar, TheFirstCardIsDrawnWhileTheNamesAreTyped) {
    for (bool horsesHeld : {false, true}) {
        SCOPED_TRACE(horsesHeld ? "a horse held" : "no horses");
        settings.cardRace = 0;
        player(3).stableCount = horsesHeld ? 1 : 0;
        answerChoice("GAME_MODE_MENU", IDM_RACE_DAY_MODE);
        click(47, 210);
        ASSERT_EQ(gameState, STATE_NEW_GAME);
        EXPECT_EQ(settings.cardRace == settings.raceNumber, !horsesHeld);
        int32_t drawn[RUNNER_COUNT];
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            drawn[i] = runners[i].fileNumber;
        }
        const uint32_t cards = cardsDrawn;
        answerDialog("GET_1_NAME_DIALOG", {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                                           {ModalAction::Press, IDC_START_GAME, ""}});
        click(409, 188);
        frames(2);
        ASSERT_EQ(gameState, STATE_BETTING);
        if (!horsesHeld) {
            EXPECT_EQ(cardsDrawn, cards);
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                EXPECT_EQ(runners[i].fileNumber, drawn[i]) << i;
            }
        }
        setGameState(STATE_TITLE);
        frames(1);
    }
}
} // namespace

// Escape leaves the options screen as its OK does, with the choice made there kept.
TEST_F(MenuBar, EscapeLeavesTheOptionsAsOkDoes) {
    startGame(IDM_RACE_DAY_MODE, 1);
    ASSERT_TRUE(runUntil([] { return postStartDelay == 0; }, 200));
    click(SettingsX, SettingsY);
    ASSERT_EQ(gameState, STATE_OPTIONS);
    tapKey(KEY_ESCAPE);
    frames(2);
    EXPECT_EQ(gameState, STATE_BETTING);
}
