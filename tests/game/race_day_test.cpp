// SPDX-License-Identifier: GPL-3.0-or-later
// A race day played headless from the title as the players play it, through the pointer and
// the dialogs: a new game of two, bets on every race, the ten races run in the game's frames,
// the results and their payouts, the End of Day with its high scores, and the window closed in
// the middle of each dialog.
#include "betting/bets.h"
#include "betting/high_scores.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "support/drawn_text.h"
#include "support/game_fixture.h"

#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
class RaceDay : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setModalResponder([this](const ModalRequest& request) {
            shown.push_back(request);
            messages.push_back(request.name + ": " + request.text);
            if (request.kind == ModalKind::YesNo) {
                ModalAnswer answer;
                answer.choice = request.name == "Quit" ? MODAL_YES : yesNo;
                return answer;
            }
            if (request.kind == ModalKind::Menu && request.name == "GAME_MODE_MENU") {
                ModalAnswer answer;
                answer.choice = MODE_RACE_DAY; // "Race Day Mode"
                return answer;
            }
            if (request.kind == ModalKind::Dialog && !answers.empty()) {
                ModalAnswer answer = answers.front();
                answers.pop_front();
                if (closeDuring == request.name) {
                    // The player closes the window while the dialog is open.
                    injectClose();
                    pumpEvents();
                    return ModalAnswer{};
                }
                return answer;
            }
            return ModalAnswer{};
        });
        setUpGameFolder();
        ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
        Game_Init();
        frames(120); // the title banner slides in
    }
    void TearDown() override {
        shutdownGame();
        destroyMainWindow();
        GameFixture::TearDown();
    }

    // One pass of the message loop, as runGameLoop makes it; false once the game has quit.
    bool frame() {
        if (quit) {
            return false;
        }
        WindowMessage message;
        if (peekMessage(&message)) {
            if (message.id == MSG_QUIT) {
                quit = true;
                return false;
            }
            dispatchMessage(message);
        }
        gameFrame();
        return true;
    }
    // True when the loop reaches the quit message within a few frames.
    bool quitsSoon() {
        frames(100);
        return quit;
    }
    void frames(int count) {
        for (int i = 0; i < count && frame(); ++i) {
        }
    }
    void click(int x, int y) {
        injectMouseMove(x, y);
        frames(2);
        injectButton(0, true);
        frames(1);
        injectButton(0, false);
        frames(2);
    }
    static ModalAnswer press(int control) {
        ModalAnswer answer;
        answer.actions.push_back({ModalAction::Press, control, ""});
        return answer;
    }

    void newGameOfTwo() {
        click(47, 210); // "New Game"
        ASSERT_EQ(gameState, STATE_NEW_GAME);
        ModalAnswer names;
        names.actions = {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                         {ModalAction::SetText, IDC_PLAYER_NAME + 1, "Bob"},
                         {ModalAction::Press, IDC_START_GAME, ""}};
        answers.push_back(names);
        click(417, 288); // "2 Players"
        ASSERT_EQ(gameState, STATE_BETTING);
        frames(2);
    }

    // The player's icon, then the horse's number, then the dialog answered.
    void betByPointer(int number, int horse, int typeControl, const std::string& amount) {
        click(number == 1 ? 190 : 232, 131);
        ASSERT_EQ(currentPlayer, number);
        ModalAnswer answer;
        answer.actions = {{ModalAction::Press, typeControl, ""},
                          {ModalAction::SetText, IDC_BET_AMOUNT, amount},
                          {ModalAction::Press, IDC_PLACE_BET, ""}};
        answers.push_back(answer);
        click(horse == 10 ? 154 : 160, 258 + 28 * (horse - 1));
    }

    // The post parade cut short, then the race run through the game's own frames until the
    // results screen; a race ends within about 5,400 of them.
    void watchTheRace() {
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        for (int i = 0; i < 7000 && gameState == STATE_RACE; ++i) {
            frames(1);
        }
    }

    // The same to the gate, and then the player's K: the rest of the race is run at once.
    void skipTheRace() {
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        for (int i = 0; i < 400 && gameState == STATE_RACE && !raceRunning; ++i) {
            frames(1);
        }
        injectKey(KEY_K, true);
        frames(1);
        injectKey(KEY_K, false);
        for (int i = 0; i < 7000 && gameState == STATE_RACE; ++i) {
            frames(1);
        }
    }

    // What the race does at its end: the order, the results screen, the next post time.
    void raceEnds(const std::array<int, RUNNER_COUNT>& places) {
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            runners[i].place = places[i];
        }
        setGameState(STATE_RESULTS);
        settings.postMinutes = settings.postTimeLength;
        settings.postSeconds = 0.0f;
    }

    std::string settingsBytes() const {
        std::ifstream in(folder / "settings.stn", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::deque<ModalAnswer> answers;
    bool quit = false;
    int32_t yesNo = MODAL_NO; // the answer to every Yes/No question
    std::string closeDuring;  // the dialog during which the window is closed
};

// The payout table as the players read it: the gain on a bet, stake included when it pays.
int32_t returned(int32_t type, int32_t n, int32_t amount, int place) {
    const int32_t r = n * amount + amount;
    int32_t won = 0;
    if (type == BET_WIN && place == 1) {
        won = r;
    } else if (type == BET_PLACE && place <= 2) {
        won = static_cast<int32_t>(r * 0.75);
    } else if (type == BET_SHOW && place <= 3) {
        won = static_cast<int32_t>(r * 0.66);
    }
    return won ? won + amount : 0;
}

TEST_F(RaceDay, TwoPlayersBetOnEveryRaceOfADayAndAreRecordedAtItsEnd) {
    newGameOfTwo();
    ASSERT_EQ(settings.raceNumber, 1);
    const int day = settings.day;
    int paid = 0;
    for (int race = 1; race <= 10; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_EQ(gameState, STATE_BETTING);
        ASSERT_EQ(settings.raceNumber, race);
        const int annHorse = race;
        const int bobHorse = 11 - race;
        const int bobType = race % 2 ? IDC_BET_PLACE : IDC_BET_SHOW;
        const int32_t annBefore = player(1).money;
        const int32_t bobBefore = player(2).money;
        betByPointer(1, annHorse, IDC_BET_WIN, "50");
        betByPointer(2, bobHorse, bobType, "30");
        ASSERT_EQ(player(1).money, annBefore - 50);
        ASSERT_EQ(player(2).money, bobBefore - 30);

        click(727, 555); // "Go out to the track!"
        ASSERT_EQ(gameState, STATE_RACE);
        // The first and the last race watched whole; the others skipped at the gate, as a
        // player in a hurry does: the same race, in a tenth of the frames.
        if (race == 1 || race == 10) {
            watchTheRace();
        } else {
            skipTheRace();
        }
        ASSERT_EQ(gameState, STATE_RESULTS);
        frames(3); // the results settle any runners level at the post
        int places[RUNNER_COUNT];
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            places[i] = runners[i].place;
        }
        const int32_t annN = oddsToOne(annHorse - 1);
        const int32_t bobN = oddsToOne(bobHorse - 1);

        if (race < 10) {
            click(411, 539); // OK
        } else {
            answers.push_back(press(IDC_SAVE_CONTINUE));
            frames(12);
        }
        ASSERT_EQ(gameState, STATE_BETTING);
        const int32_t annWon = returned(BET_WIN, annN, 50, places[annHorse - 1]);
        const int32_t bobWon =
            returned(BET_WIN - (bobType - IDC_BET_WIN), bobN, 30, places[bobHorse - 1]);
        EXPECT_EQ(player(1).money, annBefore - 50 + annWon);
        EXPECT_EQ(player(2).money, bobBefore - 30 + bobWon);
        paid += (annWon > 0) + (bobWon > 0);
    }
    // Not a rule, but what makes this day worth playing through: some of its bets paid.
    EXPECT_GT(paid, 0);
    EXPECT_EQ(settings.day, day + 1);
    EXPECT_EQ(settings.raceNumber, 1);

    // Save/Continue recorded both, best first, and saved them.
    const Player& best = player(1).money > player(2).money ? player(1) : player(2);
    const std::string bestName = std::string(best.name) + ClassicRecordMark; // a Classic game
    EXPECT_EQ(std::string(settings.highScores[0].name), bestName);
    EXPECT_EQ(settings.highScores[0].money, best.money);
    SettingsBlock saved{};
    decodeSettings(settingsBytes(), saved);
    EXPECT_EQ(std::memcmp(saved.highScores, settings.highScores, sizeof saved.highScores), 0);

    // The menu screens list them.
    DrawnText drawn;
    frames(1);
    EXPECT_EQ(drawn.at(2, 85), "TOP PLAYERS");
    char line[64];
    std::snprintf(line, sizeof line, "1) %s - $%i", bestName.c_str(), best.money);
    EXPECT_EQ(drawn.at(2, 103), line);
}

TEST_F(RaceDay, ANewGameInTheMiddleOfARaceKeepsNothingOfTheBetsItInterrupted) {
    newGameOfTwo();
    betByPointer(1, 4, IDC_BET_WIN, "400");
    ASSERT_EQ(player(1).money, 600);
    click(47, 210); // "New Game", answered No: nothing changes
    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(player(1).money, 600);
    yesNo = MODAL_YES;
    click(47, 210);
    ASSERT_EQ(gameState, STATE_NEW_GAME);
    ModalAnswer names;
    names.actions = {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                     {ModalAction::Press, IDC_START_GAME, ""}};
    answers.push_back(names);
    click(409, 188); // "1 Player"
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(settings.raceNumber, 1); // the same race of the saved day
    EXPECT_EQ(player(1).money, 1000);
    EXPECT_EQ(ticketsOnCurrentRace(player(1)), 0);
}

TEST_F(RaceDay, TheFirstSettingsFileLoadsAsItWasWritten) {
    click(47, 210); // "New Game" creates settings.stn
    ASSERT_TRUE(fs::exists(folder / "settings.stn"));
    const size_t logBefore = logLines().size();
    ASSERT_EQ(loadSettings(), 1);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(lines.size(), logBefore) << lines.back();
}

TEST_F(RaceDay, TopPlayersListOnlyThePlacesReached) {
    std::strcpy(settings.highScores[0].name, "Ann");
    settings.highScores[0].money = 1300;
    DrawnText drawn;
    frames(1);
    EXPECT_EQ(drawn.at(2, 85), "TOP PLAYERS");
    EXPECT_EQ(drawn.at(2, 103), "1) Ann - $1300");
    EXPECT_EQ(drawn.at(2, 118), "");
    EXPECT_EQ(drawn.at(2, 133), "");
}

TEST_F(RaceDay, ClosingTheWindowDuringThePlaceBetDialogQuitsAndKeepsTheSettings) {
    newGameOfTwo();
    const std::string saved = settingsBytes();
    ASSERT_FALSE(saved.empty());
    closeDuring = "PLACE_BET_DIALOG";
    answers.push_back(ModalAnswer{});
    click(160, 258);
    EXPECT_TRUE(quitsSoon());
    EXPECT_EQ(settingsBytes(), saved);
    EXPECT_EQ(player(1).money, 1000);
}

TEST_F(RaceDay, ClosingTheWindowDuringTheEndOfDayQuitsAndKeepsTheSettings) {
    newGameOfTwo();
    settings.raceNumber = 10;
    raceEnds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const std::string saved = settingsBytes();
    closeDuring = "C_R_E_DIALOG";
    answers.push_back(ModalAnswer{});
    EXPECT_TRUE(quitsSoon());
    EXPECT_EQ(settingsBytes(), saved);
    EXPECT_EQ(gameState, STATE_RESULTS);
}

TEST_F(RaceDay, ClosingTheWindowDuringTodaysChampionFinishesTheSaveAndQuits) {
    newGameOfTwo();
    player(1).money = 1500;
    settings.raceNumber = 10;
    raceEnds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    answers.push_back(press(IDC_SAVE_CONTINUE));
    // The close arrives in the middle of the two-second pause.
    setPumpHook([armed = false](uint64_t index) mutable {
        if (!armed && gameState == STATE_RESULTS && endOfDayDelay >= 10) {
            armed = true;
            scheduleInput(index + 20, {InputEvent::Close});
        }
    });
    EXPECT_TRUE(quitsSoon());
    setPumpHook(nullptr);
    EXPECT_EQ(std::string(settings.highScores[0].name), "Ann (Classic)");
    // What was saved is whole and loads as it was written.
    const size_t logBefore = logLines().size();
    SettingsBlock block = settings;
    ASSERT_EQ(loadSettings(), 1);
    EXPECT_EQ(std::memcmp(settings.highScores, block.highScores, sizeof block.highScores), 0);
    EXPECT_EQ(logLines().size(), logBefore); // no repair line
}
} // namespace
