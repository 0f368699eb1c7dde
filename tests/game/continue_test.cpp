// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game through the real game: saved after a race and when the game quits (the
// window's close and the exit button), continued from the title at the next start with the same
// players, money and stables; a damaged game.sav told, kept aside and not offered; a save that
// fails told and the old files kept.
#include "betting/exotic_tickets.h"
#include "book/book.h"
#include "data/atomic_file.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/odds_table.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "data/stable_horse.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/continue_game.h"
#include "shell/reset.h"
#include "support/drawn_text.h"
#include "support/game_fixture.h"
#include "support/headless_player.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the title's "Continue" and the results' OK are pressed.
constexpr int ContinueX = 47, ContinueY = 260;
constexpr int ResultsOkX = 411, ResultsOkY = 539;

class ContinueGame : public GameFixture {
  protected:
    // A start of the game, as the entry makes it, in this test's game folder.
    HeadlessPlayer& start() {
        if (game) {
            game.reset();
            resetGameModules(); // a new run of the program
        }
        game = std::make_unique<HeadlessPlayer>();
        EXPECT_TRUE(game->boot());
        return *game;
    }

    // One race of the current card, skipped, and its results left with OK.
    void raceAndLeave() {
        HeadlessPlayer& p = *game;
        simMode = 1; // a short post time
        p.goToTrack();
        ASSERT_TRUE(p.runUntil([] { return raceRunning != 0; }, 2000));
        p.tapKey(KEY_K);
        ASSERT_EQ(gameState, STATE_RESULTS);
        p.frames(3);
        p.click(ResultsOkX, ResultsOkY);
        ASSERT_EQ(gameState, STATE_BETTING);
    }

    // An owner buys a horse from the stable screen at `price` and names it.
    void buyHorse(int number, int price, const std::string& name) {
        HeadlessPlayer& p = *game;
        p.click(628, 553); // "Stable"
        ASSERT_EQ(gameState, STATE_OWNER);
        p.click(playerIconX(number), PlayerIconY);
        ModalAnswer priced;
        priced.actions = {{ModalAction::SetText, IDC_PRICE, std::to_string(price)},
                          {ModalAction::Press, IDC_SET_PRICE, ""}};
        ModalAnswer named;
        named.actions = {{ModalAction::SetText, IDC_HORSE_NAME, name},
                         {ModalAction::Press, IDC_BUY, ""}};
        p.answer("BUYPRICE_DIALOG", priced);
        p.click(232, 529); // "Set Price"
        p.answer("HORSE_CREATE_DIALOG", named);
        p.click(232, 559); // "Buy"
    }
    void backToBetting() {
        game->click(561, 539); // the owner screen's OK
        game->click(171, 554); // and the menu's
        ASSERT_EQ(gameState, STATE_BETTING);
    }

    fs::path savePath() const { return folder / "game.sav"; }

    // A new race-day game of one, Ann, once the books of its card and of the card drawn ahead
    // are made.
    void startWithBooks(const ExoticBook*& book, const ExoticBook*& ahead) {
        ASSERT_TRUE(start().startNewGame(MODE_RACE_DAY, {"Ann"}));
        book = waitForExoticBook();
        ahead = waitForAheadExoticBook();
        ASSERT_NE(book, nullptr);
        ASSERT_NE(ahead, nullptr);
    }

    std::unique_ptr<HeadlessPlayer> game;
};

void expectSamePlayer(const Player& got, const Player& want) {
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.money, want.money) << want.name;
    EXPECT_EQ(got.ridesOwnHorses, want.ridesOwnHorses) << want.name;
    ASSERT_EQ(got.stableCount, want.stableCount) << want.name;
    for (int i = 0; i < want.stableCount; ++i) {
        const StableHorse& g = got.stable[i];
        const StableHorse& w = want.stable[i];
        EXPECT_STREQ(g.name, w.name);
        EXPECT_EQ(std::tie(g.price, g.speed, g.acceleration, g.specialty, g.wins, g.places, g.shows,
                           g.races, g.schedDay, g.schedMonth, g.schedYear, g.schedRace),
                  std::tie(w.price, w.speed, w.acceleration, w.specialty, w.wins, w.places, w.shows,
                           w.races, w.schedDay, w.schedMonth, w.schedYear, w.schedRace))
            << w.name;
        EXPECT_EQ(g.endurance, w.endurance) << w.name;
    }
}

// An owner game of two with a horse each, one scheduled, a race run and settled, then a bet
// placed and a horse entered on the card, then the window closed: at the next start the title
// offers "Continue", which brings back the same players, money and stables on the betting screen
// of the same card, the ticket and the entry standing as they were (nothing given back, nothing
// taken twice). settings.stn is saved with the race, and not again by the quit.
TEST_F(ContinueGame, AGameSavedAndContinuedHasTheSamePlayersMoneyAndStables) {
    HeadlessPlayer& first = start();
    EXPECT_FALSE(continueOffered());
    ASSERT_TRUE(first.startNewGame(MODE_OWNER, {"Ann", "Bob"}));
    buyHorse(1, 20000, "Copper Lantern");
    buyHorse(2, 15000, "Velvet Thimble");
    // Ann's horse, selected and scheduled for race 3 of tomorrow, trained for speed.
    first.click(playerIconX(1), PlayerIconY);
    first.click(200, 245);
    const uint32_t schedule[] = {IDM_RACE[3], IDM_DAY[settings.day + 1], IDM_MONTH[settings.month],
                                 IDM_SPEED};
    for (uint32_t command : schedule) {
        first.answerChoice("SET_DATE_MENU", command);
        first.rightClick(200, 245);
    }
    backToBetting();
    ASSERT_EQ(player(1).stableCount, 1);
    ASSERT_EQ(player(2).stableCount, 1);
    ASSERT_EQ(player(1).stable[0].schedRace, 3);

    first.placeBet(1, 4, IDC_BET_WIN, "100");
    raceAndLeave();
    ASSERT_TRUE(fs::exists(savePath())); // saved with the race settled
    const std::string settingsBefore = bytesOf(folder / "settings.stn");
    // Bob's horse on this race's card, its entry fee paid (as a schedule made yesterday would
    // have it), and a bet of his on the race.
    StableHorse& bobs = player(2).stable[0];
    bobs.schedDay = settings.day;
    bobs.schedMonth = settings.month;
    bobs.schedYear = settings.year;
    bobs.schedRace = settings.raceNumber;
    const int32_t beforeFee = player(2).money;
    settings.cardRace = 0;
    first.frames(2);
    ASSERT_GE(bobs.entry, 1);
    ASSERT_EQ(player(2).money, beforeFee - entryFee(bobs));
    first.placeBet(2, 7, IDC_BET_SHOW, "250");
    // And an exotic ticket of Ann's: the quinella of the book's two likeliest winners.
    const ExoticBook* book = waitForExoticBook();
    ASSERT_NE(book, nullptr);
    int a = 0;
    for (int i = 1; i < RUNNER_COUNT; ++i) {
        a = book->wins[i] > book->wins[a] ? i : a;
    }
    int b = a == 0 ? 1 : 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        b = i != a && book->wins[i] > book->wins[b] ? i : b;
    }
    const ExoticSlip quinella{ExoticType::Quinella, {a + 1, b + 1, 0, 0}, 2, false};
    ASSERT_EQ(placeExoticFor(1, *book, quinella, 40), ExoticOutcome::Accepted);
    Player want[2];
    std::memcpy(want, players, sizeof want);
    ASSERT_EQ(player(2).tickets.tickets[0].amount, 250);
    const int32_t turn = currentPlayer;
    first.closeWindow();
    ASSERT_TRUE(first.quit());
    EXPECT_EQ(bytesOf(folder / "settings.stn"), settingsBefore);

    HeadlessPlayer& second = start();
    EXPECT_TRUE(continueOffered());
    second.click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(gameMode, MODE_OWNER);
    EXPECT_EQ(settings.playerCount, 2);
    EXPECT_EQ(currentPlayer, turn);
    second.frames(2);
    // The card is the one the game was closed on: Bob's ticket and his horse's entry (its fee
    // paid once) stand as they were.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("player " + std::to_string(n));
        expectSamePlayer(player(n), want[n - 1]);
        EXPECT_EQ(player(n).tickets.count, n - 1);
        EXPECT_EQ(player(n).stable[0].entry, want[n - 1].stable[0].entry);
        // Ann's quinella stands with the card, as placed.
        EXPECT_EQ(player(n).exotics.count, n == 1 ? 1 : 0);
    }
    EXPECT_NE(runners[0].fileNumber, 0);
    EXPECT_EQ(settings.cardRace, settings.raceNumber);
    EXPECT_NE(playerIcon[2].frameSurfaces[0], nullptr); // the icons a game of two needs
    EXPECT_FALSE(continueOffered());
    EXPECT_TRUE(second.messages.empty()) << second.messages.front();
}

// A daily double placed, the window closed and the game continued: the card drawn ahead comes
// back with it and is race 2's card, so the double is settled on the field it was priced on;
// closed again before race 2, the double carried to it stands there too.
TEST_F(ContinueGame, ADailyDoubleAndTheCardDrawnAheadComeBack) {
    const ExoticBook* book = nullptr;
    const ExoticBook* ahead = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithBooks(book, ahead));
    HeadlessPlayer& first = *game;
    const auto likeliest = [](const ExoticBook& b) {
        return static_cast<int>(std::max_element(b.wins, b.wins + RUNNER_COUNT) - b.wins) + 1;
    };
    const ExoticSlip daily{
        ExoticType::DailyDouble, {likeliest(*book), likeliest(*ahead), 0, 0}, 2, false};
    ASSERT_EQ(placeExoticFor(1, *book, daily, 10, ahead), ExoticOutcome::Accepted);
    const CardAhead drawn = cardAhead;
    first.closeWindow();
    ASSERT_TRUE(first.quit());

    HeadlessPlayer& second = start();
    second.click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    ASSERT_EQ(player(1).exotics.count, 1);
    ASSERT_TRUE(cardAhead.present);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_STREQ(cardAhead.runners[i].name, drawn.runners[i].name);
        EXPECT_EQ(cardAhead.runners[i].fileNumber, drawn.runners[i].fileNumber);
    }
    simMode = 1;
    second.goToTrack();
    ASSERT_TRUE(second.runUntil([] { return raceRunning != 0; }, 2000));
    second.tapKey(KEY_K);
    ASSERT_EQ(gameState, STATE_RESULTS);
    second.frames(3);
    const FinishingOrder won = *exoticFinish();
    second.click(ResultsOkX, ResultsOkY);
    ASSERT_EQ(settings.raceNumber, 2);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_EQ(runners[i].fileNumber, drawn.runners[i].fileNumber) << "slot " << i;
    }
    const int32_t place = won.place[daily.picks[0] - 1];
    const bool firstLegWon =
        place >= 1 && place <= std::count(won.place, won.place + RUNNER_COUNT, place);
    ASSERT_EQ(player(1).doubles.count, firstLegWon ? 1 : 0);
    std::printf("[ double   ] first leg %s\n", firstLegWon ? "won" : "lost");
    second.closeWindow();
    ASSERT_TRUE(second.quit());

    HeadlessPlayer& third = start();
    third.click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(player(1).doubles.count, firstLegWon ? 1 : 0);
    EXPECT_EQ(exoticTicketsLine(player(1)).find("2nd leg") != std::string::npos, firstLegWon);
    EXPECT_TRUE(third.messages.empty()) << third.messages.front();
}

// A saved game without its card drawn ahead (cut off by hand, or by an older writer): the
// daily double on the card was priced with a next race that is gone, so it is given back, and
// the log says so with its amount; the card's other exotic ticket stands.
TEST_F(ContinueGame, ADailyDoubleWithoutTheCardAheadIsGivenBackAndLogged) {
    const ExoticBook* book = nullptr;
    const ExoticBook* ahead = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithBooks(book, ahead));
    HeadlessPlayer& first = *game;
    const int32_t before = player(1).money;
    // The likeliest horses, so every order of the two tickets is offered.
    int order[RUNNER_COUNT];
    std::iota(order, order + RUNNER_COUNT, 0);
    std::sort(order, order + RUNNER_COUNT,
              [&](int a, int b) { return book->wins[a] > book->wins[b]; });
    const int nextBest =
        static_cast<int>(std::max_element(ahead->wins, ahead->wins + RUNNER_COUNT) - ahead->wins);
    const ExoticSlip daily{ExoticType::DailyDouble, {order[0] + 1, nextBest + 1, 0, 0}, 2, false};
    const ExoticSlip exacta{ExoticType::Exacta, {order[0] + 1, order[1] + 1, 0, 0}, 2, false};
    ASSERT_EQ(placeExoticFor(1, *book, daily, 10, ahead), ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(1, *book, exacta, 6, ahead), ExoticOutcome::Accepted);
    ASSERT_EQ(player(1).money, before - 16);
    first.closeWindow();
    ASSERT_TRUE(first.quit());

    std::string saved = bytesOf(savePath());
    const std::size_t cut = saved.find("\nahead 1\n");
    ASSERT_NE(cut, std::string::npos);
    saved = saved.substr(0, cut + 1) + "end\n";
    std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << saved;

    HeadlessPlayer& second = start();
    second.click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(player(1).money, before - 6);
    ASSERT_EQ(player(1).exotics.count, 1);
    EXPECT_EQ(player(1).exotics.tickets[0].type, static_cast<int32_t>(ExoticType::Exacta));
    const std::string log = bytesOf(folder / "buglog.txt");
    EXPECT_NE(log.find("Continue: Ann's $10 Daily double ticket given back"), std::string::npos)
        << log;
    EXPECT_TRUE(second.messages.empty()) << second.messages.front();
}

// Both ways out keep the game; quitting before any game is under way leaves nothing to continue.
TEST_F(ContinueGame, TheExitButtonSavesTheGameAndATitleQuitSavesNothing) {
    start().closeWindow();
    EXPECT_FALSE(fs::exists(savePath()));

    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Cleo"}));
    p.click(36, 361); // "Save game and exit Stridemark"
    ASSERT_TRUE(p.quit());
    SavedGame saved;
    std::string problem;
    ASSERT_TRUE(parseSavedGame(bytesOf(savePath()), saved, problem)) << problem;
    EXPECT_STREQ(saved.players[0].name, "Cleo");
    EXPECT_EQ(saved.players[0].money, 1000);
    EXPECT_EQ(saved.gameMode, MODE_RACE_DAY);
}

// The player hears why, the file is kept as game.sav.bad, and the title has nothing to continue:
// the place where "Continue" would be does nothing.
TEST_F(ContinueGame, ADamagedSavedGameIsToldKeptAsideAndNotOffered) {
    std::ofstream(savePath(), std::ios::binary) << "stridemark saved game 1\ngameMode 2001\n";
    HeadlessPlayer& p = start();
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].rfind(
                  "Saved game error: The saved game " + savePath().string() + " is damaged", 0),
              0u)
        << p.messages[0];
    EXPECT_TRUE(fs::exists(folder / "game.sav.bad"));
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_FALSE(continueOffered());
    p.click(ContinueX, ContinueY);
    EXPECT_EQ(gameState, STATE_TITLE);
}

// A full disk as the game is saved after a race: the settings save's message, and game.sav and
// settings.stn as they were.
TEST_F(ContinueGame, ASaveThatFailsAfterARaceIsToldAndKeepsTheOldFiles) {
    HeadlessPlayer& p = start();
    ASSERT_TRUE(p.startNewGame(MODE_RACE_DAY, {"Dot"}));
    p.placeBet(1, 2, IDC_BET_PLACE, "40");
    raceAndLeave();
    const std::string saved = bytesOf(savePath());
    const std::string stored = bytesOf(folder / "settings.stn");
    ASSERT_FALSE(saved.empty());
    setAtomicWriteHook([](const std::string& temp) {
        errno = ENOSPC;
        return temp.find("game.sav") == temp.npos;
    });
    p.messages.clear();
    p.placeBet(1, 5, IDC_BET_WIN, "60"); // the ticket's save is the first to fail
    raceAndLeave();
    EXPECT_EQ(std::count_if(p.messages.begin(), p.messages.end(),
                            [](const std::string& m) {
                                return m.rfind("error: Unable to save game settings. The disk of ",
                                               0) == 0 &&
                                       m.find("free (No space left on device)") != m.npos;
                            }),
              1);
    EXPECT_EQ(bytesOf(savePath()), saved);
    EXPECT_EQ(bytesOf(folder / "settings.stn"), stored);

    // The next race's save fails too: no box this time, the mark on the screen instead.
    p.messages.clear();
    p.placeBet(1, 3, IDC_BET_WIN, "10");
    raceAndLeave();
    EXPECT_EQ(std::count_if(p.messages.begin(), p.messages.end(),
                            [](const std::string& m) { return m.rfind("error: ", 0) == 0; }),
              0);
    {
        DrawnText drawn;
        p.frames(2);
        EXPECT_TRUE(drawn.has("Not saved"));
        p.shot("not_saved");
    }
    setAtomicWriteHook(nullptr);
    raceAndLeave();
    DrawnText drawn;
    p.frames(2);
    EXPECT_FALSE(drawn.has("Not saved"));
}
// The game killed (no save at the quit) with two tickets on a race whose gate had opened, as
// the soak kills it: Continue runs that race to its end from its seed, to the same finish as
// the race watched with the view following another horse (after a race before it and a long post
// parade, whose fidgets and leftovers once made another race of the same seed), and settles both
// tickets from the bankroll they left; no stake comes back by itself. The horses' records count the
// race once.
TEST_F(ContinueGame, ARaceLeftRunningIsRunToItsEndAndItsTicketsSettledWithNoRefund) {
    HeadlessPlayer& first = start();
    ASSERT_TRUE(first.startNewGame(MODE_RACE_DAY, {"Ann"}));
    raceAndLeave();
    const int32_t before = player(1).money;
    simMode = 0;
    first.placeBet(1, 4, IDC_BET_WIN, "300");
    first.placeBet(1, 1, IDC_BET_SHOW, "2");
    ASSERT_EQ(player(1).tickets.count, 2);
    first.goToTrack();
    settings.postMinutes = 0;
    settings.postSeconds = 20.0f;
    ASSERT_TRUE(first.runUntil([] { return raceRunning != 0; }, 3000));
    first.frames(30); // a little of the race watched, the view sent back down the field
    const std::string atTheGate = bytesOf(savePath());
    for (int press = 0; press < 6; ++press) {
        first.tapKey(KEY_LEFT);
        first.frames(40);
    }
    ASSERT_TRUE(raceRunning);
    ASSERT_EQ(liveRace.cameraTarget, 7);
    const int firstFile = runners[0].fileNumber;
    const int racesBefore = runners[0].races;
    // The race as it would have been watched to its end.
    first.tapKey(KEY_K);
    ASSERT_EQ(gameState, STATE_RESULTS);
    int32_t watched[RUNNER_COUNT];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        watched[i] = runners[i].place;
    }
    // Killed: the files as they were while the race ran.
    std::ofstream(savePath(), std::ios::binary) << atTheGate;

    HeadlessPlayer& second = start();
    ASSERT_TRUE(continueOffered());
    second.click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_RESULTS);
    EXPECT_EQ(player(1).money, before - 302); // no stake back
    EXPECT_EQ(runners[0].fileNumber, firstFile);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_EQ(runners[i].place, watched[i]) << "runner " << i + 1;
    }
    second.frames(2);
    const int32_t won4 = runners[3].place == 1 ? (oddsToOne(3) + 1) * 300 + 300 : 0;
    const int32_t won1 =
        runners[0].place <= 3 ? static_cast<int32_t>((oddsToOne(0) + 1) * 2 * 0.66) + 2 : 0;
    second.click(ResultsOkX, ResultsOkY);
    ASSERT_EQ(gameState, STATE_BETTING);
    EXPECT_EQ(player(1).money, before - 302 + won4 + won1);
    EXPECT_EQ(player(1).tickets.count, 0);
    EXPECT_EQ(settings.raceNumber, 3);
    HorseFile horse;
    ASSERT_TRUE(readHorseFile(firstFile, horse));
    EXPECT_EQ(horse.races, racesBefore + 1);
}

// Killed on the betting screen: the tickets stand on the same card, as placed.
TEST_F(ContinueGame, TicketsOnARaceNotStartedAreKeptAsPlaced) {
    HeadlessPlayer& first = start();
    ASSERT_TRUE(first.startNewGame(MODE_RACE_DAY, {"Ann"}));
    first.placeBet(1, 10, IDC_BET_WIN, "2");
    first.placeBet(1, 1, IDC_BET_SHOW, "300");
    const RaceTickets tickets = player(1).tickets;
    std::string names[RUNNER_COUNT];
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        names[i] = runners[i].name;
    }

    start().click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    game->frames(2);
    EXPECT_EQ(player(1).money, 1000 - 302);
    ASSERT_EQ(player(1).tickets.count, 2);
    EXPECT_EQ(std::memcmp(&player(1).tickets, &tickets, sizeof tickets), 0);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        EXPECT_EQ(runners[i].name, names[i]) << "runner " << i + 1;
    }
}
} // namespace

namespace {
// The statement once began again at $0 after a Continue: the day's journal goes with the game.
TEST_F(ContinueGame, TheDaysStatementComesBackWithTheGame) {
    HeadlessPlayer& first = start();
    ASSERT_TRUE(first.startNewGame(MODE_RACE_DAY, {"Ann"}));
    first.placeBet(1, 3, IDC_BET_WIN, "20");
    raceAndLeave();
    first.placeBet(1, 5, IDC_BET_PLACE, "40");
    const PlayerLedger before = ledgers[0];
    ASSERT_GE(before.count, 2);
    ASSERT_EQ(before.dayTotal, player(1).money - before.dayStartMoney);

    start().click(ContinueX, ContinueY);
    ASSERT_EQ(gameState, STATE_BETTING);
    game->frames(2);
    const PlayerLedger& after = ledgers[0];
    EXPECT_EQ(after.dayStartMoney, before.dayStartMoney);
    ASSERT_EQ(after.count, before.count);
    for (int k = 0; k < before.count; ++k) {
        EXPECT_EQ(std::memcmp(&after.lines[k], &before.lines[k], sizeof(LedgerLine)), 0)
            << "line " << k;
    }
    EXPECT_EQ(after.dayTotal, player(1).money - after.dayStartMoney);
}
} // namespace
