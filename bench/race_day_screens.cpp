// SPDX-License-Identifier: GPL-3.0-or-later
// The betting and results screens: what one frame of each costs with four players holding
// bets, headless with every asset, as the real frame loop runs them. Prints the median and
// the slowest frame of each.
#include "betting/bets.h"
#include "data/game_folder.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/game.h"
#include "shell/handlers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
struct Figures {
    double median, max;
};

Figures timeFrames(int frames, int32_t state) {
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        // Hold the screen: no post time runs out, nothing is left.
        setGameState(state);
        settings.postMinutes = 1;
        settings.postSeconds = 50.0f;
        const auto start = std::chrono::steady_clock::now();
        gameFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    std::string folder = (std::filesystem::temp_directory_path() / "stridemark-bench-XXXXXX");
    folder = mkdtemp(folder.data());
    setGameFolder(folder);
    setUpGameFolder();
    bugLogOpen();
    setModalResponder([](const ModalRequest&) { return ModalAnswer{}; });
    if (!createMainWindow("Stridemark", 320, 200, mainWindowProc)) {
        return 1;
    }
    useFixedStepClock(true); // no pacing: the figure is the work, not the wait for a frame
    Game_Init();

    static const char* const names[] = {"Ann", "Bob", "Cy", "Dee"};
    settings.day = settings.month = 1;
    settings.year = 2002;
    settings.raceNumber = 1;
    settings.racesPerDay = 10;
    settings.daysUntilStakes = 10;
    settings.playerCount = 4;
    createPlayerIcons(4);
    for (int n = 1; n <= 4; ++n) {
        std::strcpy(player(n).name, names[n - 1]);
        resetPlayersForNewGame(n);
        pendingBetType[n] = BET_WIN - (n % 3);
        chosenHorse = n * 2;
        placeBetFor(n, std::to_string(100 * n));
    }
    ensureRaceCard();
    const Figures betting = timeFrames(frames, STATE_BETTING);

    for (int i = 0; i < RUNNER_COUNT; ++i) {
        runners[i].place = RUNNER_COUNT - i;
    }
    createSprite(&resultsBackdrop, 800, 600, 1, 1);
    const FrameAt at{1, 1};
    loadSpriteFromFile(&resultsBackdrop, "results.bmp", "Error loading results.bmp", &at, 1);
    const Figures results = timeFrames(frames, STATE_RESULTS);

    std::printf("betting screen: median %.3f ms, slowest %.3f ms over %d frames\n", betting.median,
                betting.max, frames);
    std::printf("results screen: median %.3f ms, slowest %.3f ms over %d frames\n", results.median,
                results.max, frames);
    destroySprite(&resultsBackdrop);
    shutdownGame();
    destroyMainWindow();
    std::filesystem::remove_all(folder);
    return 0;
}
