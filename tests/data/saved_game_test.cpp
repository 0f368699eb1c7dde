// SPDX-License-Identifier: GPL-3.0-or-later
// game.sav: a saved game read back to the same players, and every damaged, truncated, empty
// or foreign file answered with one message, kept aside and a fresh game.
#include "data/data_fixture.h"

#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"

#include <cstring>
#include <tuple>

namespace {
class SavedGameFile : public DataFixture {
  protected:
    std::filesystem::path path() const { return folder / "game.sav"; }
    std::filesystem::path aside() const { return folder / "game.sav.bad"; }

    // An owner game of three players in the middle of a day, every field of a stable horse
    // set to something of its own.
    static void playSomeGame() {
        gameMode = MODE_OWNER;
        settings.playerCount = 3;
        currentPlayer = 2;
        const char* names[3] = {"Ann", " Bo\\b ", "Zo\xC3\xAB"}; // edge spaces, backslash, UTF-8
        for (int n = 1; n <= 3; ++n) {
            Player& p = player(n);
            std::strcpy(p.name, names[n - 1]);
            p.money = 35000 * n + 17;
            p.ridesOwnHorses = n == 2;
            p.tickets = RaceTickets{};
            p.tickets.race = {4, 9, 12, 2003};
            p.tickets.count = n == 3 ? TICKETS_PER_RACE : n - 1;
            for (int i = 0; i < p.tickets.count; ++i) {
                p.tickets.tickets[i] = {1 + i % 10, BET_WIN - i % 3, 2 + 50 * i, 1 + i, 1 + n};
            }
            // Player 2 holds a trifecta box, a quinella, a daily double and a key on the race.
            if (n == 2) {
                p.exotics = ExoticTickets{9, 12, 2003, 4, 2, {}};
                p.exotics.tickets[0] = ExoticTicket{3, {7, 2, 9, 0}, 1, 5, 6, 30, {}};
                for (int o = 0; o < 6; ++o) {
                    p.exotics.tickets[0].price[o] = 1250 + 999 * o;
                }
                p.exotics.tickets[1] = ExoticTicket{2, {3, 8, 0, 0}, 0, 20, 1, 20, {410}};
                p.exotics.tickets[2] = ExoticTicket{5, {6, 2, 0, 0}, 0, 4, 1, 4, {12075}};
                // A superfecta keyed third with 1, 4, 8 and 10: 4 x 3 x 2 orders.
                ExoticTicket& key = p.exotics.tickets[3];
                key = ExoticTicket{4, {6, 0, 0, 0}, 0, 3, 24, 72, {}};
                key.keyPlace = 3;
                key.keyWith = 1 << 0 | 1 << 3 | 1 << 7 | 1 << 9;
                for (int o = 0; o < 24; ++o) {
                    key.price[o] = 40000 + 77 * o;
                }
                p.exotics.count = 4;
                // ... and a daily double whose first leg was a dead heat of two, on to race 5.
                p.doubles = ExoticTickets{9, 12, 2003, 5, 1, {}};
                p.doubles.tickets[0] = ExoticTicket{5, {4, 4, 0, 0}, 0, 10, 1, 10, {1530}, 2};
            }
            p.stableCount = n == 3 ? STABLE_SIZE : n - 1;
            for (int i = 0; i < STABLE_SIZE; ++i) {
                StableHorse& h = p.stable[i];
                h.entry = -1;
                h.schedYear = 2002;
                if (i >= p.stableCount) {
                    continue;
                }
                std::snprintf(h.name, sizeof h.name, "Stable %i-%i", n, i);
                h.price = 15000 + 1000 * i;
                h.speed = 5 + i;
                h.acceleration = 6 + i;
                h.endurance = 5.0f + 0.1f * static_cast<float>(i) + 0.0301f;
                h.specialty = i % 3 == 0 ? 0 : i % 3 == 1 ? 2 : 4;
                h.wins = i;
                h.places = 2 * i;
                h.shows = 3 * i;
                h.races = 7 * i + 1;
                h.entry = i < 5 ? i + 1 : -1;
                h.schedDay = i + 1;
                h.schedMonth = i % 2 ? 13 : 12;
                h.schedYear = 2003;
                h.schedRace = i + 1;
                if (i % 2 == 0) { // the others were saved before purchase dates were kept
                    h.boughtDay = i + 1;
                    h.boughtMonth = 11;
                    h.boughtYear = 2002;
                }
            }
        }
    }
};

TEST_F(SavedGameFile, AGameSavedAndLoadedHasTheSamePlayersMoneyAndStables) {
    settings.day = 9;
    settings.month = 12;
    settings.year = 2003;
    saveSettings();
    const std::string settingsBefore = readBytes(folder / "settings.stn");

    playSomeGame();
    // Two past runs of a stable horse go with it; the other horses have none.
    RunLine run{};
    run.day = 3;
    run.month = 13;
    run.year = 2003;
    run.race = 2;
    run.fieldSize = 9;
    run.saddle = 10;
    run.place = 4;
    std::strcpy(run.odds, "9/2");
    run.marginTenths = 31;
    run.earlyPlace = 8;
    addRun(stableHistories[2][3], run);
    run.place = 1;
    run.deadHeat = 1;
    addRun(stableHistories[2][3], run);
    addRun(stableHistories[2][4], run); // a horse with a purchase date too
    HorseHistory historiesBefore[PLAYER_COUNT_MAX][STABLE_SIZE];
    std::memcpy(historiesBefore, stableHistories, sizeof stableHistories);
    Player before[PLAYER_COUNT_MAX];
    std::memcpy(before, players, sizeof players);
    ASSERT_TRUE(saveGame());
    EXPECT_EQ(readBytes(folder / "settings.stn"), settingsBefore);

    const std::string text = readBytes(path());
    EXPECT_EQ(text.rfind("stridemark saved game 2\ngameMode 2001\nplayerCount 3\n", 0), 0u);
    EXPECT_NE(text.find("  name \\x20Bo\\\\b\\x20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    name Stable 3-9\n"), std::string::npos);

    resetPlayers();
    settings.playerCount = 1;
    ASSERT_EQ(loadSavedGame(), SavedGameLoad::Loaded);
    EXPECT_EQ(gameMode, MODE_OWNER);
    EXPECT_EQ(settings.playerCount, 3);
    EXPECT_EQ(currentPlayer, 2);
    EXPECT_EQ(std::memcmp(players, before, sizeof players), 0);
    EXPECT_EQ(std::memcmp(stableHistories, historiesBefore, sizeof stableHistories), 0);
    EXPECT_NE(text.find("    runs 2\n    run day 3 month 13 year 2003 race 2 field 9 saddle "
                        "10 place 1 deadheat 1 odds 9/2 margin 31 early 8\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readBytes(folder / "settings.stn"), settingsBefore);
}

// A runner not filled but with odds (a file put together by hand, or damaged) reads with the odds
// as written, and writes them back so: the file survives a write and a read.
TEST_F(SavedGameFile, AnEmptyRunnersOddsSurviveAWriteAndARead) {
    playSomeGame();
    SavedGame game = currentSavedGame();
    game.card.present = 1;
    game.card.race = {1, settings.day, settings.month, settings.year};
    game.card.runners[9].filled = 0;
    game.card.odds[9] = 405;
    const std::string once = formatSavedGame(game);
    SavedGame back;
    std::string problem;
    ASSERT_TRUE(parseSavedGame(once, back, problem)) << problem;
    EXPECT_EQ(back.card.odds[9], 405);
    EXPECT_EQ(formatSavedGame(back), once);
}

TEST_F(SavedGameFile, NoFileLoadsNothingAndChangesNothing) {
    // A marker value: a missing file must not reset the players, unlike a damaged one.
    player(1).money = 123;
    EXPECT_FALSE(savedGameExists());
    EXPECT_EQ(loadSavedGame(), SavedGameLoad::None);
    EXPECT_EQ(player(1).money, 123);
    EXPECT_TRUE(messages.empty());
}

// One row of the damaged-file table. The row's name becomes part of the test name, so it must be
// unique and hold only letters, digits or underscores.
struct BadFile {
    const char* what;
    std::string bytes;
    const char* problem; // what the message must say is wrong
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of dumping
// the struct's bytes.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.what;
}

class DamagedSavedGame : public SavedGameFile, public ::testing::WithParamInterface<BadFile> {};

// A player's exotic block holding one exacta of `picks` ("pick1 ...\n    pick2 ..."), box 0,
// $2 on one order and a total of $4 unless `box` is changed: a good one and its faults.
std::string ExoticBlock(const std::string& picks, const std::string& box = "box 0") {
    return "  ticketsYear 0\n  exoticTickets 1\n  exoticDay 1\n  exoticMonth 1\n  exoticYear "
           "2002\n  exoticRace 1\n  exotic 1\n    type 1\n    pick1 " +
           picks + "\n    " + box + "\n    stake 2\n    orders 1\n    total 4\n    price1 56\n";
}

// A daily double carried to race 2, its first leg won at `level`.
std::string DoubleBlock(const std::string& level) {
    return "  ticketsYear 0\n  doubleTickets 1\n  doubleDay 1\n  doubleMonth 1\n  doubleYear "
           "2002\n  doubleRace 2\n  double 1\n    type 5\n    pick1 3\n    pick2 3\n    box "
           "0\n    stake 2\n    orders 1\n    total 2\n    price1 1999\n    firstLegLevel " +
           level + "\n";
}

// A good file with one line replaced, for the rows below.
std::string goodWith(const std::string& from, const std::string& to) {
    SavedGame game{};
    game.gameMode = MODE_RACE_DAY;
    game.playerCount = 2;
    game.currentPlayer = 1;
    std::strcpy(game.players[0].name, "Ann");
    game.players[0].money = 1000;
    game.players[0].tickets.count = 1;
    game.players[0].tickets.race = {1, 5, 3, 2002};
    game.players[0].tickets.tickets[0] = {4, BET_WIN, 10, 5, 1};
    game.players[0].stableCount = 1;
    std::strcpy(game.players[0].stable[0].name, "Copper");
    game.players[0].stable[0].endurance = 5.0f;
    std::strcpy(game.players[1].name, "Bo");
    std::string text = formatSavedGame(game);
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Cuts just before the first marker. If the marker is absent, find gives npos and the whole text
// comes back.
std::string upTo(const std::string& text, const std::string& marker) {
    return text.substr(0, text.find(marker));
}

TEST_P(DamagedSavedGame, IsToldKeptAsideAndGivesAFreshGame) {
    const BadFile& bad = GetParam();
    writeBytes(path(), bad.bytes);
    player(1).money = 999;
    gameMode = MODE_OWNER;

    EXPECT_EQ(loadSavedGame(), SavedGameLoad::Damaged);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(
                  "Saved game error: The saved game " + path().string() + " is damaged (", 0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find(bad.problem), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("It has been kept as " + aside().string()), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_EQ(readBytes(aside()), bad.bytes);
    EXPECT_EQ(player(1).money, 0);
    EXPECT_EQ(gameMode, MODE_RACE_DAY);

    // The next save of a game writes a good file beside the one kept aside.
    settings.playerCount = 1;
    std::strcpy(player(1).name, "Cy");
    EXPECT_TRUE(saveGame());
    EXPECT_EQ(readBytes(aside()), bad.bytes);
    EXPECT_EQ(loadSavedGame(), SavedGameLoad::Loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSavedGame,
    ::testing::Values(
        BadFile{"empty", "", "(the file is empty)"},
        BadFile{"foreign", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "not a Stridemark saved game"},
        BadFile{"newerVersion", goodWith("saved game 2", "saved game 3"),
                "saved by another version of Stridemark"},
        BadFile{"truncated", upTo(goodWith("", ""), "  ridesOwnHorses"),
                "the file ends after line 8, before \"ridesOwnHorses\""},
        BadFile{"noEnd", goodWith("end\n", ""), "before \"end\""},
        BadFile{"badPastRun",
                goodWith("    schedRace 0\n",
                         "    schedRace 0\n    runs 1\n    run day 40 month 1 year 2002 race 1 "
                         "field 10 saddle 1 place 1 deadheat 0 odds 2/1 margin 0 early 1\n"),
                "date or race number out of range"},
        BadFile{"moreAfterEnd", goodWith("end\n", "end\nplayer 3\n"), "more after \"end\""},
        BadFile{"negativeMoney", goodWith("money 1000", "money -5"),
                "line 7: money -5 is outside 0..2147483647"},
        BadFile{"notANumber", goodWith("money 1000", "money 1,000"),
                "money \"1,000\" is not a whole number"},
        BadFile{"stableTooLarge", goodWith("stableCount 1", "stableCount 11"),
                "stableCount 11 is outside 0..10"},
        BadFile{"playerCount", goodWith("playerCount 2", "playerCount 5"),
                "playerCount 5 is outside 1..4"},
        BadFile{"turnOfAMissingPlayer", goodWith("currentPlayer 1", "currentPlayer 3"),
                "currentPlayer 3 is outside 1..2"},
        BadFile{"gameMode", goodWith("gameMode 2000", "gameMode 7"),
                "gameMode 7 is not an allowed"},
        BadFile{"endurance", goodWith("endurance 5", "endurance nan"), "endurance \"nan\""},
        BadFile{"playersOutOfOrder", goodWith("player 2", "player 1"), "player 1 where player 2"},
        BadFile{"missingKey", goodWith("  ticketsDay 5\n", ""), "expected \"ticketsDay ...\""},
        BadFile{"ticketOffTheCard", goodWith("    horse 4\n", "    horse 11\n"),
                "horse 11 is outside 1..10"},
        BadFile{"stakeBelowTheSmallest", goodWith("amount 10", "amount 1"),
                "amount 1 is outside 2..2147483647"},
        BadFile{"tooManyTickets", goodWith("tickets 1", "tickets 13"),
                "tickets 13 is outside 0..12"},
        BadFile{"halfAPurchaseDate", goodWith("schedRace 0\n", "schedRace 0\n    boughtDay 3\n"),
                "expected \"boughtMonth ...\""},
        BadFile{"exoticPickedTwice", goodWith("  ticketsYear 0\n", ExoticBlock("2\n    pick2 2")),
                "pick2 picks horse 2 twice"},
        BadFile{"exoticTotal", goodWith("  ticketsYear 0\n", ExoticBlock("3\n    pick2 2")),
                "total 4 is not stake x orders"},
        BadFile{"exoticBoxOrders",
                goodWith("  ticketsYear 0\n", ExoticBlock("3\n    pick2 2", "box 1")),
                "orders 1 is outside 2..2"},
        BadFile{"keyAmongItsPartners",
                goodWith("  ticketsYear 0\n", ExoticBlock("3\n    keyPlace 1\n    keyWith 6")),
                "the key horse 3 is among its own partners"},
        BadFile{"keyPastTheLastPlace",
                goodWith("  ticketsYear 0\n", ExoticBlock("3\n    keyPlace 3\n    keyWith 2")),
                "keyPlace 3 is outside 1..2"},
        BadFile{"keyOrders",
                goodWith("  ticketsYear 0\n", ExoticBlock("3\n    keyPlace 2\n    keyWith 3")),
                "orders 1 is outside 2..2"},
        BadFile{"doubleWithoutItsFirstLeg", goodWith("  ticketsYear 0\n", DoubleBlock("0")),
                "firstLegLevel 0 is outside 1..10"},
        BadFile{"binaryName", goodWith("name Ann", "name A\x01n"), "not a name of printable text"},
        BadFile{"strayBackslash", goodWith("name Ann", "name A\\n"), "stray backslash"},
        BadFile{"binary", std::string("stridemark saved game 2\n\0\xFF\xFE\x01gameMode", 33),
                "expected \"gameMode ...\""}),
    [](const auto& info) { return std::string(info.param.what); });

// A file of version 1 (the design's single bet slot, no card) still reads: a held bet becomes
// the first ticket, and a slot holding no bet (day -11) or a cancelled one (year 2000) none.
TEST_F(SavedGameFile, VersionOneReadsWithItsBetAsTheFirstTicket) {
    auto v1 = [](const char* ann, const char* bo) {
        return std::string(
                   "stridemark saved game 1\ngameMode 2000\nplayerCount 2\ncurrentPlayer 2\n") +
               "player 1\n  name Ann\n  money 900\n  stableCount 0\n  ridesOwnHorses 0\n" + ann +
               "player 2\n  name Bo\n  money 700\n  stableCount 0\n  ridesOwnHorses 0\n" + bo +
               "end\n";
    };
    const char* held = "  betRace 3\n  betHorse 4\n  betType -3\n  betAmount 100\n  betDay 9\n"
                       "  betMonth 12\n  betYear 2003\n";
    const char* none = "  betRace 3\n  betHorse 4\n  betType -3\n  betAmount 0\n  betDay -11\n"
                       "  betMonth 12\n  betYear 2003\n";
    const char* cancelled = "  betRace 3\n  betHorse 4\n  betType -1\n  betAmount 0\n"
                            "  betDay 9\n  betMonth 12\n  betYear 2000\n";
    for (const char* bo : {none, cancelled}) {
        writeBytes(path(), v1(held, bo));
        ASSERT_EQ(loadSavedGame(), SavedGameLoad::Loaded) << (messages.empty() ? "" : messages[0]);
        const RaceTickets& t = player(1).tickets;
        ASSERT_EQ(t.count, 1);
        EXPECT_TRUE((t.race == RaceKey{3, 9, 12, 2003}));
        EXPECT_EQ(std::make_tuple(t.tickets[0].horse, t.tickets[0].type, t.tickets[0].amount),
                  std::make_tuple(4, int32_t{BET_SHOW}, 100));
        EXPECT_EQ(player(2).tickets.count, 0);
        EXPECT_EQ(player(2).money, 700);
    }
}

// The card goes with its tickets: the ten runners with their records, paces and odds, and the
// gate with its seed, back exactly; a card drawn for another race than the calendar's is not
// written at all.
TEST_F(SavedGameFile, TheCardOfTheRaceAndItsGateComeBack) {
    playSomeGame();
    settings.raceNumber = 4;
    settings.cardRace = 4;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        Runner& r = runners[i];
        clearRunner(r);
        std::snprintf(r.name, sizeof r.name, "Runner %i", i);
        r.fileNumber = 10 + i;
        r.filled = i != 9;
        r.races = i;
        r.wins = i / 2;
        r.earlyPace = 5.1f + 0.37f * static_cast<float>(i);
        r.midPace = 7.0f / 3.0f;
        r.latePace = 9.9f;
        r.stamina = 11.0f;
        runnerOdds[i] = r.filled ? 400 + i : 0;
    }
    cardGate = {1, 4000000000u, 3, 7, {}, {}};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        cardGate.x[i] = 630.0f + static_cast<float>(i % 2);
        cardGate.y[i] = 299.0f + 15.0f * static_cast<float>(i);
    }
    ASSERT_TRUE(saveGame());
    SavedGame game;
    ASSERT_EQ(readSavedGame(game), SavedGameLoad::Loaded);
    ASSERT_EQ(game.card.present, 1);
    EXPECT_TRUE((game.card.race == RaceKey{4, settings.day, settings.month, settings.year}));
    EXPECT_EQ(game.card.gate.opened, 1);
    EXPECT_EQ(game.card.gate.seed, 4000000000u);
    const Runner before = runners[3];
    resetRunners();
    restoreSavedCard(game.card);
    EXPECT_STREQ(runners[3].name, "Runner 3");
    EXPECT_EQ(runners[3].fileNumber, 13);
    EXPECT_EQ(runners[3].earlyPace, before.earlyPace);
    EXPECT_EQ(runners[3].midPace, before.midPace);
    EXPECT_EQ(runners[3].wins, 1);
    EXPECT_EQ(runners[9].filled, 0);
    EXPECT_EQ(runnerOdds[5], 405);
    EXPECT_EQ(cardGate.seed, 4000000000u);
    EXPECT_EQ(cardGate.racePhase, 3);
    EXPECT_EQ(cardGate.paceLeader, 7);
    EXPECT_EQ(cardGate.x[3], 631.0f);
    EXPECT_EQ(cardGate.y[9], 299.0f + 135.0f);

    // The next race's card drawn ahead goes with it, its owners' entries too.
    cardAhead = CardAhead{};
    cardAhead.present = 1;
    cardAhead.race = {5, settings.day, settings.month, settings.year};
    std::memcpy(cardAhead.runners, runners, sizeof runners);
    std::memcpy(cardAhead.odds, runnerOdds, sizeof runnerOdds);
    std::strcpy(cardAhead.runners[0].name, "Ahead \\ 0");
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const Runner& r = cardAhead.runners[i];
        cardAhead.rating[i] = (r.earlyPace + r.midPace + r.latePace + r.stamina) / 4.0f;
    }
    cardAhead.entry[2] = 10;
    std::strcpy(cardAhead.entryName[2], "Stable 3-4");
    ASSERT_TRUE(saveGame());
    ASSERT_EQ(readSavedGame(game), SavedGameLoad::Loaded);
    ASSERT_EQ(game.ahead.present, 1);
    EXPECT_TRUE((game.ahead.race == cardAhead.race));
    EXPECT_EQ(game.ahead.entry[2], 10);
    EXPECT_EQ(game.ahead.entry[1], 0);
    EXPECT_STREQ(game.ahead.entryName[2], "Stable 3-4");
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const Runner& a = game.ahead.runners[i];
        const Runner& b = cardAhead.runners[i];
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.fileNumber, b.fileNumber);
        EXPECT_EQ(a.filled, b.filled);
        EXPECT_EQ(a.wins, b.wins);
        EXPECT_EQ(a.earlyPace, b.earlyPace);
        EXPECT_EQ(a.stamina, b.stamina);
        EXPECT_EQ(game.ahead.odds[i], cardAhead.odds[i]);
        EXPECT_EQ(game.ahead.rating[i], cardAhead.rating[i]);
    }

    settings.cardRace = 3; // a card of another race: neither it nor the one ahead of it
    ASSERT_TRUE(saveGame());
    ASSERT_EQ(readSavedGame(game), SavedGameLoad::Loaded);
    EXPECT_EQ(game.card.present, 0);
    EXPECT_EQ(game.ahead.present, 0);
    cardAhead = CardAhead{};
}

// A game.sav that is there but will not read is not thrown away: it stays where it is, the
// player hears why, and no save of this run replaces it.
TEST_F(SavedGameFile, AFileThatCannotBeReadStaysAndIsNeverWrittenOver) {
    // A directory under the file's name exists but cannot be read as a file, which produces the
    // error without touching permissions.
    std::filesystem::create_directory(path());
    player(1).money = 999;
    // The result is the same as for a damaged file, but here nothing is moved aside.
    EXPECT_EQ(loadSavedGame(), SavedGameLoad::Damaged);
    EXPECT_EQ(messages, std::vector<std::string>{"Saved game error: Stridemark cannot read its "
                                                 "saved game " +
                                                 path().string() +
                                                 " (Is a directory). A new game starts, and "
                                                 "that file is left as it is."});
    EXPECT_EQ(player(1).money, 0);
    // The refused save reports only through its return value; the message count below stays at 1.
    EXPECT_FALSE(saveGame());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_FALSE(std::filesystem::exists(aside()));
    EXPECT_EQ(messages.size(), 1u);
}

// A full disk during a save: the settings save's message, and the last good file is whole.
TEST_F(SavedGameFile, AFailedSaveKeepsTheOldFileAndSaysWhatTheSettingsSaveSays) {
    playSomeGame();
    ASSERT_TRUE(saveGame());
    const std::string before = readBytes(path());
    player(1).money = 5;
    setAtomicWriteHook([](const std::string&) { return false; });
    EXPECT_FALSE(saveGame());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("error: Unable to save game settings. The disk of ", 0), 0u);
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_TRUE(atomicTempsOf(path().string()).empty());
    EXPECT_TRUE(logHas("UNABLE TO SAVE GAME"));
}
} // namespace
