// SPDX-License-Identifier: GPL-3.0-or-later
// The betting screen: the card, the calendar, the post time, the bankrolls and bets, and the
// bet dialog.
#include "betting/betting_screen.h"

#include "betting/bet_slip_screen.h"
#include "betting/bets.h"
#include "betting/book_odds.h"
#include "betting/end_of_day_screen.h"
#include "betting/exotic_tickets.h"
#include "betting/high_scores.h"
#include "betting/payouts.h"
#include "betting/results_screen.h"
#include "book/book.h"
#include "data/calendar.h"
#include "data/game_state.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "data/stakes_field.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/framerate.h"
#include "platform/input.h"
#include "platform/modal.h"
#include "platform/sound.h"
#include "race/race.h"
#include "resources/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Draws the betting screen and handles its clicks in the same pass: each step function draws its
// sprites, tests the mouse against them and moves them for the next frame. A click on a horse
// button sets chosenHorse and opens the dialog, whose commands record the bet type in
// pendingBetType and hand the typed amount to placeBetFor. Most of what is drawn follows
// currentPlayer, which the player icons change. The bet panel's text is placed from its sprite's
// position, so that has to be set before the panel is drawn.
constexpr uint32_t RED = 200;

// The date heading keeps the last text it showed through month 11, which has no name. Lives
// for the whole run.
char dateHeading[48] = "";

bool over(const Sprite& sprite) {
    return spriteContainsPoint(&sprite, mouseX, mouseY) != 0;
}

int x(const Sprite& s) {
    return static_cast<int>(s.x);
}
int y(const Sprite& s) {
    return static_cast<int>(s.y);
}

// Slots count from 0 while horse numbers count from 1, so horse n stands on rowY(n - 1): horse 1
// at 250, horse 10 at 502.
int rowY(int slot) {
    return 250 + 28 * slot;
}

void text(const char* s, int px, int py, uint32_t colour, GameFont font) {
    drawText(s, px, py, colour, backBuffer, font);
}

struct Place {
    int x, y;
};
// Indexed by player number; entry 0 is only a filler.
constexpr Place iconPlaces[PLAYER_COUNT_MAX + 1] = {
    {0, 0}, {180, 105}, {215, 105}, {260, 105}, {300, 105}};

struct ButtonPlaces {
    Place normal, highlighted;
};
// Indexed by horse number, entry 0 unused. The highlighted places are given one by one because the
// shift is not uniform: button 3 moves up and left, button 9 moves by two pixels down and right.
constexpr ButtonPlaces horseButtonPlaces[RUNNER_COUNT + 1] = {
    {},
    {{152, 245}, {153, 246}},
    {{152, 273}, {153, 274}},
    {{152, 301}, {151, 300}},
    {{152, 329}, {153, 330}},
    {{152, 357}, {153, 358}},
    {{152, 385}, {153, 386}},
    {{152, 413}, {153, 414}},
    {{152, 441}, {153, 442}},
    {{152, 469}, {154, 471}},
    {{138, 497}, {139, 498}},
};

// The daily double's will-pays once its first leg (the race before) has been run: they take
// the races column's place on this card, the races being in each horse's form.
bool willPaysShown(WillPays& pays) {
    const ExoticBook* firstLeg = previousExoticBook();
    const ExoticBook* book = readyExoticBook();
    return firstLeg && book && dailyDoubleWillPays(*firstLeg, *book, pays);
}

std::string willPayText(int32_t cents) {
    if (cents <= 0) {
        return "-";
    }
    char s[24];
    if (cents < 100000) {
        std::snprintf(s, sizeof s, "$%i.%02i", cents / 100, cents % 100);
    } else {
        std::snprintf(s, sizeof s, "$%i", cents / 100);
    }
    return s;
}

void drawCard() {
    WillPays pays;
    const bool willPays = willPaysShown(pays);
    const Player& p = player(currentPlayer);
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const Runner& r = runners[i];
        if (!r.filled) {
            continue;
        }
        const int py = rowY(i);
        char s[32];
        text(r.name, 215, py, 0x324B32, fontComic17);
        winOddsText(i, OddsStyle::Card, s, sizeof s);
        text(s, 385, py, 0x640064, fontComic17);
        const int32_t record[] = {r.races, r.wins, r.places, r.shows};
        const int columns[] = {550, 620, 685, 750};
        for (int c = willPays ? 1 : 0; c < 4; ++c) {
            std::snprintf(s, sizeof s, "%i", record[c]);
            text(s, columns[c], py, 0x0A0AAF, fontComic17);
        }
        if (willPays) {
            // Red where the player holds a double standing on the horse.
            const bool held = doublesReturnIfWins(p, i) > 0;
            const std::string pay = willPayText(pays.cents[i]);
            text(fitText(pay.c_str(), "", fontComic14, 68).c_str(), 527, py + 2,
                 held ? RED : 0x0A6E0A, fontComic14);
        }
    }
}

void drawCalendar() {
    // When monthName gives null the old heading stays in the buffer and is drawn again, day and
    // year included.
    if (const char* month = monthName(settings.month)) {
        std::snprintf(dateHeading, sizeof dateHeading, "%s %i, %i", month, settings.day,
                      settings.year);
    }
    text(dateHeading, 650, 90, 0, fontArial20);
    char s[48];
    std::snprintf(s, sizeof s, "Days until stakes: %i", settings.daysUntilStakes);
    text(s, 650, 108, RED, fontComic17);
}

void drawMoney() {
    drawSprite(&moneyIcon);
    char s[24];
    std::snprintf(s, sizeof s, "%i", player(currentPlayer).money);
    // A fortune of ten figures still ends inside the screen, in a smaller face if need be.
    const int left = x(moneyIcon) + 30;
    GameFont font = fontArial30;
    for (GameFont smaller : {fontArial25, fontArial20}) {
        if (left + textWidth(s, font) > 796) {
            font = smaller;
        }
    }
    text(s, left, y(moneyIcon), RED, font);
}

void drawHeadings() {
    text("#", 152, 210, 0x006F00, fontArial30);
    text("name", 220, 210, 0x910A0A, fontArial20);
    text("odds", 380, 210, 0x826400, fontArial20);
    text("bets", 450, 210, 0x006E00, fontArial20);
    WillPays pays;
    if (willPaysShown(pays)) {
        text("DD pays", 522, 210, 0x0A6E0A, fontArial20);
        char s[32];
        std::snprintf(s, sizeof s, "$2 with #%i", pays.firstLegWinner);
        text(s, 527, 233, 0x0A6E0A, fontComic14);
    } else {
        text("races", 535, 210, 0x0A0AAF, fontArial20);
    }
    text("wins", 605, 210, 0xAA5A28, fontArial20);
    text("places", 665, 210, 0xAA5A28, fontArial20);
    text("shows", 735, 210, 0xAA5A28, fontArial20);
}

void trackButtonStep() {
    offerFocus(trackButton, "Go out to the track");
    drawSprite(&trackButton);
    const bool hovered = over(trackButton);
    if (hovered) {
        text("Go out to the track!", 150, 575, RED, fontComic17);
        if (leftClicked()) {
            playSound(soundClick1, 0);
            setGameState(STATE_RACE);
            // The post parade: the gate opens only when the post time has run out.
            raceRunning = 0;
            setSpritePosition(&betPanel, 343, 45);
        }
    }
    setSpritePosition(&trackButton, hovered ? 691 : 690, hovered ? 531 : 530);
}

// Player 1's icon counts only in a game of two or more, because a lone player's icon is not drawn
// and must not react to the mouse. The others need a game that reaches their number: with three
// players, 2 and 3 take part and 4 does not.
bool takesPart(int n) {
    return n == 1 ? settings.playerCount > 1 : settings.playerCount >= n;
}

void playerIconsStep() {
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        Sprite& icon = playerIcon[n];
        if (takesPart(n) && settings.playerCount > 1) {
            char name[16];
            std::snprintf(name, sizeof name, "Player %i", n);
            offerFocus(icon, name);
        }
        const bool hovered = takesPart(n) && over(icon);
        if (hovered) {
            text(player(n).name, x(icon), y(icon) - 15, 0x006E00, fontComic14);
            if (leftClicked()) {
                currentPlayer = n;
            }
        }
        setSpritePosition(&icon, iconPlaces[n].x + (hovered ? 2 : 0),
                          iconPlaces[n].y + (hovered ? 4 : 0));
    }

    // The current player's marker under the icon, and the name at the foot of the card. The
    // first icon is the narrowest: a single caret, centred under it, points at that player
    // alone where a row of four would reach under the second icon as well.
    static constexpr int markerDx[PLAYER_COUNT_MAX + 1] = {0, 2, 7, 8, 10};
    const Sprite& icon = playerIcon[currentPlayer];
    if (currentPlayer >= 2 || settings.playerCount != 1) {
        text("^", x(icon) + markerDx[currentPlayer], y(icon) + 50, 0x1E50AA, fontArial40);
    }
    text(player(currentPlayer).name, 155, 550, 175, fontArial30);

    if (settings.playerCount > 1) {
        for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
            drawSprite(&playerIcon[n]);
        }
    }
}

void slidePlates() {
    if (sBet.x > 370) {
        sBet.x -= 15;
        if (sBet.x <= 385) {
            playSound(soundCash, 0);
        }
    }
    if (sBet.y > 115) {
        sBet.y -= 15;
    }
    // The plates come home from wherever the last screen left them: the stable moves them
    // right, and a plate left there would lie under the other with the clock written across
    // both.
    slideSpriteToward(&sPostTimeText, 170, 180, 5);
    slideSpriteToward(&raceNumberPlate, 400, 180, 5);
}

void drawPostTimeAndRace() {
    char s[32];
    drawSprite(&sPostTimeText);
    std::snprintf(s, sizeof s, "%02d : %02.0f", settings.postMinutes, settings.postSeconds);
    text(s, x(sPostTimeText) + 120, y(sPostTimeText), 0x646464, fontArial20);
    // The text above shows the time before this tick. The tick is part of drawing, so this screen
    // moves the post time on once for each frame it draws.
    tickPostTime();

    drawSprite(&raceNumberPlate);
    std::snprintf(s, sizeof s, "%i", settings.raceNumber);
    text(s, x(raceNumberPlate) + 85, y(raceNumberPlate), 0x646464, fontArial20);
}

void drawStakesLine() {
    const int round = settings.stakesRound;
    // Round 0 means that no stakes series is being run, and stakesRacesInRound is asked only about
    // a real round.
    if (round == 0) {
        return;
    }
    text("*STAKES RACE*", 650, 170, RED, fontArial20);
    char s[48];
    std::snprintf(s, sizeof s, "Round %i/4   Race %i/%i", round, settings.stakesRace,
                  stakesRacesInRound(round));
    text(s, 675, 190, 0xC80A0A, fontComic14);
}

// A right click on a row of the card opens that horse's form.
void cardRowFormStep() {
    if (!rightClicked() || mouseX < 140) {
        return;
    }
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        if (rowY(slot) - 5 <= mouseY && mouseY < rowY(slot) + 23) {
            formSubjectOfRunner(slot, formSubject);
        }
    }
}

// An owner sees what the card took for their horse, in the gap between the headings and the
// first row (the book's notice has it while the book is made).
void drawEntryFeeLine() {
    const EntryFeePaid* paid = entryFeeForCurrentRace(currentPlayer);
    if (!paid) {
        return;
    }
    char s[96];
    std::snprintf(s, sizeof s, "Entry fee $%i paid for %s, race %i", paid->fee, paid->horse,
                  paid->race);
    text(s, 215, 233, 0x0A0A91, fontComic14);
}

void horseButtonsStep() {
    for (int n = 1; n <= RUNNER_COUNT; ++n) {
        drawSprite(&horseButton[n]);
    }
    // The number keys pick a horse as a click on its number does: 1 to 9, and 0 for the tenth.
    int keyed = 0;
    for (int n = 1; n <= RUNNER_COUNT; ++n) {
        if (keyWentDown(static_cast<uint8_t>(0x01 + n))) { // the row of 1..9, 0 above the letters
            keyed = n;
        }
    }
    for (int n = 1; n <= RUNNER_COUNT; ++n) {
        Sprite& button = horseButton[n];
        char name[16];
        std::snprintf(name, sizeof name, "Horse %i", n);
        offerFocus(button, name);
        const bool hovered = over(button);
        const Place at = hovered ? horseButtonPlaces[n].highlighted : horseButtonPlaces[n].normal;
        setSpriteFrame(&button, hovered ? 1 : 0);
        setSpritePosition(&button, at.x, at.y);
        if ((hovered && leftClicked()) || (keyed == n && runners[n - 1].filled)) {
            chosenHorse = n;
            openBetDialog();
            keyed = 0;
        }
    }
}
} // namespace

namespace {
void ticketsColumnStep();
} // namespace

void drawBettingScreen() {
    // A player of an earlier, larger game cannot hold the turn in this one.
    if (currentPlayer < 1 || currentPlayer > settings.playerCount) {
        currentPlayer = 1;
    }
    drawCard();
    drawCalendar();
    setSpriteFrame(&sBet, 0);
    drawSprite(&sBet);
    setSpritePosition(&betPanel, 515, 65);
    drawBetPanel();
    drawMoney();
    drawHeadings();
    drawBetsColumn();
    ticketsColumnStep();
    trackButtonStep();
    playerIconsStep();
    slidePlates();
    drawPostTimeAndRace();
    drawStakesLine();
    horseButtonsStep();
    exoticsButtonStep();
    cardRowFormStep();
    text("^  Press horse number to place bet.", 155, 532, RED, fontComic17);
    // In an owner game the Stable button stands at x 580: the hint keeps clear of it.
    const int hintRight = gameMode == MODE_OWNER ? 574 : 790;
    const char* hint = "Right click a horse for its form.";
    if (455 + textWidth(hint, fontComic14) > hintRight) {
        hint = "Right click: form.";
    }
    text(hint, std::min(455, hintRight - textWidth(hint, fontComic14)), 536, 0x0A0AAF, fontComic14);
    if (bookBeingMade()) {
        text("making the book\u2026", 370, 230, 0x640064, fontComic14);
    } else {
        drawEntryFeeLine();
    }
}

namespace {
const char* typeWord(int32_t type) {
    return type == BET_WIN ? "Win" : type == BET_PLACE ? "Place" : "Show";
}

// The tickets of one row of the card: "$1000 - Show" alone, or "$2 W  $5 S" for several, in
// the face that fits the column before the races figures (at 550); two lines of the small
// face before the rest is counted ("+3").
void drawRowTickets(const Player& p, int slot) {
    constexpr int Left = 450;
    constexpr int Width = BetsColumnRight - Left;
    const Ticket* row[TICKETS_PER_RACE];
    int count = 0;
    for (int i = 0; i < ticketsOnCurrentRace(p); ++i) {
        if (p.tickets.tickets[i].horse == slot + 1) {
            row[count++] = &p.tickets.tickets[i];
        }
    }
    if (count == 0) {
        return;
    }
    char s[48];
    const int py = rowY(slot);
    if (count == 1) {
        std::snprintf(s, sizeof s, "$%i - %s", row[0]->amount, typeWord(row[0]->type));
        for (GameFont font : {fontComic17, fontComic14}) {
            if (textWidth(s, font) <= Width) {
                text(s, Left, font == fontComic17 ? py : py + 2, RED, font);
                return;
            }
        }
    }
    std::string lines[2];
    int line = 0;
    for (int i = 0; i < count && line < 2; ++i) {
        std::snprintf(s, sizeof s, "$%i %c", row[i]->amount, typeWord(row[i]->type)[0]);
        const std::string joined = lines[line].empty() ? s : lines[line] + "  " + s;
        if (textWidth(joined.c_str(), fontComic14) <= Width || lines[line].empty()) {
            lines[line] = joined;
            continue;
        }
        if (line == 1) {
            lines[1] += " +" + std::to_string(count - i);
            break;
        }
        lines[++line] = s;
    }
    const int height = gameFontHeight(fontComic14);
    const int top = lines[1].empty() ? py + 2 : py - height / 2 + 4;
    for (int l = 0; l < 2 && !lines[l].empty(); ++l) {
        text(lines[l].c_str(), Left, top + l * (height - 2), RED, fontComic14);
    }
}
} // namespace

std::string ticketText(const Ticket& t) {
    char s[160];
    std::snprintf(s, sizeof s, "$%i on #%i to %s, taken at %s%s", t.amount, t.horse,
                  betTypeName(t.type), ticketOddsText(t).c_str(),
                  honestBook() ? ", the price fixed when the card was drawn"
                               : "; pays at the odds at the off");
    return s;
}

namespace {
// The pointer over a row's tickets in the bets column: the last ticket of that row tells what
// it is, and a click offers to cancel it for its stake back.
void ticketsColumnStep() {
    Player& p = player(currentPlayer);
    const int held = ticketsOnCurrentRace(p);
    if (held == 0 || mouseX < 445 || mouseX >= BetsColumnRight) {
        return;
    }
    const int slot = (mouseY - 246) / 28;
    if (mouseY < 246 || slot >= RUNNER_COUNT) {
        return;
    }
    int last = -1;
    for (int i = 0; i < held; ++i) {
        last = p.tickets.tickets[i].horse == slot + 1 ? i : last;
    }
    if (last < 0) {
        return;
    }
    const Ticket t = p.tickets.tickets[last];
    text(fitText(ticketText(t).c_str(), "", fontComic14, 640).c_str(), 150, 575, RED, fontComic14);
    if (!leftClicked()) {
        return;
    }
    char question[160];
    std::snprintf(question, sizeof question, "Cancel your $%i on #%i to %s? The $%i comes back.",
                  t.amount, t.horse, betTypeName(t.type), t.amount);
    holdFrameRate();
    flipToGdi();
    if (askYesNo("Cancel Ticket", question) == MODAL_YES && cancelTicket(currentPlayer, last)) {
        playSound(soundCash, 0);
        saveGame();
    }
}
} // namespace

void drawBetsColumn() {
    const Player& p = player(currentPlayer);
    const std::string exotics = exoticTicketsLine(p);
    if (!exotics.empty()) {
        // Beside the player's name at the foot of the card, clear of the horses' rows and of
        // the name however long it is.
        const std::string line = "Exotics: " + exotics;
        const int left = std::max(255, 155 + textWidth(p.name, fontArial30) + 12);
        text(fitText(line.c_str(), "", fontComic14, 535 - left).c_str(), left, 560, RED,
             fontComic14);
    }
    if (ticketsOnCurrentRace(p) == 0) {
        text("None", 450, rowY(0), RED, fontComic17);
        return;
    }
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        drawRowTickets(p, slot);
    }
}

std::string ticketsLine(const Player& p) {
    const int held = ticketsOnCurrentRace(p);
    if (held == 0) {
        return "No Bets";
    }
    const Ticket& first = p.tickets.tickets[0];
    char s[64];
    if (held == 1) {
        std::snprintf(s, sizeof s, "$%i on #%i to %s", first.amount, first.horse,
                      betTypeName(first.type));
        return s;
    }
    std::string line;
    for (int i = 0; i < held; ++i) {
        const Ticket& t = p.tickets.tickets[i];
        std::snprintf(s, sizeof s, "%s$%i #%i %c", i ? ", " : "", t.amount, t.horse,
                      betTypeName(t.type)[0]);
        line += s;
    }
    return line;
}

namespace {
// Every ticket of a player on the current race, each as short as it can be said ("$5 #3 W",
// "EX 5-3 $10"), in the order placed: win, place and show, then the exotic tickets and the
// daily doubles carried here.
std::vector<std::string> ticketWords(const Player& p) {
    std::vector<std::string> words;
    const int held = ticketsOnCurrentRace(p);
    for (int i = 0; i < held; ++i) {
        const Ticket& t = p.tickets.tickets[i];
        char s[32];
        std::snprintf(s, sizeof s, "$%i #%i %c", t.amount, t.horse, betTypeName(t.type)[0]);
        words.push_back(s);
    }
    for (int k = 0; exoticsOnCurrentRace(p) && k < p.exotics.count; ++k) {
        char s[48];
        exoticTicketText(p.exotics.tickets[k], s, sizeof s);
        words.push_back(s);
    }
    for (int k = 0; doublesOnCurrentRace(p) && k < p.doubles.count; ++k) {
        char s[48];
        exoticTicketText(p.doubles.tickets[k], s, sizeof s);
        words.push_back(std::string(s) + " 2nd leg");
    }
    return words;
}

// The words in lines of at most `width` pixels, a comma between words on a line.
std::vector<std::string> wrapWords(const std::vector<std::string>& words, GameFont font,
                                   int width) {
    std::vector<std::string> lines;
    for (const std::string& w : words) {
        if (!lines.empty() && textWidth((lines.back() + ", " + w).c_str(), font) <= width) {
            lines.back() += ", " + w;
        } else if (textWidth(w.c_str(), font) <= width) {
            lines.push_back(w);
        } else {
            // A ticket too wide for a line of its own gives way in its picks, never its stake.
            const std::size_t cut = w.rfind(' ');
            const std::string head = cut == std::string::npos ? w : w.substr(0, cut);
            const std::string tail = cut == std::string::npos ? "" : w.substr(cut);
            lines.push_back(fitText(head.c_str(), tail.c_str(), font, width));
        }
    }
    return lines;
}

// Frames each page of a player's ticket lines stands on the panel: a second and a half.
constexpr int PanelPageFrames = 90;
// Counts the frames the panel has been drawn with every ticket; zeroed with the betting screens.
uint32_t panelFrames = 0;

// On the race and results screens the panel is the only list of the players' tickets: each
// player's line turns through every ticket, a line at a time, so the panel keeps its size and
// covers nothing of the race.
void drawEveryTicketPanel(int px, int py) {
    const uint32_t page = panelFrames++ / PanelPageFrames;
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        const Player& p = player(n);
        const int top = py + 29 + 26 * (n - 1);
        const std::vector<std::string> words = ticketWords(p);
        std::vector<std::string> lines = words.empty() ? std::vector<std::string>{"No Bets"}
                                                       : wrapWords(words, fontComic14, 118);
        // More than a line: each line leaves room for the page it is ("2/5") at its end.
        if (lines.size() > 1) {
            lines = wrapWords(words, fontComic14, 118 - textWidth(" 99/99", fontComic14));
        }
        char money[24];
        std::snprintf(money, sizeof money, " - $%i", p.money);
        text(fitText(p.name, money, fontComic14, 118).c_str(), px + 10, top, 0xC80000, fontComic14);
        const size_t shown = page % lines.size();
        text(lines[shown].c_str(), px + 10, top + 11, RED, fontComic14);
        if (lines.size() > 1) {
            char count[16];
            std::snprintf(count, sizeof count, "%zu/%zu", shown + 1, lines.size());
            text(count, px + 128 - textWidth(count, fontComic14), top + 11, 0xC80000, fontComic14);
        }
    }
}
} // namespace

void drawBetPanel(bool everyTicket) {
    const int px = x(betPanel);
    const int py = y(betPanel);
    if (everyTicket) {
        drawEveryTicketPanel(px, py);
        return;
    }
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        const Player& p = player(n);
        const int top = py + 29 + 26 * (n - 1);
        char money[24];
        std::snprintf(money, sizeof money, " - $%i", p.money);
        // A long name gives way to the money, which must be read whole.
        const std::string s = fitText(p.name, money, fontComic14, 118);
        text(s.c_str(), px + 10, top, 0xC80000, fontComic14);
        std::string line = ticketsLine(p);
        // The panel is 134 pixels wide. Beside win, place or show tickets the exotic tickets are
        // counted on the name's line, where the money leaves room; alone they are listed as far
        // as they fit.
        const int held = exoticsOnCurrentRace(p) ? p.exotics.count : 0;
        if (held > 0 && ticketsOnCurrentRace(p) == 0) {
            line = exoticTicketsLine(p);
        } else if (held > 0) {
            char more[16];
            std::snprintf(more, sizeof more, "+%i EX", held);
            const int after = px + 10 + textWidth(s.c_str(), fontComic14) + 6;
            if (after + textWidth(more, fontComic14) <= px + 128) {
                text(more, after, top, RED, fontComic14);
            }
        }
        text(fitText(line.c_str(), "", fontComic14, 118).c_str(), px + 10, top + 11, RED,
             fontComic14);
    }
}

void openBetDialog() {
    holdFrameRate();
    // In Honest book mode the dialog tells what the bet would return, so the book must be
    // complete first (it takes well under a second).
    const Book* book = honestBook() ? waitForBook() : nullptr;
    const int slot = chosenHorse - 1;
    if (book) {
        betOffersText(*book, slot, betReturnText, sizeof betReturnText);
    }
    char odds[24];
    winOddsText(slot, OddsStyle::Card, odds, sizeof odds);
    std::snprintf(betHorseText, sizeof betHorseText, "#%i %.27s, %s%s", chosenHorse,
                  slot >= 0 && slot < RUNNER_COUNT ? runners[slot].name : "", odds,
                  book ? " to win" : " now");
    std::snprintf(betNoteText, sizeof betNoteText, "%s",
                  book ? "Prices fixed when the card was drawn." : "Pays at the odds at the off.");
    // Beside the horse's row, never over its name, odds or tickets.
    const int row = rowY(slot < 0 ? 0 : slot >= RUNNER_COUNT ? RUNNER_COUNT - 1 : slot);
    placeNextDialogClearOf(BetDialogX, row - 4, row + 24);
    flipToGdi();
    runGameDialog(book ? "PLACE_BET_BOOK_DIALOG" : "PLACE_BET_DIALOG");
}

namespace {
void showReturnLine(Dialog* dialog) {
    if (const Book* book = honestBook() ? readyBook() : nullptr) {
        char s[BetReturnTextSize];
        betReturnLine(*book, chosenHorse - 1, pendingBetType[currentPlayer],
                      dialogItemText(dialog, IDC_BET_AMOUNT), settings.daysUntilStakes, s,
                      sizeof s);
        setDialogItemText(dialog, IDC_BET_RETURN, s);
    }
}
} // namespace

void chooseBetType(Dialog* dialog, int controlId) {
    if (controlId < IDC_BET_WIN || controlId > IDC_BET_SHOW) {
        return;
    }
    checkRadioButton(dialog, IDC_BET_WIN, IDC_BET_SHOW, controlId);
    pendingBetType[currentPlayer] = BET_WIN - (controlId - IDC_BET_WIN);
    showReturnLine(dialog);
}

void betAmountTyped(Dialog* dialog) {
    showReturnLine(dialog);
}

void showPendingBetType(Dialog* dialog) {
    const int32_t type = pendingBetType[currentPlayer];
    if (isBetType(type)) {
        checkRadioButton(dialog, IDC_BET_WIN, IDC_BET_SHOW, IDC_BET_WIN + (BET_WIN - type));
    }
    showReturnLine(dialog);
}

void placeBet(Dialog* dialog) {
    const char* refusal = nullptr;
    switch (placeBetFor(currentPlayer, dialogItemText(dialog, IDC_BET_AMOUNT), &refusal)) {
    case BetOutcome::Accepted:
        playSound(soundCash, 0);
        endDialog(dialog, 1);
        saveGame(); // the stake is gone from the bankroll: the ticket must outlive the program
        return;
    case BetOutcome::NoType:
        flipToGdi();
        showMessage("Bet Type", betRefusalText(BetOutcome::NoType));
        return;
    case BetOutcome::BadStake:
        flipToGdi();
        showMessage("Amount Error", refusal ? refusal : WholeDollarsText);
        return;
    case BetOutcome::NotEnoughMoney:
        flipToGdi();
        showMessage("Amount Error", betRefusalText(BetOutcome::NotEnoughMoney));
        return;
    case BetOutcome::TicketLimit:
        flipToGdi();
        showMessage("Ticket Limit", betRefusalText(BetOutcome::TicketLimit));
        return;
    case BetOutcome::NotOffered:
        flipToGdi();
        showMessage(NotOfferedTitle, betRefusalText(BetOutcome::NotOffered));
        return;
    case BetOutcome::NoRunner:
        flipToGdi();
        showMessage("No horse", betRefusalText(BetOutcome::NoRunner));
        return;
    }
}

void resetBettingScreens() {
    dateHeading[0] = '\0';
    panelFrames = 0;
    resetBets();
    resetBetSlip();
    resetDailyDoubleLegs();
    resetSettlements();
    resetResultsScreen();
    resetEndOfDay();
}
