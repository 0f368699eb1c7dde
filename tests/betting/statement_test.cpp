// SPDX-License-Identifier: GPL-3.0-or-later
// The day's statement as a player reads it: it opens on the player whose turn it is, at the
// day's last lines, and a long day scrolls by the wheel, the keys and the scroll bar.
#include "betting/betting_fixture.h"

#include "betting/form_panel_screen.h"
#include "platform/input.h"
#include "support/drawn_text.h"

#include <functional>
#include <string>

namespace {
class StatementPanel : public BettingFixture {
  protected:
    void SetUp() override {
        BettingFixture::SetUp();
        startGame(2);
        // Bob's day: twelve tickets on race 1, then three on race 2, the first a $2 win on #1.
        for (int k = 0; k < 12; ++k) {
            ASSERT_EQ(placeTicket(2, k % 10 + 1, BET_WIN, 2 + k), BetOutcome::Accepted);
        }
        settings.raceNumber = 2;
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(placeTicket(2, k + 4, BET_SHOW, 50 + k), BetOutcome::Accepted);
        }
        currentPlayer = 2;
        openInfoPanel(InfoPanel::Statement);
    }

    // One frame of the panel: its input, then its drawing, as the frame loop runs them.
    static void panelFrame() {
        infoPanelInput();
        drawInfoPanel();
        updateReleasedFlags();
        mouseState.dz = 0;
    }
    // Whether the frame drew Bob's first ticket ($2 on #1) and his last ($52 on #6).
    static bool shows(const std::string& stake) {
        DrawnText drawn;
        panelFrame();
        return drawn.has(stake);
    }
    static void press(uint8_t key) {
        keyState[key] = 1;
        panelFrame();
        keyState[key] = 0;
        panelFrame();
    }
};

TEST_F(StatementPanel, OpensOnThePlayerWhoseTurnItIsAtTheDaysLastLines) {
    DrawnText drawn;
    panelFrame();
    EXPECT_EQ(drawn.lines.at(0).text.rfind("Bob - the day's statement", 0), 0u)
        << drawn.lines.at(0).text;
    EXPECT_TRUE(drawn.has("$52"));
    EXPECT_FALSE(drawn.has("$2"));
    EXPECT_TRUE(drawn.has("lines 6-15 of 15"));
}

// The fault seen: only the last ten lines, "(5 earlier lines above)" and no way up to them.
TEST_F(StatementPanel, TheWheelTheKeysAndTheBarReachTheFirstLineAndBack) {
    const struct {
        const char* how;
        std::function<void()> up, down;
    } ways[] = {
        {"wheel", [] { mouseState.dz = 2; }, [] { mouseState.dz = -2; }},
        {"arrows",
         [] {
             for (int k = 0; k < 5; ++k) {
                 press(KEY_UP);
             }
         },
         [] {
             for (int k = 0; k < 5; ++k) {
                 press(KEY_DOWN);
             }
         }},
        {"page keys", [] { press(0xC9); }, [] { press(0xD1); }},
        {"home and end", [] { press(0xC7); }, [] { press(0xCF); }},
        {"scroll bar",
         [] {
             // Pressed at the bar's foot, dragged to its top, let go. (The panel takes the
             // button from the snapshot, which the next frame's reading gives back.)
             mouseX = InfoPanelX + InfoPanelW - 17;
             mouseY = InfoPanelY + 56 + 160;
             mouseButtons[0] = 1;
             panelFrame();
             mouseY = InfoPanelY + 56;
             mouseButtons[0] = 1;
             panelFrame();
             mouseButtons[0] = 0;
             panelFrame();
         },
         [] {
             mouseX = InfoPanelX + InfoPanelW - 17;
             mouseY = InfoPanelY + 56 + 165;
             mouseButtons[0] = 1;
             panelFrame();
             mouseButtons[0] = 0;
             panelFrame();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(shows("$52"));
        way.up();
        EXPECT_TRUE(shows("$2"));
        EXPECT_FALSE(shows("$52"));
        way.down();
        EXPECT_TRUE(shows("$52"));
        EXPECT_TRUE(infoPanelOpen()) << "scrolling closed the panel";
    }
    // A click anywhere else still closes it.
    mouseX = 300;
    mouseY = 300;
    mouseButtons[0] = 1;
    panelFrame();
    EXPECT_FALSE(infoPanelOpen());
}
} // namespace
