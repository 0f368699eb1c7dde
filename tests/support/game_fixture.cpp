// SPDX-License-Identifier: GPL-3.0-or-later
// A test fixture that starts every test from the game's start values.
#include "support/game_fixture.h"

#include "data/atomic_file.h"
#include "data/options_file.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/reset.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {
// Every test runs headless, however it was started.
const bool headless = [] {
    // This runs during static initialisation, before any fixture is set up. The final 0 sets a
    // variable only where the environment has none.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace

void GameFixture::SetUp() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stridemark-test-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    setGameFolder(folder.string());
    setScreenshotFolder((folder / "Pictures" / "Stridemark").string());
    setAssetRoot(STRIDEMARK_ASSET_DIR);
    // A new game folder copies the whole pool: flushed to a disk that others share, that alone
    // took seconds a test.
    setAtomicWritesFlushed(false);
    showScreenNote("", 0);
    bugLogOpen();
    useFixedStepClock(true);
    fixRandomSeed(12345);
    // The whole-game tests and recorded sessions were written against Classic's payouts; a test
    // of the real first start sets the game's own default back.
    newGameOddsMode = OddsMode::Classic;
    resetGameModules();
    shown.clear();
    messages.clear();
    setModalResponder([this](const ModalRequest& request) {
        shown.push_back(request);
        messages.push_back(request.name + ": " + request.text);
        return ModalAnswer{};
    });
}

void GameFixture::TearDown() {
    setModalResponder(nullptr);
    unfixRandomSeed();
    newGameOddsMode = OddsMode::HonestBook;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::vector<std::string> GameFixture::logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(folder / "buglog.txt");
    // If the log cannot be opened, the first read fails and the result is an empty list.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
