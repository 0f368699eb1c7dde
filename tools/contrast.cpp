// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast of every text the screens draw against what it is drawn on: the real game
// played headless through its screens (the title and its How to play card, a new game's
// betting screen, the bet slip, the options, the owner's stable, the post parade, a race and
// its results), each text's colour weighed against the commonest colour under it just before
// it is drawn, by the WCAG ratio of relative luminances. Prints every text under 4.5:1 with
// its screen and exits 1 when there is one.
//
//   contrast [--all]     (--all prints every text with its ratio)
#include "data/game_state.h"
#include "data/settings_block.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "race/race.h"
#include "resources/menus.h"
#include "shell/reset.h"
#include "support/headless_player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {
double channel(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(int r, int g, int b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
// The text colours are 0x00BBGGRR; the back buffer is RGB565, its channels widened back.
double textLuminance(uint32_t colour) {
    return luminance(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
double pixelLuminance(uint16_t p) {
    const int r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return luminance(r * 255 / 31, g * 255 / 63, b * 255 / 31);
}

struct Finding {
    double ratio;
    uint32_t colour;
    uint16_t background;
};
// Keyed by screen and text; the lowest ratio each was seen at.
std::map<std::pair<std::string, std::string>, Finding> findings;
std::string screen = "title";

// The commonest pixel of the box a line of text of this length covers, from its top left.
uint16_t backgroundUnder(const char* text, int x, int y) {
    const int w = std::max(8, static_cast<int>(std::strlen(text)) * 7);
    std::map<uint16_t, int> counts;
    for (int py = y + 2; py < y + 14; ++py) {
        for (int px = x; px < x + w; ++px) {
            if (px >= 0 && px < 800 && py >= 0 && py < 600) {
                ++counts[surfacePixel(backBuffer, px, py)];
            }
        }
    }
    uint16_t best = 0;
    int most = -1;
    for (const auto& [p, n] : counts) {
        if (n > most) {
            best = p;
            most = n;
        }
    }
    return best;
}

void observe(const char* text, int x, int y, uint32_t colour) {
    if (!text || !*text || std::strspn(text, " ") == std::strlen(text) || x >= 800 || y >= 600) {
        return;
    }
    const uint16_t under = backgroundUnder(text, x, y);
    const double a = textLuminance(colour), b = pixelLuminance(under);
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    auto key = std::make_pair(screen, std::string(text));
    auto it = findings.find(key);
    if (it == findings.end() || ratio < it->second.ratio) {
        findings[key] = {ratio, colour, under};
    }
}

void look(HeadlessPlayer& game, const char* name, int frames) {
    screen = name;
    game.frames(frames);
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
    char pattern[] = "/tmp/stridemark-contrast-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("contrast: mkdtemp");
        return 2;
    }
    const fs::path folder = fs::path(pattern) / "stridemark";
    setGameFolder(folder.string());
    setAssetRoot(STRIDEMARK_ASSET_DIR);
    fixRandomSeed(7);
    resetGameModules();
    int status = 0;
    {
        HeadlessPlayer game;
        if (!game.boot()) {
            std::fprintf(stderr, "contrast: the game did not start\n");
            return 2;
        }
        setTextObserver(observe);
        look(game, "how to play", 3);
        game.click(710, 498); // the card's OK
        look(game, "title", 3);
        if (!game.startNewGame(IDM_OWNER_MODE, {"Ann", "Bob"})) {
            std::fprintf(stderr, "contrast: no new game\n");
            return 2;
        }
        look(game, "betting", 30);
        game.click(580, 191);
        look(game, "bet slip", 10);
        game.click(712, 87);
        game.frames(5);
        game.click(58, 262);
        look(game, "options", 10);
        game.click(560, 553);
        game.frames(5);
        game.click(580, 550);
        look(game, "owner", 10);
        game.click(550, 540);
        game.frames(5);
        game.click(150, 550);
        game.frames(5);
        game.goToTrack();
        look(game, "post parade", 30);
        settings.postMinutes = 0;
        settings.postSeconds = 1.0f;
        screen = "race";
        game.runUntil([] { return gameState != STATE_RACE; }, 7000);
        look(game, "results", 60);
        setTextObserver(nullptr);
        game.shutdown();
    }
    int under = 0;
    for (const auto& [key, f] : findings) {
        const bool low = f.ratio < 4.5;
        under += low;
        if (low || all) {
            std::printf("%-12s %5.2f:1  text %06X on %04X  \"%s\"\n", key.first.c_str(), f.ratio,
                        f.colour, f.background, key.second.c_str());
        }
    }
    std::printf("contrast: %zu texts on %s screens, %i under 4.5:1\n", findings.size(), "9", under);
    status = under ? 1 : 0;
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return status;
}
