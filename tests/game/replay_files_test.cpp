// SPDX-License-Identifier: GPL-3.0-or-later
// Every recorded session in tests/replays/ played back headless through the real game, its end
// state compared with the .expected file beside it. A session with a .stn file beside it was
// recorded with that settings file in the game folder; one with a .odds file saying "classic"
// was recorded when a first start's odds were Classic's, as they were before Honest book became
// the default. Set STRIDEMARK_UPDATE_REPLAYS=1 to write
// the expected files afresh after a change that is meant to alter them.
#include "betting/bets.h"
#include "betting/book_odds.h"
#include "betting/exotic_tickets.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/replay.h"
#include "platform/window.h"
#include "race/race.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "support/game_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::vector<std::string> sessionFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(STRIDEMARK_REPLAY_DIR)) {
        if (entry.path().extension() == ".session") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What a replay is judged by: the screen, the calendar, the players, the card and the places,
// the high scores.
std::string endState(size_t logLines) {
    std::ostringstream out;
    out << "state " << gameState << "\n";
    out << "date " << settings.day << " " << settings.month << " " << settings.year << " race "
        << settings.raceNumber << " card " << settings.cardRace << " stakes-in "
        << settings.daysUntilStakes << "\n";
    for (int n = 1; n <= settings.playerCount; ++n) {
        const Player& p = player(n);
        out << "player " << n << " " << p.name << " $" << p.money << " bet ";
        const RaceTickets& t = p.tickets;
        if (ticketsOnCurrentRace(p) == 0) {
            out << "none";
        }
        for (int i = 0; i < ticketsOnCurrentRace(p); ++i) {
            const Ticket& k = t.tickets[i];
            out << (i ? ", $" : "$") << k.amount << " on #" << k.horse << " type " << k.type
                << " race " << t.race.race << " " << t.race.day << "/" << t.race.month << "/"
                << t.race.year;
        }
        if (exoticsSettleOnCurrentRace(p)) {
            out << " exotics " << exoticTicketsLine(p);
        }
        out << "\n";
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        out << "runner " << i + 1 << " #" << runners[i].fileNumber << " " << runners[i].name
            << " odds " << runnerOdds[i] << " place " << runners[i].place << "\n";
    }
    // The next race's card, drawn ahead for the daily double.
    if (cardAhead.present) {
        out << "ahead race " << cardAhead.race.race << ":";
        for (const Runner& r : cardAhead.runners) {
            out << " #" << r.fileNumber;
        }
        out << "\n";
    }
    // A session in Honest book mode: the book's odds of the card left on the runners.
    if (honestBook()) {
        const Book* book = waitForBook();
        for (int i = 0; book && i < RUNNER_COUNT; ++i) {
            char forms[3][16];
            for (int kind = 1; kind <= 3; ++kind) {
                oddsText(bookOdds(*book, i, kind), OddsStyle::Card, forms[kind - 1],
                         sizeof forms[0]);
            }
            out << "book " << i + 1 << " win " << forms[0] << " place " << forms[1] << " show "
                << forms[2] << "\n";
        }
    }
    for (const HighScore& e : settings.highScores) {
        if (e.money != 0) {
            out << "high score " << e.name << " $" << e.money << "\n";
        }
    }
    out << "photo finish " << (liveRace.iPhotoFinishVar == 0 ? "taken" : "not taken") << "\n";
    // settings.stn as the session left it, byte for byte (FNV-1a).
    std::ifstream stored(gamePath("settings.stn"), std::ios::binary);
    uint64_t hash = 1469598103934665603ull;
    for (char c; stored.get(c);) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    out << "settings.stn " << std::hex << hash << std::dec << "\n";
    out << "log lines " << logLines << "\n";
    return out.str();
}

class ReplayFile : public GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReplayFile, EndsAsExpected) {
    const fs::path base = fs::path(STRIDEMARK_REPLAY_DIR) / GetParam();
    // A session recorded over a saved game starts from that game's settings file.
    if (fs::exists(base.string() + ".stn")) {
        fs::copy_file(base.string() + ".stn", folder / "settings.stn");
    }
    newGameOddsMode = OddsMode::HonestBook;
    if (std::ifstream odds(base.string() + ".odds"); odds) {
        std::string mode;
        std::getline(odds, mode);
        newGameOddsMode = mode == "classic" ? OddsMode::Classic : OddsMode::HonestBook;
    }
    resetOptions();
    setUpGameFolder();
    ASSERT_TRUE(createMainWindow("Stridemark", 320, 200, mainWindowProc));
    ASSERT_TRUE(startReplay(base.string() + ".session"));
    useFixedStepClock(true);
    Game_Init();
    useFixedStepClock(true);
    resetFrameLoop();
    runGameLoop();
    // A session ends on its own recorded close; one cut short would be closed by the replay.
    const bool closedAsRecorded = !replayFinished();
    const int mismatches = replayMismatches();
    stopReplay();
    shutdownGame();
    destroyMainWindow();

    EXPECT_TRUE(closedAsRecorded);
    EXPECT_EQ(mismatches, 0);
    const std::string actual = endState(logLines().size());
    const fs::path expectedPath = base.string() + ".expected";
    if (std::getenv("STRIDEMARK_UPDATE_REPLAYS")) {
        std::ofstream(expectedPath, std::ios::binary) << actual;
    }
    std::ifstream in(expectedPath, std::ios::binary);
    ASSERT_TRUE(in) << "no " << expectedPath << " (run with STRIDEMARK_UPDATE_REPLAYS=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayFile, ::testing::ValuesIn(sessionFiles()),
                         [](const auto& info) { return info.param; });
} // namespace
