// SPDX-License-Identifier: GPL-3.0-or-later
// The bet slip: a screen of its own for the exotic bets.
#include "betting/bet_slip_screen.h"

#include "betting/bets.h"
#include "betting/exotic_tickets.h"
#include "book/book.h"
#include "data/game_state.h"
#include "data/money.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// RGB565 fills, in the menus' colours.
constexpr uint16_t Gold = 0xF580;
constexpr uint16_t Cream = 0xFFBB;
constexpr uint16_t Green = 0x2C45;
constexpr uint16_t Paper = 0xFFFF;
constexpr uint16_t Lit = 0xFE60;
constexpr uint32_t Ink = textColour(30, 40, 35);
constexpr uint32_t Heading = textColour(20, 100, 45);
constexpr uint32_t Red = textColour(200, 0, 0);
constexpr uint32_t White = textColour(255, 255, 255);

// The card stands beside the menu column, which every screen keeps.
constexpr ClipRect Card{138, 66, 798, 598};
constexpr ExoticType SlipTypes[] = {ExoticType::Exacta, ExoticType::Quinella, ExoticType::Trifecta,
                                    ExoticType::Superfecta, ExoticType::DailyDouble};
constexpr int SlipTypeCount = 5;
constexpr const char* TypeRules[] = {
    "The two picked finish first and second, in order.",
    "The two picked finish first and second, either order.",
    "The three picked finish first, second and third, in order.",
    "The four picked finish first to fourth, in order.",
    "The one picked in each race wins this race and the next.",
};
constexpr const char* PlaceNames[] = {"1st", "2nd", "3rd", "4th"};
constexpr int QuickStakes[] = {2, 5, 10, 20};
// Room for any bankroll's digits and a sign, so nothing typed is cut off in silence.
constexpr size_t StakeChars = 12;
// The keys the stake box takes, the top row's and the keypad's alike. A "." or "-" is typed
// like a digit, so "1.5" or "-3" is refused with its rule instead of losing a key.
struct StakeKey {
    uint8_t key;
    char c;
};
constexpr StakeKey StakeKeys[] = {
    {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'},
    {0x08, '7'}, {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x0C, '-'}, {0x34, '.'},
    {0x47, '7'}, {0x48, '8'}, {0x49, '9'}, {0x4A, '-'}, {0x4B, '4'}, {0x4C, '5'},
    {0x4D, '6'}, {0x4F, '1'}, {0x50, '2'}, {0x51, '3'}, {0x52, '0'}, {0x53, '.'},
};
constexpr uint8_t KeypadEnter = 0x9C;

// The slip as the player leaves it between visits, and the last message. Live for the run.
ExoticSlip slip{ExoticType::Exacta, {0, 0, 0, 0}, 0, false};
std::string stakeText = "2";
std::string message;
// The card the picks were made on: a new card starts the slip without them.
uint32_t slipCard = 0;
uint8_t keysBefore[256] = {};

bool over(const ClipRect& r) {
    return r.left <= mouseX && mouseX < r.right && r.top <= mouseY && mouseY < r.bottom;
}

void text(const char* s, int px, int py, uint32_t colour, GameFont font) {
    drawText(s, px, py, colour, backBuffer, font);
}

// A flat button: lit while chosen or under the pointer; true on its click.
bool button(const ClipRect& r, const char* label, bool chosen, GameFont font = fontComic17) {
    // The same number stands in every leg's column: the place tells the keyboard which.
    char name[64];
    std::snprintf(name, sizeof name, "%s at %i,%i", label, r.left, r.top);
    offerFocus(r, name);
    const bool hovered = over(r);
    fillBackBufferRect(r, Gold);
    fillBackBufferRect({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, chosen    ? Green
                                                                           : hovered ? Lit
                                                                                     : Paper);
    const int w = textWidth(label, font);
    const int h = gameFontHeight(font);
    text(label, (r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, chosen ? White : Ink, font);
    if (hovered && leftClicked()) {
        playSound(soundClick1, 0);
        return true;
    }
    return false;
}

bool pressed(uint8_t key) {
    return keyState[key] != 0 && keysBefore[key] == 0;
}

// The slip's stake box read by the rule every stake box follows.
StakeReading slipStake() {
    return readStake(stakeText, settings.daysUntilStakes);
}

std::string priceText(int32_t hundredths) {
    char s[32];
    std::snprintf(s, sizeof s, "%i.%02i - 1", hundredths / 100, hundredths % 100);
    return s;
}

bool dailyDouble() {
    return slip.type == ExoticType::DailyDouble;
}

bool keyed() {
    return slip.keyPlace != 0;
}

// A daily double holds its two picks in their races' places, either possibly empty; the other
// bets hold theirs in the order clicked.
void trimPicks() {
    if (dailyDouble()) {
        slip.picks[2] = slip.picks[3] = 0;
        slip.picked = (slip.picks[0] != 0 ? 1 : 0) + (slip.picks[1] != 0 ? 1 : 0);
        return;
    }
    if (!exoticBoxes(slip.type)) {
        slip.keyPlace = 0;
    }
    if (keyed()) {
        // A key keeps its horse and partners; a place past the type's moves to its last.
        slip.keyPlace = std::min(slip.keyPlace, exoticPicks(slip.type));
        slip.picks[1] = slip.picks[2] = slip.picks[3] = 0;
        slip.picked = slip.picks[0] != 0 ? 1 : 0;
        return;
    }
    int32_t kept[4] = {};
    int n = 0;
    for (int32_t pick : slip.picks) {
        if (pick != 0 && n < exoticPicks(slip.type)) {
            kept[n++] = pick;
        }
    }
    std::memcpy(slip.picks, kept, sizeof kept);
    slip.picked = n;
}

// A daily double's pick in race `leg` (0 this race, 1 the next): clicked again, it is taken off.
void pickLeg(int leg, int number) {
    slip.picks[leg] = slip.picks[leg] == number ? 0 : number;
    trimPicks();
    message.clear();
}

// In a key, the first horse clicked is the key and every other one clicked runs with it.
void pickForKey(int number) {
    message.clear();
    if (slip.picks[0] == number) {
        slip.picks[0] = 0;
        slip.picked = 0;
        return;
    }
    if (slip.picks[0] == 0) {
        slip.picks[0] = number;
        slip.picked = 1;
        slip.keyWith &= ~(1 << (number - 1));
        return;
    }
    slip.keyWith ^= 1 << (number - 1);
}

void pick(int number) {
    if (keyed()) {
        pickForKey(number);
        return;
    }
    for (int i = 0; i < slip.picked; ++i) {
        if (slip.picks[i] == number) {
            // Clicked again: off the slip, the later picks move up a place.
            std::memmove(slip.picks + i, slip.picks + i + 1,
                         sizeof(int32_t) * static_cast<size_t>(3 - i));
            slip.picks[3] = 0;
            --slip.picked;
            message.clear();
            return;
        }
    }
    if (slip.picked >= exoticPicks(slip.type)) {
        message = std::string(exoticTypeName(slip.type)) + " picks " +
                  std::to_string(exoticPicks(slip.type)) + ": click a picked horse to take it off.";
        return;
    }
    slip.picks[slip.picked++] = number;
    message.clear();
}

// The card's exotic book and the next card's, made on worker threads: a frame never waits for
// them (on two cores they take seconds), but a run on the fixed clock does, so its frames do
// not depend on how fast the machine's threads made them.
const ExoticBook* slipBook() {
    return fixedStepClock() ? waitForExoticBook() : readyExoticBook();
}
const ExoticBook* nextSlipBook() {
    return fixedStepClock() ? waitForAheadExoticBook() : readyAheadExoticBook();
}

void place() {
    const StakeReading stake = slipStake();
    if (stake.refusal) {
        message = stake.refusal;
        bugLogWritef("Bet slip refused: %s", message.c_str());
        return;
    }
    const ExoticBook* book = slipBook();
    const ExoticBook* next = dailyDouble() ? nextSlipBook() : nullptr;
    static const ExoticBook none{};
    const ExoticOutcome outcome =
        placeExoticFor(currentPlayer, book ? *book : none, slip, stake.amount, next);
    if (outcome == ExoticOutcome::Accepted) {
        // The total is gone from the bankroll: the ticket must outlive the program before the
        // slip says it is placed.
        saveGame();
        playSound(soundCash, 0);
        const ExoticTickets& held = player(currentPlayer).exotics;
        char s[48];
        exoticTicketText(held.tickets[held.count - 1], s, sizeof s);
        message = std::string("Ticket placed: ") + s;
        return;
    }
    message = exoticRefusalText(outcome);
    bugLogWritef("Bet slip refused: %s", message.c_str());
}

void drawHeader() {
    fillBackBufferRect(Card, Gold);
    fillBackBufferRect({Card.left + 3, Card.top + 3, Card.right - 3, Card.bottom - 3}, Cream);
    text("Bet slip", 156, 72, Heading, fontArial30);
    char s[96];
    const Player& p = player(currentPlayer);
    std::snprintf(s, sizeof s, "  $%i", p.money);
    // Clear of "Back to the card": a long name gives way to the money.
    text(fitText(p.name, s, fontArial20, 160).c_str(), 470, 74, Red, fontArial20);
    std::snprintf(s, sizeof s, "Race %i   Post time %02d : %02.0f%s", settings.raceNumber,
                  settings.postMinutes, settings.postSeconds,
                  postClockWaitsForPanel ? "  (waits)" : "");
    text(s, 470, 98, Ink, fontComic17);
}

void typesStep() {
    for (int k = 0; k < SlipTypeCount; ++k) {
        const ClipRect r{156 + 126 * k, 124, 278 + 126 * k, 152};
        if (button(r, exoticTypeName(SlipTypes[k]), slip.type == SlipTypes[k], fontComic17)) {
            slip.type = SlipTypes[k];
            trimPicks();
            message.clear();
            bugLogWritef("Bet slip: %s", exoticTypeName(slip.type));
        }
        if (slip.type == SlipTypes[k]) {
            text(TypeRules[k], 156, 156, Ink, fontComic14);
        }
    }
}

// One race's field as a column of saddle-number buttons for the daily double; `picked` is its
// leg's pick. True with `clicked` set when a number was clicked.
bool legColumn(const Runner (&field)[RUNNER_COUNT], int left, int picked, int& clicked) {
    bool any = false;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const Runner& r = field[i];
        if (!r.filled) {
            continue;
        }
        const int top = 218 + 26 * i;
        char n[8];
        std::snprintf(n, sizeof n, "%i", i + 1);
        const bool chosen = picked == i + 1;
        const ClipRect box{left, top, left + 36, top + 23};
        const ClipRect row{left + 36, top, left + 150, top + 23};
        const bool hit = button(box, n, chosen, fontComic17);
        text(fitText(r.name, "", fontComic14, 100).c_str(), left + 42, top + 3, chosen ? Red : Ink,
             fontComic14);
        if (hit || (over(row) && leftClicked())) {
            clicked = i + 1;
            any = true;
        }
    }
    return any;
}

void dailyDoubleRunnersStep() {
    if (!dailyDoubleOnCard()) {
        text("No daily double on this race:", 156, 196, Red, fontComic17);
        text("the day has no next race to pair it with.", 156, 216, Red, fontComic17);
        return;
    }
    char s[32];
    std::snprintf(s, sizeof s, "Race %i", settings.raceNumber);
    text(s, 156, 176, Heading, fontArial20);
    std::snprintf(s, sizeof s, "Race %i", cardAhead.race.race);
    text(s, 306, 176, Heading, fontArial20);
    text("one horse in each race", 156, 198, Heading, fontComic14);
    int clicked = 0;
    if (legColumn(runners, 156, slip.picks[0], clicked)) {
        pickLeg(0, clicked);
    }
    if (legColumn(cardAhead.runners, 306, slip.picks[1], clicked)) {
        pickLeg(1, clicked);
    }
}

void runnersStep() {
    if (dailyDouble()) {
        dailyDoubleRunnersStep();
        return;
    }
    text(keyed() ? "Click the key horse, then the horses it runs with."
                 : "Click the saddle numbers in the order they must finish.",
         156, 176, Heading, fontComic14);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const Runner& r = runners[i];
        if (!r.filled) {
            continue;
        }
        const int top = 196 + 28 * i;
        int at = -1;
        for (int k = 0; k < slip.picked; ++k) {
            at = slip.picks[k] == i + 1 ? k : at;
        }
        char n[8];
        std::snprintf(n, sizeof n, "%i", i + 1);
        const ClipRect box{156, top, 196, top + 25};
        const ClipRect row{196, top, 450, top + 25};
        const bool partner = keyed() && at < 0 && (slip.keyWith & (1 << i)) != 0;
        const bool clicked = button(box, n, at >= 0 || partner, fontArial20);
        text(r.name, 206, top + 2, at >= 0 || partner ? Red : Ink, fontComic17);
        if (keyed() && at >= 0) {
            text((std::string("key ") + PlaceNames[slip.keyPlace - 1]).c_str(), 386, top + 2, Red,
                 fontComic17);
        } else if (partner) {
            text("with", 400, top + 2, Red, fontComic17);
        } else if (at >= 0) {
            text(slip.box ? "box" : PlaceNames[at], 400, top + 2, Red, fontComic17);
        }
        if (clicked || (over(row) && leftClicked())) {
            pick(i + 1);
        }
    }
}

void stakeStep() {
    text("Stake an order $", 470, 196, Ink, fontArial20);
    const ClipRect field{630, 192, 730, 220};
    fillBackBufferRect(field, Gold);
    fillBackBufferRect({field.left + 2, field.top + 2, field.right - 2, field.bottom - 2}, Paper);
    text((stakeText + "_").c_str(), field.left + 8, field.top + 3, Ink, fontArial20);
    for (int k = 0; k < 4; ++k) {
        const std::string label = "$" + std::to_string(QuickStakes[k]);
        if (button({470 + 60 * k, 228, 524 + 60 * k, 254}, label.c_str(), false)) {
            stakeText = std::to_string(QuickStakes[k]);
            message.clear();
        }
    }
    if (button({710, 228, 780, 254}, "Clear", false)) {
        stakeText.clear();
    }
    for (const StakeKey& k : StakeKeys) {
        if (pressed(k.key) && stakeText.size() < StakeChars) {
            stakeText += k.c;
            message.clear();
        }
    }
    if (pressed(0x0E) && !stakeText.empty()) { // Backspace
        stakeText.pop_back();
    }
}

// Straight (the picks in their order), a box (every order of them) or a key (one horse in one
// place, any of several in the others; a wheel: any of the field).
void boxStep() {
    if (dailyDouble()) {
        slip.box = false;
        slip.keyPlace = 0;
        return;
    }
    if (!exoticBoxes(slip.type)) {
        text("No box or key for a quinella: either order wins.", 470, 268, Ink, fontComic14);
        slip.box = false;
        slip.keyPlace = 0;
        return;
    }
    const int n = exoticPicks(slip.type);
    const int orders = n == 2 ? 2 : n == 3 ? 6 : 24;
    const std::string boxLabel = "Box (" + std::to_string(orders) + ")";
    const bool straight = !slip.box && !keyed();
    if (button({470, 262, 566, 290}, "Straight", straight) && !straight) {
        // The picks so far keep their order; a key's horse becomes the first.
        slip.box = false;
        slip.keyPlace = 0;
        slip.keyWith = 0;
        trimPicks();
        bugLogWritef("Bet slip: straight");
        message.clear();
    }
    if (button({572, 262, 668, 290}, boxLabel.c_str(), slip.box)) {
        slip.box = !slip.box;
        if (slip.box && keyed()) {
            slip.keyPlace = 0;
            slip.keyWith = 0;
            trimPicks();
        }
        bugLogWritef("Bet slip: box %s", slip.box ? "on" : "off");
        message.clear();
    }
    if (button({674, 262, 780, 290}, "Key / wheel", keyed()) && !keyed()) {
        // The first horse picked is the key in first place; the others run with it.
        slip.box = false;
        slip.keyPlace = 1;
        slip.keyWith = 0;
        for (int i = 1; i < slip.picked; ++i) {
            slip.keyWith |= 1 << (slip.picks[i] - 1);
        }
        trimPicks();
        bugLogWritef("Bet slip: key");
        message.clear();
    }
}

// A key's place and the wheel: every other runner of the card with the key.
void keyStep() {
    if (!keyed() || dailyDouble()) {
        return;
    }
    text("Key in", 470, 440, Ink, fontComic17);
    for (int k = 0; k < exoticPicks(slip.type); ++k) {
        const ClipRect r{530 + 50 * k, 436, 576 + 50 * k, 462};
        if (button(r, PlaceNames[k], slip.keyPlace == k + 1, fontComic17)) {
            slip.keyPlace = k + 1;
            bugLogWritef("Bet slip: key in %s", PlaceNames[k]);
            message.clear();
        }
    }
    int32_t field = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        field |= runners[i].filled ? 1 << i : 0;
    }
    field = keyPartners(slip.picks[0], field);
    const bool wheel = slip.picks[0] != 0 && keyPartners(slip.picks[0], slip.keyWith) == field;
    if (button({730, 436, 780, 462}, "All", wheel, fontComic17)) {
        slip.keyWith = wheel ? 0 : field;
        bugLogWritef("Bet slip: wheel %s", wheel ? "off" : "on");
        message.clear();
    }
}

void quoteLines() {
    const ExoticBook* book = readyExoticBook();
    const ExoticBook* next = dailyDouble() ? readyAheadExoticBook() : nullptr;
    char s[96];
    if (dailyDouble() && !dailyDoubleOnCard()) {
        return;
    }
    const StakeReading reading = slipStake();
    if (reading.refusal) {
        text(reading.refusal, 470, 300, Red, fontArial20);
        return;
    }
    const int32_t stake = reading.amount;
    if (!book || (dailyDouble() && !next)) {
        text("making the book\u2026", 470, 300, Ink, fontComic17);
        return;
    }
    const ExoticQuote q = quoteExotic(*book, slip, stake, next);
    if (q.orders == 0 && dailyDouble()) {
        text("Pick a horse in each race.", 470, 300, Ink, fontArial20);
        return;
    }
    if (q.orders == 0 && keyed()) {
        std::snprintf(s, sizeof s,
                      slip.picked ? "Pick %i or more to run with it." : "Pick a key horse.",
                      exoticPicks(slip.type) - 1);
        text(s, 470, 300, Ink, fontArial20);
        return;
    }
    if (q.orders == 0) {
        std::snprintf(s, sizeof s, "Pick %i horses.", exoticPicks(slip.type));
        text(s, 470, 300, Ink, fontArial20);
        return;
    }
    int32_t low = 0;
    int32_t high = 0;
    for (int k = 0; k < q.orders; ++k) {
        if (q.price[k].offered) {
            low = low == 0 || q.price[k].hundredths < low ? q.price[k].hundredths : low;
            high = std::max(high, q.price[k].hundredths);
        }
    }
    int32_t refused = 0;
    for (int k = 0; k < q.orders; ++k) {
        refused += q.price[k].offered ? 0 : 1;
    }
    if (!q.allOffered) {
        std::snprintf(s, sizeof s, "%i of %i orders Not offered", refused, q.orders);
        text(q.orders == 1 ? "Price: Not offered" : s, 470, 300, Red, fontArial20);
    } else if (q.orders == 1) {
        text(("Price " + priceText(high)).c_str(), 470, 300, Ink, fontArial20);
    } else {
        text(("Prices " + priceText(low) + " to " + priceText(high)).c_str(), 470, 300, Ink,
             fontArial20);
    }
    std::snprintf(s, sizeof s, "Total $%lli  (%i x $%i)", static_cast<long long>(q.total), q.orders,
                  stake);
    text(s, 470, 324, Ink, fontArial20);
    // A small box shows each order's own price, so a refused one can be told.
    if (q.orders > 1 && q.orders <= 6 && !keyed()) {
        std::string line;
        for (int k = 0; k < q.orders; ++k) {
            std::string order;
            for (int i = 0; i < exoticPicks(slip.type); ++i) {
                order += (i ? "-" : "") + std::to_string(q.order[k].slot[i] + 1);
            }
            line += order + " " +
                    (q.price[k].offered ? priceText(q.price[k].hundredths) : "Not offered") +
                    (k % 2 ? "\n" : "    ");
        }
        int py = 436;
        size_t from = 0;
        while (from < line.size()) {
            const size_t end = line.find('\n', from);
            text(line.substr(from, end - from).c_str(), 470, py, Ink, fontComic14);
            py += 16;
            from = end == std::string::npos ? line.size() : end + 1;
        }
    }
    if (q.bestReturn > 0) {
        std::snprintf(s, sizeof s, "%s $%i", q.orders == 1 ? "Returns" : "Returns up to",
                      q.bestReturn);
        text(s, 470, 348, Heading, fontArial20);
    }
}

void ticketsStep() {
    text("Your exotic tickets on this race", 156, 490, Heading, fontArial20);
    const Player& p = player(currentPlayer);
    const int held = exoticsOnCurrentRace(p) ? p.exotics.count : 0;
    if (held == 0 && !doublesOnCurrentRace(p)) {
        text("None", 156, 514, Red, fontComic17);
        return;
    }
    // Daily doubles carried from the race before: their second leg is this race, and they
    // can no longer be cancelled.
    for (int k = 0; doublesOnCurrentRace(p) && k < p.doubles.count; ++k) {
        const int at = held + k;
        char s[48];
        exoticTicketText(p.doubles.tickets[k], s, sizeof s);
        text((std::string(s) + " 2nd leg").c_str(), 156 + 210 * (at % 3), 514 + 22 * (at / 3),
             Heading, fontComic14);
    }
    for (int k = 0; k < held; ++k) {
        const int px = 156 + 210 * (k % 3);
        const int py = 514 + 22 * (k / 3);
        char s[48];
        exoticTicketText(p.exotics.tickets[k], s, sizeof s);
        text(s, px, py, Red, fontComic14);
        const ClipRect cancel{px + 150, py, px + 200, py + 19};
        if (button(cancel, "cancel", false, fontComic14) && cancelExoticFor(currentPlayer, k)) {
            saveGame();
            playSound(soundCash, 0);
            message = std::string("Cancelled: ") + s;
            return;
        }
    }
}
} // namespace

void exoticsButtonStep() {
    // Exotic prices come from the book; Classic's random odds have none to give them.
    if (!honestBook()) {
        return;
    }
    // Right of the bets panel, whose fourth player's tickets reach down to here.
    if (button({655, 178, 775, 204}, "Exotic bets", false, fontComic17)) {
        openBetSlip();
    }
}

void openBetSlip() {
    holdFrameRate();
    // The book's runners from likeliest winner down, for a bug report (and the window check,
    // which backs the likeliest).
    if (const ExoticBook* book = slipBook()) {
        int order[RUNNER_COUNT];
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            order[i] = i;
        }
        std::stable_sort(order, order + RUNNER_COUNT,
                         [book](int a, int b) { return book->wins[a] > book->wins[b]; });
        std::string ranks;
        for (int slot : order) {
            ranks += " " + std::to_string(slot + 1);
        }
        bugLogWritef("Bet slip: race %i, the book's likeliest winners%s", settings.raceNumber,
                     ranks.c_str());
    }
    message.clear();
    if (slipCard != cardsDrawn) {
        slipCard = cardsDrawn;
        slip.picked = 0;
        std::memset(slip.picks, 0, sizeof slip.picks);
    }
    std::memcpy(keysBefore, keyState, sizeof keysBefore);
    setGameState(STATE_BET_SLIP);
}

void drawBetSlipScreen() {
    drawHeader();
    typesStep();
    runnersStep();
    stakeStep();
    boxStep();
    keyStep();
    quoteLines();
    const bool enter = pressed(KEY_RETURN) || pressed(KeypadEnter);
    if (button({470, 374, 620, 406}, "Place ticket", false, fontArial20) || enter) {
        place();
    }
    if (button({630, 374, 780, 406}, "Clear picks", false, fontArial20)) {
        slip.picked = 0;
        slip.keyWith = 0;
        std::memset(slip.picks, 0, sizeof slip.picks);
        message.clear();
    }
    if (!message.empty()) {
        text(message.c_str(), 470, 412, Red, fontComic17);
    }
    ticketsStep();
    std::memcpy(keysBefore, keyState, sizeof keysBefore);
    // Escape, as on every card and panel, goes back as this button does.
    if (button({636, 72, 788, 102}, "Back to the card", false, fontArial20) ||
        keyWentDown(KEY_ESCAPE)) {
        setGameState(STATE_BETTING);
    }
}

const char* betSlipMessage() {
    return message.c_str();
}

void resetBetSlip() {
    slip = ExoticSlip{ExoticType::Exacta, {0, 0, 0, 0}, 0, false};
    stakeText = "2";
    message.clear();
    slipCard = 0;
    std::memset(keysBefore, 0, sizeof keysBefore);
}
