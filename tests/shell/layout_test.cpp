// SPDX-License-Identifier: GPL-3.0-or-later
// Text over text, screen by screen: each screen and panel drawn headless with the longest names,
// figures and ticket lists the game allows, every text's ink and every sprite's opaque pixels
// taken as they are drawn, and no text laid over another or under a sprite drawn after it.
#include "betting/results_screen.h"
#include "book/book.h"
#include "book/exotics.h"
#include "data/game_state.h"
#include "data/hall_of_fame.h"
#include "data/money.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/input.h"
#include "race/race.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "support/played_game.h"

#include "betting/bets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
struct Box {
    DrawnBox::Kind kind;
    std::string text;
    int x, y, w, h;
};

// Ink touching by a pixel or two (antialiasing, a descender beside the capital of the line
// below) is not text over text.
bool overlap(const Box& a, const Box& b) {
    constexpr int Slack = 2;
    return a.x + Slack < b.x + b.w - Slack && b.x + Slack < a.x + a.w - Slack &&
           a.y + Slack < b.y + b.h - Slack && b.y + Slack < a.y + a.h - Slack;
}

std::string describe(const Box& b) {
    char s[160];
    std::snprintf(s, sizeof s, "%s \"%s\" at (%i, %i) %ix%i",
                  b.kind == DrawnBox::Sprite ? "sprite"
                  : b.kind == DrawnBox::Fill ? "fill"
                                             : "text",
                  b.text.c_str(), b.x, b.y, b.w, b.h);
    return s;
}

bool contains(const Box& outer, const Box& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Every text that overlaps a later text, that a sprite drawn later covers, or that is written
// across a sprite laid over the plate it belongs on (the last one drawn under the whole
// text). A fill drawn later is a panel or a card laid over the screen on purpose: what lies
// under it is hidden by design and checked no further.
std::vector<std::string> overlaps(const std::vector<Box>& boxes,
                                  const std::function<bool(const Box&)>& scenery) {
    std::vector<std::string> found;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        if (a.kind != DrawnBox::Text || scenery(a)) {
            continue;
        }
        if (a.x < 0 || a.y < 0 || a.x + a.w > 800 || a.y + a.h > 600) {
            found.push_back(describe(a) + " runs off the screen");
        }
        size_t plate = i;
        while (plate > 0 &&
               !(boxes[plate - 1].kind != DrawnBox::Text && contains(boxes[plate - 1], a))) {
            --plate;
        }
        // A plate is a panel of its own, not the screen's backdrop, on which pictures lie.
        const bool panel = plate > 0 && boxes[plate - 1].w * boxes[plate - 1].h < 800 * 600 / 4;
        for (size_t k = plate; panel && k < i; ++k) {
            if (boxes[k].kind == DrawnBox::Sprite && overlap(a, boxes[k])) {
                found.push_back(describe(a) + " across " + describe(boxes[k]) + " on its plate " +
                                describe(boxes[plate - 1]));
            }
        }
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            if (!overlap(a, b)) {
                continue;
            }
            // A small fill laid over a text is a button or a box put where the text is.
            if (b.kind == DrawnBox::Fill && b.w * b.h >= 800 * 600 / 8) {
                break;
            }
            // The same text drawn again in the same place is one text: a frame drawn twice, or
            // an outline drawn round it a pixel each way.
            if (b.kind == DrawnBox::Text && a.text == b.text && std::abs(a.x - b.x) <= 2 &&
                std::abs(a.y - b.y) <= 2) {
                continue;
            }
            found.push_back(describe(a) + (b.kind == DrawnBox::Text ? " and " : " under ") +
                            describe(b));
        }
    }
    return found;
}

// As long as a name may be (11 letters for a player, 20 for a horse), in letters of a name's
// usual widths.
const char* const LongestPlayer = "Maximiliana";
const char* const LongestHorse = "Marmaduke Montgomery";

struct LayoutCase {
    const char* name;
    uint32_t mode;
    // From the betting screen of a game set up at its longest to the screen to check.
    std::function<void(PlayedGame&)> open;
    int frames; // drawn before the one checked
    // Text on the scenery, which the gate, the horses and the trees pass in front of as the
    // track scrolls: depth, not a layout.
    std::function<bool(const Box&)> scenery = [](const Box&) { return false; };
    // The frames checked run until this holds (one frame when null); what they drew since the
    // last clearing of the whole screen is checked.
    std::function<bool()> until = nullptr;
};

// The tote board's rows of numbers and odds.
bool onTheToteBoard(const Box& b) {
    return b.y >= static_cast<int>(toteBoardSprite.y) &&
           b.y < static_cast<int>(toteBoardSprite.y) + toteBoardSprite.height &&
           b.x < static_cast<int>(toteBoardSprite.x) + toteBoardSprite.width;
}

class Layout : public PlayedGame, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // Four players with the longest names and the most money, each holding every ticket a race
    // allows; the field's names at their longest.
    void setUpLongest() {
        for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
            Player& p = player(n);
            std::memset(p.name, 0, sizeof p.name);
            std::strcpy(p.name, LongestPlayer);
            p.name[0] = static_cast<char>('A' + n - 1);
            p.money = MoneyLimit;
            settings.daysUntilStakes = 0; // stakes of four figures and more
            for (int k = 0; k < TICKETS_PER_RACE; ++k) {
                placeTicket(n, 10 - k % 10, BET_SHOW, 100000 + k);
            }
            ExoticTickets& e = p.exotics;
            e = ExoticTickets{};
            e.day = settings.day;
            e.month = settings.month;
            e.year = settings.year;
            e.race = settings.raceNumber;
            e.count = EXOTIC_TICKETS_PER_RACE;
            for (ExoticTicket& t : e.tickets) {
                t.type = static_cast<int32_t>(ExoticType::Superfecta);
                t.picks[0] = 10;
                t.picks[1] = 9;
                t.picks[2] = 8;
                t.picks[3] = 7;
                t.box = 1;
                t.stake = 1000;
                t.orders = 24;
                t.total = 24000;
            }
            p.money = MoneyLimit;
        }
        settings.daysUntilStakes = 10;
        for (Runner& r : runners) {
            std::strcpy(r.name, LongestHorse);
        }
    }
};

TEST_P(Layout, NoTextLiesOverAnother) {
    const LayoutCase& c = GetParam();
    startGame(c.mode, 4);
    setUpLongest();
    frames(2);
    c.open(*this);
    frames(c.frames);
    std::vector<Box> boxes;
    setBoxObserver([&boxes](const DrawnBox& b) {
        if (b.kind == DrawnBox::Fill && b.x <= 0 && b.y <= 0 && b.w >= 800 && b.h >= 600) {
            boxes.clear(); // a new picture
        }
        boxes.push_back({b.kind, b.text, b.x, b.y, b.w, b.h});
    });
    if (c.until) {
        ASSERT_TRUE(runUntil(c.until, 100));
    } else {
        frame();
    }
    setBoxObserver(nullptr);
    shot(std::string("layout_") + c.name);
    ASSERT_FALSE(boxes.empty());
    for (const std::string& o : overlaps(boxes, c.scenery)) {
        ADD_FAILURE() << o;
    }
}

void nothing(PlayedGame&) {}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, Layout,
    ::testing::Values(
        LayoutCase{"Card", IDM_RACE_DAY_MODE, nothing, 1},
        // An owner game's card has the Stable button beside the form hint.
        LayoutCase{"OwnerCard", IDM_OWNER_MODE, nothing, 1},
        LayoutCase{"HowToPlay", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.click(58, 393); }, 5},
        LayoutCase{"Slip", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.click(715, 191); }, 5},
        // A superfecta wheel keyed fourth: the key's place buttons, the wheel's "All" and the
        // key and partners marked down the runner list.
        LayoutCase{"SlipWheel", IDM_RACE_DAY_MODE,
                   [](PlayedGame& g) {
                       g.click(715, 191);
                       g.frames(2);
                       g.click(595, 138);
                       g.click(727, 276);
                       g.click(176, 208);
                       g.click(703, 449);
                       g.click(755, 449);
                   },
                   5},
        // The second leg's card, its races column given to the daily double's will-pays.
        LayoutCase{"WillPays", IDM_RACE_DAY_MODE,
                   [](PlayedGame& g) {
                       ASSERT_TRUE(g.skipTheRace());
                       leaveResults();
                       waitForExoticBook();
                       ASSERT_NE(previousExoticBook(), nullptr);
                   },
                   5},
        LayoutCase{"Statement", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.click(60, 445); }, 5},
        LayoutCase{"HallOfFame", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.click(60, 470); }, 5},
        LayoutCase{"Form", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.rightClick(300, 270); }, 5},
        LayoutCase{"Options", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.click(58, 263); }, 60},
        LayoutCase{"Parade", IDM_RACE_DAY_MODE, [](PlayedGame& g) { g.goToTrack(); }, 30},
        LayoutCase{"Race", IDM_RACE_DAY_MODE,
                   [](PlayedGame& g) {
                       g.goToTrack();
                       settings.postMinutes = 0;
                       settings.postSeconds = 1.0f;
                       ASSERT_TRUE(g.runUntil([] { return liveRace.raceRunning != 0; }, 400));
                       // Until the gate's sign passes under the runner list.
                       ASSERT_TRUE(g.runUntil([] { return liveRace.gateX < 200.0f; }, 600));
                   },
                   1, onTheToteBoard},
        LayoutCase{"Results", IDM_RACE_DAY_MODE,
                   [](PlayedGame& g) { ASSERT_TRUE(g.skipTheRace()); }, 5},
        // The day's last results with the exotic payouts, then today's champion over them.
        LayoutCase{
            "TodaysChampion", IDM_RACE_DAY_MODE,
            [](PlayedGame& g) {
                player(1).money = MoneyLimit; // the day's one leader
                for (int n = 2; n <= PLAYER_COUNT_MAX; ++n) {
                    player(n).money = 1000 * n;
                }
                settings.raceNumber = 10;
                settings.cardRace = 0;
                g.frames(5);
                g.answerDialog("C_R_E_DIALOG", {{ModalAction::Press, IDC_SAVE_CONTINUE, ""}});
                ASSERT_TRUE(g.skipTheRace());
            },
            1, [](const Box&) { return false; }, [] { return gameState != STATE_RESULTS; }},
        LayoutCase{"Stable", IDM_OWNER_MODE, [](PlayedGame& g) { g.click(628, 553); }, 60}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
} // namespace
