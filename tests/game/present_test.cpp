// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on the real screens is presented only when it changed: the idle betting screen
// is not shown sixty times a second, and what does change (the clock's second, a button under
// the pointer) is shown on the frame it changes.
#include "data/game_state.h"
#include "data/players.h"
#include "platform/display.h"
#include "platform/input.h"
#include "resources/menus.h"
#include "support/drawn_text.h"
#include "support/played_game.h"

#include <string>

namespace {
class PresentOnChange : public PlayedGame {};

TEST_F(PresentOnChange, TheBettingScreenShowsItsClockAndItsButtonsAtOnceAndNothingElse) {
    startGame(IDM_RACE_DAY_MODE, 1);
    tapKey(KEY_SPACE); // the player is here: the first card's clock runs
    moveTo(400, 100);  // over nothing

    // Each frame of three clock seconds: presented exactly when the clock's text changed.
    DrawnText drawn;
    std::string clockShown;
    int ticks = 0, presented = 0;
    for (int f = 0; f < 150; ++f) {
        drawn.clear();
        const uint64_t before = framesPresented();
        frame();
        const bool shown = framesPresented() > before;
        presented += shown ? 1 : 0;
        std::string clock;
        for (const DrawnText::Line& line : drawn.lines) {
            if (line.text.size() == 7 && line.text.substr(2, 3) == " : ") {
                clock = line.text; // "01 : 59"
            }
        }
        ASSERT_FALSE(clock.empty()) << "no post-time clock drawn on frame " << f;
        if (f > 0 && clock != clockShown) {
            ++ticks;
            EXPECT_TRUE(shown) << "frame " << f << ": the clock turned to " << clock;
        }
        clockShown = clock;
    }
    EXPECT_GE(ticks, 2);
    EXPECT_LE(presented, ticks + 1) << "an idle frame was presented";

    // The pointer onto "Go out to the track!" lights it on that frame (the button steps aside on
    // the next); moving inside it changes nothing; leaving it puts it out on that frame.
    auto presentedBy = [this](int x, int y) {
        const uint64_t before = framesPresented();
        moveTo(x, y);
        return framesPresented() - before;
    };
    EXPECT_EQ(presentedBy(727, 555), 1u);
    frame();
    EXPECT_EQ(presentedBy(730, 556), 0u);
    EXPECT_EQ(presentedBy(400, 100), 1u);
    ASSERT_EQ(gameState, STATE_BETTING);
}
} // namespace
