// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the saved-game reader: any bytes are refused with a reason or give a
// game within the records' limits that saves to a file reading back to the same game.
#include "data/saved_game.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useSilentGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SavedGame game;
    std::string problem;
    if (!parseSavedGame(bytes, game, problem)) {
        if (problem.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (game.playerCount < 1 || game.playerCount > PLAYER_COUNT_MAX || game.currentPlayer < 1 ||
        game.currentPlayer > game.playerCount) {
        __builtin_trap();
    }
    for (const Player& p : game.players) {
        if (std::memchr(p.name, 0, sizeof p.name) == nullptr || p.stableCount < 0 ||
            p.stableCount > STABLE_SIZE || p.money < 0) {
            __builtin_trap();
        }
    }
    const std::string saved = formatSavedGame(game);
    SavedGame back;
    if (!parseSavedGame(saved, back, problem) || formatSavedGame(back) != saved ||
        std::memcmp(&back, &game, sizeof back) != 0) {
        __builtin_trap();
    }
    return 0;
}
