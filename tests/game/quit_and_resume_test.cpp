// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a game and coming back, through the real game: quitting a game under way asks first
// (wherever the close comes) and saves; a game stopped dead at any screen, or played for days
// in Sim Mode, continues at the race, the date, the stakes countdown and the money it had.
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "platform/events.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "shell/continue_game.h"
#include "shell/reset.h"
#include "support/game_fixture.h"
#include "support/headless_player.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace fs = std::filesystem;

namespace {
constexpr int ContinueX = 47, ContinueY = 260;
constexpr int ResultsOkX = 411, ResultsOkY = 539;
constexpr int ExitX = 36, ExitY = 361;
const std::string QuitText = "Quit: Quit Stridemark? Your game is saved.";

class QuitAndResume : public GameFixture {
  protected:
    // A start of the program in this test's game folder; the one before, if any, is dropped
    // as a kill -9 drops it: no quit, no save.
    HeadlessPlayer& start() {
        if (game) {
            game.reset();
            resetGameModules();
        }
        game = std::make_unique<HeadlessPlayer>();
        EXPECT_TRUE(game->boot());
        return *game;
    }
    // Continue, to the betting screen, or to the results of a race whose gate had opened.
    void continueGame(int32_t screen = STATE_BETTING) {
        start();
        ASSERT_TRUE(continueOffered());
        game->click(ContinueX, ContinueY);
        ASSERT_EQ(gameState, screen);
    }
    // One race: to the gate (the post parade cut short), run at once with K, and its results
    // left with OK.
    void raceAndLeave() {
        HeadlessPlayer& p = *game;
        p.goToTrack();
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        ASSERT_TRUE(p.runUntil([] { return raceRunning != 0; }, 4000));
        p.tapKey(KEY_K);
        ASSERT_EQ(gameState, STATE_RESULTS);
        p.frames(3);
        p.click(ResultsOkX, ResultsOkY);
        ASSERT_EQ(gameState, STATE_BETTING);
    }
    int quitQuestions() const {
        int asked = 0;
        for (const std::string& m : game->messages) {
            asked += m == QuitText;
        }
        return asked;
    }

    std::unique_ptr<HeadlessPlayer> game;
};

// Where the player is when the close (or the exit button) comes.
enum class Where { Betting, BetDialog, PostParade, Race, ExitButton };
std::string whereName(Where where) {
    static const char* const names[] = {"Betting", "BetDialog", "PostParade", "Race", "ExitButton"};
    return names[static_cast<int>(where)];
}

class QuitQuestion : public QuitAndResume, public ::testing::WithParamInterface<Where> {
  protected:
    void getThere() {
        HeadlessPlayer& p = *game;
        if (GetParam() == Where::PostParade || GetParam() == Where::Race) {
            p.goToTrack();
            ASSERT_EQ(gameState, STATE_RACE);
        }
        if (GetParam() == Where::Race) {
            p.tapKey(KEY_SPACE);
            p.frames(30);
            ASSERT_NE(raceRunning, 0);
        }
    }
    // The close as the player makes it here; the question answered with `answer`.
    void closeHere(int32_t answer) {
        HeadlessPlayer& p = *game;
        p.answerChoice("Quit", answer);
        switch (GetParam()) {
        case Where::ExitButton:
            p.click(ExitX, ExitY);
            p.frames(5);
            break;
        case Where::BetDialog:
            // The window closed while the bet dialog is open.
            p.standingAnswer = [](const ModalRequest& request, ModalAnswer& reply) {
                if (request.name != "PLACE_BET_DIALOG") {
                    return false;
                }
                injectClose();
                pumpEvents();
                reply = ModalAnswer{};
                return true;
            };
            p.click(160, 258 + 28 * 2);
            p.standingAnswer = nullptr;
            p.frames(5);
            break;
        default:
            injectClose();
            p.frames(5);
            break;
        }
    }
};

// No: the game goes on where it was. Yes: it quits, and game.sav holds the player.
TEST_P(QuitQuestion, IsAskedAndNoStaysAndYesQuitsWithTheGameSaved) {
    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Ann"}));
    p.placeBet(1, 2, IDC_BET_WIN, "50");
    getThere();
    const int32_t screen = gameState;
    closeHere(MODAL_NO);
    EXPECT_EQ(quitQuestions(), 1);
    EXPECT_FALSE(p.quit());
    EXPECT_EQ(gameState, screen);
    if (GetParam() == Where::Race) {
        EXPECT_NE(raceRunning, 0);
    }
    closeHere(MODAL_YES);
    EXPECT_EQ(quitQuestions(), 2);
    p.runUntil([&p] { return p.quit(); }, 20);
    ASSERT_TRUE(p.quit());
    EXPECT_TRUE(fs::exists(folder / "game.sav"));
    EXPECT_TRUE(fs::exists(folder / "settings.stn"));
}
INSTANTIATE_TEST_SUITE_P(Everywhere, QuitQuestion,
                         ::testing::Values(Where::Betting, Where::BetDialog, Where::PostParade,
                                           Where::Race, Where::ExitButton),
                         [](const auto& info) { return whereName(info.param); });

// Nothing to lose on the title: no question. A second close while the question is up quits
// rather than leaving the player in a loop of questions.
TEST_F(QuitAndResume, TheTitleQuitsAtOnceAndACloseDuringTheQuestionQuits) {
    start().closeWindow();
    EXPECT_TRUE(game->quit());
    EXPECT_EQ(quitQuestions(), 0);

    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Ann"}));
    p.standingAnswer = [](const ModalRequest& request, ModalAnswer& reply) {
        if (request.name != "Quit") {
            return false;
        }
        injectClose();
        pumpEvents();
        reply.choice = MODAL_NO;
        return true;
    };
    injectClose();
    p.runUntil([&p] { return p.quit(); }, 20);
    EXPECT_TRUE(p.quit());
    EXPECT_TRUE(fs::exists(folder / "game.sav"));
}

// A game.sav that cannot be read (here a pipe) is never saved over: the screens say "Not saved"
// and the quit question says the game will be lost instead of that it is saved.
TEST_F(QuitAndResume, AGameThatCannotBeSavedSaysSoWhenItQuits) {
    ASSERT_EQ(mkfifo((folder / "game.sav").c_str(), 0600), 0);
    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Ann"}));
    p.placeBet(1, 3, IDC_BET_WIN, "10");
    EXPECT_TRUE(somethingNotSaved());
    p.closeWindow();
    ASSERT_TRUE(p.quit());
    EXPECT_EQ(quitQuestions(), 0);
    EXPECT_EQ(std::count(p.messages.begin(), p.messages.end(),
                         "Quit: Quit Stridemark? Your game cannot be saved: its players, their "
                         "money, tickets and horses will be lost."),
              1);
    EXPECT_TRUE(fs::is_fifo(folder / "game.sav"));
}

// The case that was measured: Sim Mode (no End of Day), 41 races from 1 January, then quit and
// Continue: the fifth of January, race 2, six days to the stakes, the money as it was.
TEST_F(QuitAndResume, TwentyOneRacesInSimModeContinueOnTheirDateAndRace) {
    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Ann"}));
    // Two whole days and the first race of the third.
    for (int race = 1; race <= 21; ++race) {
        simMode = 1;
        if (race % 3 == 0) {
            p.placeBet(1, race % 10 + 1, IDC_BET_SHOW, "10");
        }
        raceAndLeave();
    }
    ASSERT_EQ(std::tie(settings.day, settings.month, settings.raceNumber),
              std::make_tuple(3, 1, 2));
    const int32_t money = player(1).money;
    ASSERT_EQ(settings.daysUntilStakes, 8);
    p.closeWindow();
    ASSERT_TRUE(p.quit());

    continueGame();
    EXPECT_EQ(settings.day, 3);
    EXPECT_EQ(settings.month, 1);
    EXPECT_EQ(settings.year, 2002);
    EXPECT_EQ(settings.raceNumber, 2);
    EXPECT_EQ(settings.cardRace, 2);
    EXPECT_EQ(settings.daysUntilStakes, 8);
    EXPECT_EQ(player(1).money, money);
}

// The program killed on each screen of race 3 (nothing saved at the kill): Continue is on race
// 3 of the same day with the money race 2 left, whatever the screen; once race 3's gate had
// opened, at that race's results.
enum class Screen { Betting, Options, PostParade, Race, Results };
std::string screenName(Screen screen) {
    static const char* const names[] = {"Betting", "Options", "PostParade", "Race", "Results"};
    return names[static_cast<int>(screen)];
}

class KilledOn : public QuitAndResume, public ::testing::WithParamInterface<Screen> {};

TEST_P(KilledOn, ContinueResumesAtTheRaceTheGameWasOn) {
    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Ann"}));
    for (int race = 1; race <= 2; ++race) {
        simMode = 1;
        p.placeBet(1, race + 2, IDC_BET_WIN, "30");
        raceAndLeave();
    }
    const int32_t money = player(1).money;
    const SettingsBlock atRace3 = settings;
    ASSERT_EQ(atRace3.raceNumber, 3);
    switch (GetParam()) {
    case Screen::Betting:
        break;
    case Screen::Options:
        p.frames(120);    // the button takes no click in the start delay
        p.click(58, 262); // "Game settings"
        ASSERT_EQ(gameState, STATE_OPTIONS);
        break;
    case Screen::PostParade:
        p.goToTrack();
        ASSERT_EQ(gameState, STATE_RACE);
        break;
    case Screen::Race:
        p.goToTrack();
        p.tapKey(KEY_SPACE);
        p.frames(100);
        ASSERT_NE(raceRunning, 0);
        break;
    case Screen::Results:
        p.goToTrack();
        p.tapKey(KEY_SPACE);
        p.frames(3);
        p.tapKey(KEY_K);
        ASSERT_EQ(gameState, STATE_RESULTS);
        break;
    }

    const bool gateOpened = GetParam() == Screen::Race || GetParam() == Screen::Results;
    continueGame(gateOpened ? STATE_RESULTS : STATE_BETTING);
    EXPECT_EQ(std::tie(settings.day, settings.month, settings.year, settings.raceNumber,
                       settings.daysUntilStakes, settings.stakesRound),
              std::tie(atRace3.day, atRace3.month, atRace3.year, atRace3.raceNumber,
                       atRace3.daysUntilStakes, atRace3.stakesRound));
    EXPECT_EQ(player(1).money, money);
}
INSTANTIATE_TEST_SUITE_P(EachScreen, KilledOn,
                         ::testing::Values(Screen::Betting, Screen::Options, Screen::PostParade,
                                           Screen::Race, Screen::Results),
                         [](const auto& info) { return screenName(info.param); });
} // namespace
