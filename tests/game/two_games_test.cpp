// SPDX-License-Identifier: GPL-3.0-or-later
// Two games started at the same moment on one game folder, twenty times over: one plays a race
// and saves, the other says the folder is in use and writes nothing; every file stays whole and
// every race is counted once.
#include "data/atomic_file.h"
#include "data/game_folder.h"
#include "data/horse_file.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "resources/dialogs.h"
#include "shell/game.h"
#include "shell/handlers.h"
#include "shell/menu_screens.h"
#include "support/game_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int Played = 0;
constexpr int Refused = 10;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One game in a child: waits for the start signal, then plays a new one-player game's first
// race as far as the files go, says so on `playing` and waits to be let go before it quits; or,
// when the folder is taken, says so and leaves. Exit code Played or Refused when it saw no other
// message, 1 otherwise.
[[noreturn]] void oneGame(int go, int letGo, int playing) {
    std::vector<std::string> messages;
    setModalResponder([&messages](const ModalRequest& r) {
        ModalAnswer answer;
        if (r.kind == ModalKind::Dialog && r.name == "GET_1_NAME_DIALOG") {
            answer.actions = {{ModalAction::SetText, IDC_PLAYER_NAME, "Ann"},
                              {ModalAction::Press, IDC_START_GAME, ""}};
        } else if (r.kind == ModalKind::Message || r.kind == ModalKind::YesNo) {
            messages.push_back(r.name + ": " + r.text);
        }
        return answer;
    });
    char byte;
    if (read(go, &byte, 1) != 1) {
        _exit(2);
    }
    const bool ours = setUpGameFolder();
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        _exit(3);
    }
    int code = Played;
    if (!ours) {
        sayFolderInUse();
        code = messages.size() == 1 && messages[0] == std::string("Stridemark: ") + FolderInUseText
                   ? Refused
                   : 1;
    } else if (Game_Init()) {
        reportGameFolderProblems();
        openSettingsForNewGame();
        settings.playerCount = 1;
        runDialog("GET_1_NAME_DIALOG", gameDialogProc);
        for (int i = 0; i < 5; ++i) {
            gameFrame();
        }
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            runners[i].place = i + 1;
        }
        saveRunners();
        saveSettings();
        saveGame();
        // Hold the folder until the other game has tried it.
        if (write(playing, "p", 1) != 1 || read(letGo, &byte, 1) != 1) {
            code = 4;
        }
        shutdownGame();
        code = code == Played && messages.empty() ? Played : code == Played ? 1 : code;
    } else {
        code = 5;
    }
    for (const std::string& m :
         code == Played || code == Refused ? decltype(messages){} : messages) {
        std::fprintf(stderr, "game %d saw: %s\n", static_cast<int>(getpid()), m.c_str());
    }
    destroyMainWindow();
    std::fflush(stderr);
    _exit(code);
}

// Every pool file a horse with a name; the sum of their races.
int poolRaces(const fs::path& horses) {
    int races = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        unsigned flaws = 0;
        const HorseFile h = parseHorseFile(bytesOf(horses / (std::to_string(n) + ".txt")), &flaws);
        EXPECT_EQ(flaws, 0u) << "horse " << n;
        races += h.races;
    }
    return races;
}

class TwoGames : public GameFixture {};

TEST_F(TwoGames, OnOneFolderOnePlaysAndTheOtherSaysSoAndWritesNothing) {
    const fs::path game = folder / "stridemark";
    setGameFolder(game.string());
    int pristineRaces = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        pristineRaces += parseHorseFile(bytesOf(fs::path(STRIDEMARK_ASSET_DIR) / "horses" /
                                                (std::to_string(n) + ".txt")))
                             .races;
    }
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair + 1));
        // `playing[i]` hears "p" once game i holds the folder, or its end when game i has left:
        // no clock, and no hang when both play.
        int go[2], letGo[2], playing[2][2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(letGo), 0);
        ASSERT_EQ(pipe(playing[0]), 0);
        ASSERT_EQ(pipe(playing[1]), 0);
        std::fflush(stdout);
        pid_t games[2];
        for (int i = 0; i < 2; ++i) {
            games[i] = fork();
            ASSERT_NE(games[i], -1);
            if (games[i] == 0) {
                close(go[1]);
                close(letGo[1]);
                close(playing[0][0]);
                close(playing[1][0]);
                close(playing[1 - i][1]);
                oneGame(go[0], letGo[0], playing[i][1]);
            }
        }
        close(go[0]);
        close(letGo[0]);
        close(playing[0][1]);
        close(playing[1][1]);
        ASSERT_EQ(write(go[1], "gg", 2), 2); // both at once
        close(go[1]);

        bool plays[2];
        for (int i = 0; i < 2; ++i) {
            char byte = 0;
            plays[i] = read(playing[i][0], &byte, 1) == 1;
            close(playing[i][0]);
        }
        // The refused game has left by now; the one playing waits to be let go.
        ASSERT_EQ(write(letGo[1], "g", 1), 1);
        close(letGo[1]);
        int codes[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ASSERT_EQ(waitpid(games[i], &status, 0), games[i]);
            codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
        }
        ASSERT_FALSE(plays[0] && plays[1]) << "both games played on the one folder";
        const int first = plays[0] ? 1 : 0; // the refused one
        EXPECT_EQ(codes[first], Refused);
        EXPECT_EQ(codes[1 - first], Played);

        // Every file whole, and exactly one race more for the pool: ten horses, one race each.
        EXPECT_EQ(poolRaces(game / "horses"), pristineRaces + 10 * (pair + 1));
        SettingsBlock block{};
        EXPECT_EQ(decodeSettings(bytesOf(game / "settings.stn"), block), sizeof block);
        EXPECT_EQ(block.year, 2002);
        SavedGame saved;
        std::string problem;
        EXPECT_TRUE(parseSavedGame(bytesOf(game / "game.sav"), saved, problem)) << problem;
        for (const auto& dir : {game, game / "horses"}) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos)
                    << entry.path() << " left behind";
            }
        }
        EXPECT_FALSE(fs::exists(game / "horses.partial"));
        if (HasFailure()) {
            return;
        }
    }
}
} // namespace
