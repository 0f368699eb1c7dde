// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen: the order, the payouts and the hand-over to the next race.
#include "betting/results_screen.h"

#include "betting/bets.h"
#include "betting/betting_screen.h"
#include "betting/book_odds.h"
#include "betting/day_records.h"
#include "betting/end_of_day_screen.h"
#include "betting/exotic_tickets.h"
#include "betting/form_panel_screen.h"
#include "betting/high_scores.h"
#include "betting/odds.h"
#include "betting/payouts.h"
#include "betting/results.h"
#include "data/calendar.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/odds_table.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "owner/scheduling.h"
#include "owner/stakes.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "race/book.h"
#include "race/race.h"
#include "race/race_caller.h"
#include "race/replay_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Runs the results screen frame by frame and, on leaving it, pays the players and prepares the
// next race. A frame handles the OK button and the automatic advance first, then takes each runner
// through the tie pass before its row and purse share, and works out the bets last, since all of
// these depend on the places. The amounts gather in the settlements and reach the bankrolls only
// in leaveResults, so working them out again each frame pays nobody twice.
constexpr int32_t ResultsCrowdVolume = 5;
constexpr uint32_t GREEN = 0x016401;
// The payout, purse and "No Bets" lines of players 1..4.
constexpr int payoutY[PLAYER_COUNT_MAX + 1] = {0, 210, 240, 275, 310};
constexpr int purseY[PLAYER_COUNT_MAX + 1] = {0, 210, 244, 275, 310};

// The "Replay" button, between OK and the race number.
constexpr int ReplayX = 452, ReplayY = 525, ReplayW = 72, ReplayH = 30;

// Set by leaveResults, cleared as each results frame begins.
bool leftThisFrame = false;

bool over(const Sprite& sprite) {
    return spriteContainsPoint(&sprite, mouseX, mouseY) != 0;
}

void text(const char* s, int px, int py, uint32_t colour, GameFont font) {
    drawText(s, px, py, colour, backBuffer, font);
}

// The volume is compared first, so setCrowdVolume is left alone on frames where it already stands
// at 5.
void keepCrowdGoing() {
    if (raceCaller.crowdVolume != ResultsCrowdVolume) {
        setCrowdVolume(ResultsCrowdVolume);
    }
    playSound(soundCrowd, 0);
    playSound(soundMainCrowd, 0);
}

// The $2 table's columns on the backdrop, WIN, PLACE and SHOW, by kind 1..3: each figure
// stands right-aligned inside its own cell, in a smaller face when "102.00" would not fit.
struct Cell {
    int left, right;
};
constexpr Cell payoutCells[4] = {{0, 0}, {362, 410}, {415, 467}, {472, 527}};

void drawPayout(double amount, int kind, int py) {
    char s[32];
    // Nothing returned: no bet of that type was taken (a long shot not offered to win).
    if (amount > 0.0) {
        std::snprintf(s, sizeof s, "%.2f", amount);
    } else {
        std::snprintf(s, sizeof s, "--");
    }
    const Cell cell = payoutCells[kind];
    for (GameFont font : {fontArial21, fontArial20, fontComic14}) {
        const int width = textWidth(s, font);
        if (width <= cell.right - cell.left || font == fontComic14) {
            const int px = cell.right - width;
            text(s, px < cell.left ? cell.left : px, py, GREEN, font);
            return;
        }
    }
}

void drawRunnerRow(int slot) {
    const Runner& r = runners[slot];
    const int place = r.place;
    if (place < 1 || place > RUNNER_COUNT) {
        return;
    }
    // The first three rows end where the $2 column starts, the rest at their panel's edge.
    const GameFont font = place <= 3 ? fontArial22 : fontArial20;
    // A long name is cut short, never run into the payouts.
    const std::string number = " (#" + std::to_string(slot + 1) + ")";
    const std::string row =
        fitText(r.name, number.c_str(), font, place <= 3 ? 357 - 150 : 362 - 150);
    const char* s = row.c_str();
    switch (place) {
    case 1:
        text(s, 150, 217, 0x005A5A, fontArial22);
        drawPayout(tableReturn(slot, 1), 1, 220);
        drawPayout(tableReturn(slot, 2), 2, 220);
        drawPayout(tableReturn(slot, 3), 3, 220);
        break;
    case 2:
        text(s, 150, 247, 0x005A5A, fontArial22);
        drawPayout(tableReturn(slot, 2), 2, 245);
        drawPayout(tableReturn(slot, 3), 3, 245);
        break;
    case 3:
        text(s, 150, 277, 0x005A5A, fontArial22);
        drawPayout(tableReturn(slot, 3), 3, 270);
        break;
    default:
        text(s, 150, 328 + 39 * (place - 4), 0x05FFFF, fontArial20);
        break;
    }
}

// What $2 paid on each exotic pool's winning orders, then each player's exotic returns, in the
// space under the $2 table.
void drawExoticPayouts() {
    const ExoticBook* book = readyExoticBook();
    if (!book) {
        book = waitForExoticBook();
    }
    if (!book) {
        return;
    }
    // Over the picture beside the $2 table: a card of its own, so the lines stay readable.
    fillBackBufferRect({390, 340, 790, 510}, 0xF580);
    fillBackBufferRect({392, 342, 788, 508}, 0xFFBB);
    int py = 345;
    for (ExoticType type : {ExoticType::Exacta, ExoticType::Quinella, ExoticType::Trifecta,
                            ExoticType::Superfecta, ExoticType::DailyDouble}) {
        std::string lines[2];
        const int32_t n = exoticPaidLines(*book, type, lines, 2, previousExoticBook());
        for (int k = 0; k < n; ++k) {
            text(lines[k].c_str(), 400, py, textColour(0, 0, 150), fontComic14);
            py += 15;
        }
    }
    py += 4;
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        const Player& p = player(n);
        if (!exoticsSettleOnCurrentRace(p)) {
            continue;
        }
        char s[64];
        std::snprintf(s, sizeof s, "%.27s won $%i on exotics", p.name, settlement(n).exotics);
        if (py <= 490) {
            text(s, 400, py, GREEN, fontComic14);
        }
        py += 15;
    }
}

// Drawing is also what settles here: settlePurseShare writes the share into the player's
// settlement, and creditSettlements pays it from there. Skipping this step would lose the owners
// their money as well as the text.
void drawPurseShares(int slot) {
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        if (settlePurseShare(n, slot)) {
            char s[24];
            std::snprintf(s, sizeof s, "$%i", settlement(n).purseShare);
            text(s, 665, purseY[n], GREEN, fontComic14);
        }
    }
}

// The OK button; true when its click has left the results.
bool okButtonStep() {
    if (settings.raceNumber != 10) {
        offerFocus(okButton, "OK");
    }
    const bool hovered = over(okButton);
    setSpritePosition(&okButton, hovered ? 376 : 375, hovered ? 526 : 525);
    // On the day's last race the End of Day dialog closes the results instead.
    if (settings.raceNumber != 10) {
        drawSprite(&okButton);
    }
    if (hovered && leftClicked()) {
        playSound(soundClick2, 0);
        leaveResults();
        return true;
    }
    return false;
}
// The "Replay" button: the race just seen again on the race screen. True when it was pressed.
bool replayButtonStep() {
    if (!replayAvailable()) {
        return false;
    }
    offerFocus(ClipRect{ReplayX, ReplayY, ReplayX + ReplayW, ReplayY + ReplayH}, "Replay");
    const bool hovered = ReplayX <= mouseX && mouseX < ReplayX + ReplayW && ReplayY <= mouseY &&
                         mouseY < ReplayY + ReplayH;
    const int d = hovered ? 1 : 0;
    fillBackBufferRect(ReplayX + d, ReplayY + d, ReplayW, ReplayH, 20, 90, 40);
    fillBackBufferRect(ReplayX + d + 2, ReplayY + d + 2, ReplayW - 4, ReplayH - 4,
                       hovered ? 60 : 40, hovered ? 150 : 120, 60);
    text("Replay", ReplayX + (ReplayW - textWidth("Replay", fontArial20)) / 2 + d, ReplayY + 4 + d,
         0xFFFFFF, fontArial20);
    if (hovered && leftClicked()) {
        playSound(soundClick2, 0);
        startReplay();
        return true;
    }
    return false;
}
} // namespace

void drawResultsScreen() {
    leftThisFrame = false;
    // Before the lots below put level runners in an order: exotic pools share a dead heat.
    keepExoticFinish();
    keepCrowdGoing();

    drawSprite(&resultsBackdrop);
    if (betPanel.y > 10) {
        betPanel.y -= 5;
    }
    drawSprite(&betPanel);

    static constexpr int nameY[PLAYER_COUNT_MAX + 1] = {0, 213, 245, 277, 309};
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        text(player(n).name, 542, nameY[n], 200, fontComic14);
    }
    drawBetPanel(true);

    if (okButtonStep() || replayButtonStep()) {
        return;
    }
    // The results wait while a panel (the day's statement) is read over them.
    const bool reading = infoPanelOpen();
    if (!reading && resultsAdvanceDue()) {
        leaveResults();
        return;
    }

    char s[32];
    std::snprintf(s, sizeof s, "%02d : %02.0f", settings.postMinutes, settings.postSeconds);
    text(s, 300, 155, 0x00A0FF, fontArial25);
    // The final's results wait for the champion: its clock stands still.
    if (settings.stakesRound != 4 && !reading) {
        tickPostTime();
    }

    std::snprintf(s, sizeof s, "%i", settings.raceNumber);
    text(s, settings.raceNumber == 10 ? 630 : 635, 525, 0x00A0FF, fontArial30);

    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        resolveTiesOf(slot);
        drawRunnerRow(slot);
        drawPurseShares(slot);
    }

    text("--Based on a $2 bet.", 375, 300, 0x0000BE, fontComic17);
    drawExoticPayouts();

    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        if (ticketsOnCurrentRace(player(n)) > 0) {
            betPayout(n);
        } else if (exoticsSettleOnCurrentRace(player(n))) {
            std::snprintf(s, sizeof s, "EX $%i", settlement(n).exotics);
            text(s, 610, payoutY[n], GREEN, fontComic17);
        } else {
            text("No Bets", 610, payoutY[n], GREEN, fontComic17);
        }
    }

    ownerRaceUpdate();
    endOfDayCheck();
}

// settleBet leaves the winnings as they were when the place does not settle the bet, so a runner
// finishing fourth shows the $0 of the last reset.
void betPayout(int number) {
    settleBet(number);
    char s[24];
    std::snprintf(s, sizeof s, "$%i", settlement(number).winnings);
    text(s, 615, payoutY[number], GREEN, fontComic17);
}

void leaveResults(NextCard card) {
    leftThisFrame = true;
    destroySprite(&resultsBackdrop);
    if (settings.stakesRound >= 1 && settings.stakesRound <= 3) {
        eliminateStakesLosers();
    }
    keepExoticFinish();
    creditSettlements();
    logSettledRace();
    recordRaceHistories(); // the places as settled, dated by the race just run
    noteRaceSettled();
    recordPurses();
    if (settings.stakesRound == 4) {
        recordStakesChampion();
    }
    endSchedulesOfCurrentRace();
    noteTodaysRunners();
    carryDailyDoubles(); // before the per-race reset clears this race's tickets
    setGameState(STATE_BETTING);
    if (settings.stakesRound == 4) {
        showStakesChampion();
    }
    const int32_t raceDay[3] = {settings.day, settings.month, settings.year};
    advanceRace();
    saveRunners();
    resetForNextRace();
    if (raceDay[0] != settings.day || raceDay[1] != settings.month || raceDay[2] != settings.year) {
        // The day of the race just credited is over (an ordinary day or a stakes round): its
        // best days, and the next day's statement from here, so the fees of its first card are
        // its own.
        recordBestDays(raceDay);
        startLedgerDay();
    }
    if (card == NextCard::Now) {
        ensureRaceCard();
        // The race settled, the players as the next race finds them; then the calendar, which
        // settings.stn holds (the race the game is on, its date, the days to the stakes, the
        // series' round), so a Continue after any stop resumes at the race they were on. When
        // game.sav cannot be written the calendar stays with the players it last saved.
        if (saveGame()) {
            saveSettings();
        }
    }
}

bool resultsLeft() {
    return leftThisFrame;
}

void resetForNextRace() {
    resetRaceForNextRace();
    cardGate = {};
    postStartDelay = 100;
    resetOddsTimer();
    resetSettlements();
    endOfDayDelay = 0;
    clearBetsForNextRace();
    resetCardForNextRace();
    armOwnerRaceUpdate();
    advanceStakes();
    setSpritePosition(&betPanel, 378, 45);
}

void resetResultsScreen() {
    leftThisFrame = false;
}
