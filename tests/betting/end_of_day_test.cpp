// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a race day and of a stakes series: the high-score table, today's champion, the
// End of Day dialog's two commands in both game modes, and the stakes champion with the
// pool's renewal.
#include "betting/betting_fixture.h"

#include "betting/end_of_day_screen.h"
#include "betting/high_scores.h"
#include "betting/results_screen.h"
#include "book/book.h"
#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/horse_file.h"
#include "data/saved_game.h"
#include "data/settings_file.h"
#include "data/stable_horse.h"
#include "owner/stable.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/drawn_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Checks how a race day and a stakes series close, from the high-score table up to the renewal of
// the horse pool. The table cases call recordHighScore directly; the others put the game on a
// finished last race and let drawResultsScreen or leaveResults run the ending. Dialogs open inside
// those calls, so a test queues its answer in dialogAnswers, and any key press, before making
// them. The outcome is then read from the shared game state, from the dialogs and messages the
// fixture collected, and from the files written to its folder.
struct Score {
    std::string name;
    int32_t money;
    bool operator==(const Score&) const = default;
};

// Turns the fixed name buffers into strings, so two tables compare by their text and not by what
// lies behind a terminator.
std::vector<Score> scoresOf(const HighScore (&table)[3]) {
    std::vector<Score> out;
    for (const HighScore& h : table) {
        out.push_back({h.name, h.money});
    }
    return out;
}

// Both lists may hold fewer than three rows; the test fills the missing ones with an empty name
// and zero money.
struct HighScoreCase {
    std::vector<Score> before;
    Score entering;
    std::vector<Score> after;
};

class HighScores : public ::testing::TestWithParam<HighScoreCase> {};

// The table starts zeroed, so rows that a case leaves out are empty ones. The names are copied
// without a length check and must fit the name field with their terminator.
TEST_P(HighScores, KeepTheThreeBestBankrollsOfDifferentNames) {
    const HighScoreCase& c = GetParam();
    HighScore table[3] = {};
    for (size_t i = 0; i < c.before.size(); ++i) {
        std::strcpy(table[i].name, c.before[i].name.c_str());
        table[i].money = c.before[i].money;
    }
    recordHighScore(table, c.entering.name.c_str(), c.entering.money);
    std::vector<Score> expected = c.after;
    // Pads the expectation to the table's fixed size: the single row Ann 1300 becomes Ann 1300
    // followed by two empty rows.
    expected.resize(3, Score{"", 0});
    EXPECT_EQ(scoresOf(table), expected);
}

// D with 600 enters between 900 and 500, which pushes B to third place and X out. A name holds one
// row at its best bankroll: A returning with 400 leaves its 900 alone, while X rising from 100 to
// 450 moves up past B's 400 without leaving a second X behind.
INSTANTIATE_TEST_SUITE_P(
    EndOfDay, HighScores,
    ::testing::Values(
        HighScoreCase{
            {{"A", 900}, {"B", 500}, {"X", 100}}, {"D", 600}, {{"A", 900}, {"D", 600}, {"B", 500}}},
        HighScoreCase{
            {{"A", 900}, {"B", 500}, {"X", 100}}, {"A", 400}, {{"A", 900}, {"B", 500}, {"X", 100}}},
        HighScoreCase{
            {{"S", 500}, {"A", 300}, {"X", 100}}, {"S", 600}, {{"S", 600}, {"A", 300}, {"X", 100}}},
        HighScoreCase{
            {{"A", 500}, {"B", 500}, {"X", 100}}, {"D", 600}, {{"D", 600}, {"A", 500}, {"B", 500}}},
        HighScoreCase{{}, {"Ann", 1300}, {{"Ann", 1300}}},
        // An equal bankroll never displaces or moves anyone; nothing at all is no score.
        HighScoreCase{
            {{"A", 500}, {"B", 400}, {"X", 100}}, {"D", 100}, {{"A", 500}, {"B", 400}, {"X", 100}}},
        HighScoreCase{{{"A", 500}, {"B", 400}}, {"B", 400}, {{"A", 500}, {"B", 400}}},
        HighScoreCase{{{"A", 500}}, {"D", 0}, {{"A", 500}}},
        HighScoreCase{
            {{"A", 500}, {"B", 400}, {"X", 100}}, {"X", 450}, {{"A", 500}, {"X", 450}, {"B", 400}}},
        // Names compare exactly.
        HighScoreCase{{{"ann", 500}}, {"Ann", 400}, {{"ann", 500}, {"Ann", 400}}}));

// Each entry takes 32 bytes from offset 24: 28 for the name and 4 for the money, lowest byte
// first, so 1000 is E8 03 00 00 and 900 is 84 03 00 00. Bo is recorded second but ranks first, so
// its short name lands where the longer one stood and no letter of that may remain behind it.
TEST(HighScoreBytes, AnEntryHoldsItsNameZeroFilledAndItsMoneyAsStored) {
    SettingsBlock block{};
    recordHighScore(block.highScores, "Elevenchars", 900);
    recordHighScore(block.highScores, "Bo", 1000);
    const std::string stored = encodeSettings(block);
    std::string first(28, '\0');
    first.replace(0, 2, "Bo");
    EXPECT_EQ(stored.substr(24, 28), first);
    // The explicit length is needed because the money bytes contain zeros, at which a plain C
    // string would end.
    EXPECT_EQ(stored.substr(52, 4), std::string("\xE8\x03\0\0", 4));
    std::string second(28, '\0');
    second.replace(0, 11, "Elevenchars");
    EXPECT_EQ(stored.substr(56, 28), second);
    EXPECT_EQ(stored.substr(84, 4), std::string("\x84\x03\0\0", 4));
    EXPECT_EQ(stored.substr(88, 32), std::string(32, '\0'));
}

class EndOfDay : public BettingFixture {
  protected:
    // Race 10 has been run; its results screen is shown.
    void lastRaceRun(int winner = 1) {
        settings.raceNumber = 10;
        // Clearing the card's race makes ensureRaceCard draw a card for race 10 instead of keeping
        // the one of an earlier race.
        settings.cardRace = 0;
        ensureRaceCard();
        finishRaceWon(winner);
    }
    // Results frames until a dialog has been shown or the screen is left.
    int framesUntilDialog(int limit = 40) {
        // Only dialogs shown from here on count, so a test can call this twice and the second call
        // does not find the first dialog again.
        const size_t before = shown.size();
        for (int frame = 1; frame <= limit; ++frame) {
            drawResultsScreen();
            for (size_t i = before; i < shown.size(); ++i) {
                // Looked for before the game state, because the answer is handled within the same
                // frame: Save and Continue has already left the results when this returns 11.
                if (shown[i].name == "C_R_E_DIALOG") {
                    return frame;
                }
            }
            // Minus one means that the screen was left without asking.
            if (gameState != STATE_RESULTS) {
                return -1;
            }
        }
        // Zero means that the limit ran out with the results still on screen and no dialog shown.
        return 0;
    }
    // Builds an answer that presses one control. It has no effect until a test adds it to
    // dialogAnswers.
    static ModalAnswer press(int control) {
        ModalAnswer answer;
        answer.actions.push_back({ModalAction::Press, control, ""});
        return answer;
    }
};

struct CommandCase {
    int control;
    int32_t mode;
    int32_t moneyAfter; // -1: the bankroll as credited
    // Whether Ann's 1300 is expected in the high-score table afterwards.
    bool recorded;
};

// The fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class EndOfDayCommands : public EndOfDay, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EndOfDayCommands, CloseTheDayAndGoOnToTheNext) {
    const CommandCase& c = GetParam();
    gameMode = c.mode;
    player(1).money = 1300;
    lastRaceRun();
    const int day = settings.day;
    dialogAnswers.push_back(press(c.control));
    EXPECT_EQ(framesUntilDialog(), 11);

    EXPECT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(settings.day, day + 1);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.daysUntilStakes, 9);
    EXPECT_EQ(player(1).money, c.moneyAfter < 0 ? 1300 : c.moneyAfter);
    // A Classic game's bankroll carries its mark.
    const std::vector<Score> recorded = {{"Ann (Classic)", 1300}, {"", 0}, {"", 0}};
    const std::vector<Score> empty(3, Score{"", 0});
    EXPECT_EQ(scoresOf(settings.highScores), c.recorded ? recorded : empty);
    // The day's end is saved whichever way it was closed.
    SettingsBlock saved{};
    std::ifstream in(folder / "settings.stn", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    decodeSettings(bytes.str(), saved);
    EXPECT_EQ(scoresOf(saved.highScores), scoresOf(settings.highScores));
    EXPECT_EQ(saved.day, day + 1);
    // The next day's first race has its card.
    ensureRaceCard();
    EXPECT_EQ(settings.cardRace, 1);
    EXPECT_EQ(runners[0].place, 0);
}

// A restart gives 1000 in race-day mode and 35000 in owner mode and records nothing; going on
// keeps the 1300 and records it.
INSTANTIATE_TEST_SUITE_P(EndOfDay, EndOfDayCommands,
                         ::testing::Values(CommandCase{IDC_SAVE_CONTINUE, MODE_RACE_DAY, -1, true},
                                           CommandCase{IDC_RESTART, MODE_RACE_DAY, 1000, false},
                                           CommandCase{IDC_RESTART, MODE_OWNER, 35000, false},
                                           CommandCase{IDC_SAVE_CONTINUE, MODE_OWNER, -1, true}));

// Restart in an owner game whose horse runs in the next day's first race: the bankroll starts
// afresh before that card is drawn, so the fee comes out of the new bankroll (an owner broke
// at the end of the day is not told it cannot pay) and the saved game holds it.
TEST_F(EndOfDay, RestartDrawsTheNextCardFromTheFreshBankrollAndSavesItsFees) {
    startGame(1);
    gameMode = MODE_OWNER;
    ASSERT_EQ(buyStableHorse(player(1), "Late Bloomer", 15000), Purchase::Bought);
    StableHorse& horse = player(1).stable[0];
    horse.schedDay = settings.day;
    horse.schedMonth = settings.month;
    horse.schedYear = settings.year;
    // Steps the date in place, carrying into the next month or year, so the horse is entered for
    // the day that follows this one.
    nextCalendarDay(horse.schedDay, horse.schedMonth, horse.schedYear);
    horse.schedRace = 1;
    // Set after the purchase, which needs the larger bankroll. With only 100 left, a card drawn
    // before the restart would show up as a fee message or a wrong balance.
    player(1).money = 100;
    lastRaceRun();
    dialogAnswers.push_back(press(IDC_RESTART));
    ASSERT_EQ(framesUntilDialog(), 11);

    ASSERT_EQ(settings.raceNumber, 1);
    // The owner's horse runs in the last slot, index 9, which the saved game below holds as entry
    // 10.
    EXPECT_STREQ(runners[9].name, "Late Bloomer");
    EXPECT_EQ(player(1).money, 35000 - entryFee(horse));
    EXPECT_EQ(
        std::count(messages.begin(), messages.end(), "Entry Fee: " + std::string(EntryFeeText)), 0);
    SavedGame saved;
    ASSERT_EQ(readSavedGame(saved), SavedGameLoad::Loaded);
    EXPECT_EQ(saved.players[0].money, player(1).money);
    EXPECT_EQ(saved.players[0].stable[0].entry, 10);
}

// The fault seen: a player at $0 was out of the game; only Restart, which resets everyone,
// brought them back. Now each broke player is asked at the day's end, alone.
struct FreshCase {
    int32_t mode;
    int32_t annMoney;
    int32_t answer;   // MODAL_YES or MODAL_NO to the question, when it is asked
    bool asked;       // Ann is asked (less than the smallest bet)
    int32_t annAfter; // Ann's bankroll on the next day
};
class FreshBankroll : public EndOfDay, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshBankroll, ABrokePlayerMayStartAgainAloneAndIsMarked) {
    const FreshCase& c = GetParam();
    startGame(2);
    gameMode = c.mode;
    player(1).money = c.annMoney;
    player(2).money = 777;
    yesNo = c.answer;
    lastRaceRun(4);
    dialogAnswers.push_back(press(IDC_SAVE_CONTINUE));
    ASSERT_EQ(framesUntilDialog(), 11);
    ASSERT_EQ(gameState, STATE_BETTING);
    const long asked = std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
        return m.rfind("Fresh Bankroll: Ann has", 0) == 0;
    });
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(player(1).money, c.annAfter);
    EXPECT_EQ(player(2).money, 777) << "another player's bankroll moved";
    const bool fresh = c.asked && c.answer == MODAL_YES;
    EXPECT_EQ(player(1).freshBankrolls, fresh ? 1 : 0);

    // The statement shows it, and the day counts from it: no profit, and the season is down by
    // the first bankroll.
    const PlayerLedger& ledger = ledgers[0];
    const bool line =
        ledger.count > 0 && ledger.lines[ledger.count - 1].kind == LedgerKind::FreshBankroll;
    EXPECT_EQ(line, fresh);
    EXPECT_EQ(dayProfit(1), 0);
    EXPECT_EQ(seasonProfit(1),
              static_cast<int64_t>(c.annAfter) - startingMoney() * (fresh ? 2 : 1));

    // Kept by the saved game, and marked on the scores of the days after.
    SavedGame saved;
    ASSERT_EQ(readSavedGame(saved), SavedGameLoad::Loaded);
    EXPECT_EQ(saved.players[0].freshBankrolls, player(1).freshBankrolls);
    player(1).money = 99999;
    insertHighScore(1);
    // A Classic game's record carries that mark too.
    EXPECT_STREQ(settings.highScores[0].name, fresh ? "Ann (fresh) (Classic)" : "Ann (Classic)");
}

INSTANTIATE_TEST_SUITE_P(EndOfDay, FreshBankroll,
                         ::testing::Values(FreshCase{MODE_RACE_DAY, 0, MODAL_YES, true, 1000},
                                           FreshCase{MODE_RACE_DAY, 1, MODAL_YES, true, 1001},
                                           FreshCase{MODE_RACE_DAY, 1, MODAL_NO, true, 1},
                                           FreshCase{MODE_RACE_DAY, 2, MODAL_YES, false, 2},
                                           FreshCase{MODE_OWNER, 0, MODAL_YES, true, 35000}));

// The mark never makes a record name longer than its field, nor cuts a letter in two.
TEST(RecordName, TheMarkFitsTheFieldAndCutsAtALetter) {
    const struct {
        const char* name;
        int32_t fresh;
        const char* recorded;
    } cases[] = {
        {"Ann", 0, "Ann"},
        {"Ann", 2, "Ann (fresh)"},
        {"Bartholomew Fitzwilliam III", 0, "Bartholomew Fitzwilliam III"},
        {"Bartholomew Fitzwilliam III", 1, "Bartholomew Fitzwil (fresh)"},
        // The 19th byte is the second of the last "\xC3\xAB": the whole letter goes.
        {"xZo\xC3\xAB Zo\xC3\xAB Zo\xC3\xAB Zo\xC3\xAB Zo", 1,
         "xZo\xC3\xAB Zo\xC3\xAB Zo\xC3\xAB Zo (fresh)"},
    };
    for (const auto& c : cases) {
        Player p{};
        std::strncpy(p.name, c.name, sizeof p.name - 1);
        p.freshBankrolls = c.fresh;
        const std::string recorded = recordName(p);
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_LE(recorded.size(), sizeof p.name - 1);
    }
}

TEST_F(EndOfDay, TodaysChampionIsJudgedBeforeTheLastPayoutAndRecordedAfterIt) {
    startGame(2);
    player(1).money = 1200;
    player(2).money = 1000;
    lastRaceRun(4);
    bet(2, 4, IDC_BET_WIN, "100"); // Bob's winner makes him the richer
    dialogAnswers.push_back(press(IDC_SAVE_CONTINUE));
    DrawnText drawn;
    const uint32_t before = clockMillis();
    ASSERT_EQ(framesUntilDialog(), 11);
    EXPECT_EQ(drawn.at(535, 63), "Ann");
    EXPECT_GE(clockMillis() - before, TodaysChampionMillis);
    EXPECT_GT(player(2).money, 1200);
    EXPECT_EQ(settings.highScores[0].name, std::string("Bob (Classic)"));
    EXPECT_EQ(settings.highScores[0].money, player(2).money);
    EXPECT_EQ(settings.highScores[1].name, std::string("Ann (Classic)"));
}

// The champion's plate is the one pause between the End of Day dialog and the next day's
// first card: that card is drawn (and its book started) before the plate stands. Every way of
// asking after the book would start it, so the draw is what is looked at.
TEST_F(EndOfDay, TheNextDaysFirstBookIsMadeWhileTheChampionStands) {
    for (const int control : {IDC_SAVE_CONTINUE, IDC_RESTART}) {
        SCOPED_TRACE(control);
        startGame(2);
        player(1).money = 1200;
        player(2).money = 1000;
        lastRaceRun();
        const int day = settings.day;
        bool plateShown = false;
        bool cardDrawn = false;
        setTextObserver([&](const char* text, int x, int y, uint32_t) {
            if (x == 535 && y == 63 && std::strcmp(text, "Ann") == 0) {
                plateShown = true;
                cardDrawn = settings.day == day + 1 && settings.cardRace == 1;
            }
        });
        dialogAnswers.push_back(press(control));
        ASSERT_EQ(framesUntilDialog(), 11);
        setTextObserver(nullptr);
        EXPECT_TRUE(plateShown);
        EXPECT_TRUE(cardDrawn);
        resetBook();
    }
}

struct ChampionCase {
    std::vector<int32_t> money;
    std::string champion; // "" for none
};

class TodaysChampion : public EndOfDay, public ::testing::WithParamInterface<ChampionCase> {};

TEST_P(TodaysChampion, IsThePlayerAheadOfEveryOther) {
    const ChampionCase& c = GetParam();
    startGame(static_cast<int>(c.money.size()));
    for (size_t i = 0; i < c.money.size(); ++i) {
        player(static_cast<int>(i) + 1).money = c.money[i];
    }
    DrawnText drawn;
    const uint32_t before = clockMillis();
    showTodaysChampion();
    EXPECT_EQ(drawn.at(535, 63), c.champion);
    // The pause only follows a champion.
    EXPECT_EQ(clockMillis() - before >= TodaysChampionMillis, !c.champion.empty());
}

INSTANTIATE_TEST_SUITE_P(EndOfDay, TodaysChampion,
                         ::testing::Values(ChampionCase{{1300}, ""},
                                           ChampionCase{{1200, 900}, "Ann"},
                                           ChampionCase{{900, 900}, ""},
                                           ChampionCase{{900, 1200, 1200}, ""},
                                           ChampionCase{{100, 200, 300, 50}, "Cy"}));

TEST_F(EndOfDay, IsNotAskedInSimModeAndTheDayPassesWithoutARecord) {
    simMode = 1;
    player(1).money = 5000;
    lastRaceRun();
    settings.postMinutes = 1;
    EXPECT_EQ(framesUntilDialog(3000), -1);
    EXPECT_EQ(settings.raceNumber, 1);
    EXPECT_EQ(settings.highScores[0].money, 0);
    // The calendar is saved as with every race: the next day, its first race, no record.
    SettingsBlock stored{};
    std::ifstream in(folder / "settings.stn", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_EQ(decodeSettings(bytes.str(), stored), sizeof stored);
    EXPECT_EQ(std::tie(stored.day, stored.raceNumber, stored.highScores[0].money),
              std::tie(settings.day, settings.raceNumber, settings.highScores[0].money));
}

TEST_F(EndOfDay, EscapeClosesTheDialogOnlyAndItReturnsTenFramesLater) {
    lastRaceRun();
    dialogAnswers.push_back(press(IDC_CANCEL));
    EXPECT_EQ(framesUntilDialog(), 11);
    EXPECT_EQ(gameState, STATE_RESULTS);
    // The results stay up with the delay at -1, and the second dialog again takes eleven frames,
    // so cancelling starts the wait anew.
    EXPECT_EQ(endOfDayDelay, -1);
    EXPECT_FALSE(fs::exists(folder / "settings.stn"));
    dialogAnswers.push_back(press(IDC_SAVE_CONTINUE));
    EXPECT_EQ(framesUntilDialog(), 11);
    EXPECT_EQ(gameState, STATE_BETTING);
}

// Sim mode skips the question at the end of an ordinary day, as the test above shows, but not
// after the fourth race of this stakes round.
TEST_F(EndOfDay, TheLastRaceOfAStakesRoundAsksWhateverSimModeSays) {
    simMode = 1;
    settings.stakesRound = 2;
    settings.stakesRace = 4;
    settings.raceNumber = 4;
    finishRaceWon(2);
    dialogAnswers.push_back(press(IDC_SAVE_CONTINUE));
    EXPECT_EQ(framesUntilDialog(), 11);
    EXPECT_EQ(gameState, STATE_BETTING);
}

// Starts each test on the results of the series' final, round 4, with runner 6 as its winner.
// Input is set up because the reset notice waits for a key or for the window to close.
class StakesFinal : public EndOfDay {
  protected:
    void SetUp() override {
        EndOfDay::SetUp();
        initInput();
        initKeyboard();
        settings.daysUntilStakes = 0;
        settings.stakesRound = 4;
        settings.stakesRace = 1;
        settings.raceNumber = 1;
        finishRaceWon(6);
        // Copied now, because leaving the results puts another field on the runners.
        winner = runners[5].name;
        poolHorse = readHorse(37);
    }
    // Returns the raw bytes, so any change to the file counts as a renewal.
    static std::string readHorse(int n) {
        std::ifstream in(horseFilePath(n), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The reset notice waits for C: a player presses it a moment after it appears.
    void pressCSoon() { scheduleInput(pumpCount() + 3, {InputEvent::KeyDown, KEY_C}); }
    void expectSeriesFinished() {
        EXPECT_EQ(settings.daysUntilStakes, 10);
        EXPECT_EQ(settings.stakesRound, 0);
        EXPECT_EQ(settings.stakesRace, 1);
        EXPECT_EQ(settings.raceNumber, 1);
        EXPECT_NE(readHorse(37), poolHorse); // the pool was renewed
        // The next race has a card of its own, not the final's field.
        EXPECT_EQ(settings.cardRace, 1);
        for (const Runner& r : runners) {
            EXPECT_EQ(r.filled, 1);
            EXPECT_EQ(r.place, 0);
        }
        EXPECT_EQ(gameState, STATE_BETTING);
    }
    std::string winner;
    std::string poolHorse;
};

TEST_F(StakesFinal, TheChampionIsShownAndOkRenewsThePool) {
    DrawnText drawn;
    dialogAnswers.push_back(press(IDC_GAME_END_OK));
    // Scheduled before leaveResults, which does not return until the notice has had its key.
    pressCSoon();
    leaveResults();
    EXPECT_EQ(drawn.at(150, 265), winner);
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const ModalRequest& r) { return r.name == "GAME_END_OK"; }),
              shown.end());
    expectSeriesFinished();
    EXPECT_TRUE(messages.size() == 1) << messages.back(); // the dialog only: both pictures load
}

TEST_F(StakesFinal, ClosingTheDialogWithoutOkDoesWhatOkDoes) {
    // An answer without actions stands for a dialog that was closed with no button pressed.
    dialogAnswers.push_back(ModalAnswer{}); // closed with nothing pressed
    pressCSoon();
    leaveResults();
    expectSeriesFinished();
}

TEST_F(StakesFinal, ClosingTheWindowOnTheNoticeEndsItsWaitAndTheSeriesIsStillOver) {
    dialogAnswers.push_back(press(IDC_GAME_END_OK));
    // The close event takes the place of the C key: it ends the wait, but the series must still be
    // wound up in full.
    scheduleInput(pumpCount() + 3, {InputEvent::Close});
    leaveResults();
    EXPECT_TRUE(closeRequested());
    expectSeriesFinished();
}

TEST_F(StakesFinal, MissingPicturesAreReportedAndTheSeriesStillEnds) {
    fs::path assets = folder / "assets";
    // The images folder is a real directory filled link by link, so that two pictures can be left
    // out. Linking it whole would bring them back.
    fs::create_directories(assets / "images");
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR))) {
        if (entry.path().filename() != "images") {
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(STRIDEMARK_ASSET_DIR) / "images")) {
        const std::string name = entry.path().filename().string();
        if (name != "champion_screen.bmp" && name != "resetgamenotice.bmp") {
            fs::create_symlink(entry.path(), assets / "images" / name);
        }
    }
    setAssetRoot(assets.string());
    DrawnText drawn;
    dialogAnswers.push_back(press(IDC_GAME_END_OK));
    pressCSoon();
    leaveResults();
    const std::vector<std::string> expected = {
        "Error: Error loading champion_screen.bmp",
        "GAME_END_OK: ", "Error: Error loading resetgamenotice.bmp"};
    // The whole list is compared, which fixes the order too: the champion picture's error, the
    // dialog, then the notice's error.
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(drawn.at(150, 265), winner); // the name is still drawn
    expectSeriesFinished();
}
} // namespace

namespace {
// The fault seen: an owner's horses were left out of her total on the high scores. A $100,000
// horse bought today (values of 33, worth $99,000) sells for $89,100, so it counts so.
TEST_F(EndOfDay, AnOwnersHighScoreCountsHerHorsesAtTheirSalePrice) {
    startGame(2);
    gameMode = MODE_OWNER;
    player(1).money = 200000;
    ASSERT_EQ(buyStableHorse(player(1), "Centurion", 100000), Purchase::Bought);
    player(2).money = 150000;
    insertHighScore(1);
    insertHighScore(2);
    EXPECT_EQ(scoresOf(settings.highScores),
              (std::vector<Score>{{"Ann (Classic)", 189100}, {"Bob (Classic)", 150000}, {"", 0}}));
    EXPECT_EQ(salePrice(player(1).stable[0]), 89100);
}
} // namespace
