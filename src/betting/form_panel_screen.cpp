// SPDX-License-Identifier: GPL-3.0-or-later
// The form panel over the card or the stable: past-performance lines, the places picture and
// the record, for the horse formSubject names.
#include "betting/form_panel_screen.h"

#include "data/game_state.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "platform/assets.h"
#include "platform/display.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Over the card's rows, below the clock, the race number and the bankroll, and clear of "Go
// out to the track!", so nothing the player watches or reaches for next is covered.
constexpr int PanelX = InfoPanelX;
constexpr int PanelY = InfoPanelY;
constexpr int PanelW = InfoPanelW;
constexpr int PanelH = InfoPanelH;
constexpr int HeadY = PanelY + 38;
constexpr int LineY = PanelY + 56;
constexpr int LineStep = 18;
// The columns of a run line: date, race, place, number, odds, beaten, early.
constexpr int ColumnX[RunLineColumns] = {12, 100, 138, 218, 256, 310, 370};
constexpr const char* ColumnHead[RunLineColumns] = {"date", "race",   "place", "no.",
                                                    "odds", "beaten", "early"};
constexpr int PictureX = PanelX + 515;
constexpr int PictureY = PanelY + 56;
constexpr int PictureH = 90;
constexpr int BarW = 13;

constexpr uint32_t Ink = textColour(20, 20, 90);
constexpr uint32_t Title = textColour(145, 10, 10);
constexpr uint32_t Hint = textColour(80, 35, 35);

// Escape was up since the panel last took it: one close per press.
bool escapeLatch = true;
// The button that closed the panel is still down.
bool swallowingClick = false;
// The panel open; Form also needs formSubject. Lives until a click or Escape closes it.
InfoPanel shown = InfoPanel::None;

void text(const std::string& s, int x, int y, uint32_t colour, GameFont font) {
    drawText(s.c_str(), x, y, colour, backBuffer, font);
}

struct Record {
    const char* name;
    int32_t races, wins, places, shows;
};

bool subjectRecord(const FormSubject& s, Record& out) {
    if (s.kind == FormSubject::Stable && s.player >= 0 && s.player < PLAYER_COUNT_MAX &&
        s.slot >= 0 && s.slot < STABLE_SIZE && s.slot < players[s.player].stableCount) {
        const StableHorse& h = players[s.player].stable[s.slot];
        out = Record{h.name, h.races, h.wins, h.places, h.shows};
        return true;
    }
    if (s.kind == FormSubject::Pool && s.saddle >= 1 && s.saddle <= RUNNER_COUNT &&
        runners[s.saddle - 1].fileNumber == s.horseNumber) {
        const Runner& r = runners[s.saddle - 1];
        out = Record{r.name, r.races, r.wins, r.places, r.shows};
        return true;
    }
    return false;
}

// Bars of the places, oldest on the left: a winner's bar is full height, last place a stub,
// so a horse on the rise climbs to the right.
void drawPlacesPicture(const HorseHistory& history) {
    int32_t places[HistoryRuns];
    const int n = formPlaces(history, places);
    fillBackBufferRect(PictureX - 4, PictureY - 4, BarW * HistoryRuns + 6, PictureH + 8, 255, 255,
                       255);
    text("its places", PictureX, PictureY - 24, Title, fontComic14);
    text("1st", PictureX - 28, PictureY - 4, Hint, fontComic14);
    text("last", PictureX - 30, PictureY + PictureH - 14, Hint, fontComic14);
    text("older  >  newer", PictureX + 4, PictureY + PictureH + 8, Hint, fontComic14);
    for (int i = 0; i < n; ++i) {
        const int field = std::max(history.runs[n - 1 - i].fieldSize, 1);
        const int place = std::clamp(places[i], 1, field);
        const int h = 8 + (PictureH - 8) * (field - place) / std::max(field - 1, 1);
        const bool money = place <= 3;
        fillBackBufferRect(PictureX + i * BarW, PictureY + PictureH - h, BarW - 3, h,
                           place == 1 ? 210 : 60, money ? 150 : 90, place == 1 ? 20 : 160);
    }
}
} // namespace

namespace {
const char* panelName(InfoPanel panel) {
    switch (panel) {
    case InfoPanel::Form:
        return "form";
    case InfoPanel::Statement:
        return "statement";
    case InfoPanel::HallOfFame:
        return "hall of fame";
    case InfoPanel::None:
        break;
    }
    return "none";
}

// Each opening and closing is logged, so a check of the real window can follow it.
void show(InfoPanel panel) {
    if (panel != shown) {
        bugLogWritef("Panel: %s", panel == InfoPanel::None ? "closed" : panelName(panel));
    }
    shown = panel;
}
} // namespace

void openInfoPanel(InfoPanel panel) {
    if (panel == InfoPanel::Statement) {
        openStatement();
    }
    show(panel);
}

InfoPanel infoPanelShown() {
    if (shown == InfoPanel::None && formHistory(formSubject)) {
        show(InfoPanel::Form); // a row set the subject
    }
    if (shown == InfoPanel::Form && !formHistory(formSubject)) {
        show(InfoPanel::None);
    }
    return shown;
}

bool infoPanelOpen() {
    return infoPanelShown() != InfoPanel::None;
}

bool formPanelOpen() {
    return infoPanelShown() == InfoPanel::Form;
}

bool infoPanelInput() {
    const bool escape = keyState[KEY_ESCAPE] != 0;
    const bool escapePressed = escape && escapeLatch;
    escapeLatch = !escape;
    // The click that closed the panel was the panel's: while its button stays down, nothing
    // under the panel sees it, and its release is no fresh click either.
    if (swallowingClick) {
        if (mouseButtons[0] || mouseButtons[1]) {
            mouseButtons[0] = 0;
            mouseButtons[1] = 0;
            return false;
        }
        swallowingClick = false;
    }
    if (!infoPanelOpen()) {
        return false;
    }
    if (shown == InfoPanel::Statement &&
        statementTakesPointer(mouseButtons[0] != 0, leftClicked(), mouseX, mouseY)) {
        // Nothing under the panel sees the button; the end of the drag is no click either.
        mouseButtons[0] = 0;
        mouseButtons[1] = 0;
        swallowingClick = true;
        return true;
    }
    if (leftClicked() || rightClicked() || escapePressed || keyWentDown(KEY_RETURN)) {
        formSubject = FormSubject{};
        show(InfoPanel::None);
        swallowingClick = leftClicked() || rightClicked();
        mouseButtons[0] = 0;
        mouseButtons[1] = 0;
        return false;
    }
    return true;
}

void drawInfoPanel() {
    const InfoPanel panel = infoPanelShown();
    if (panel == InfoPanel::None) {
        return;
    }
    fillBackBufferRect(PanelX - 2, PanelY - 2, PanelW + 4, PanelH + 4, 90, 60, 30);
    fillBackBufferRect(PanelX, PanelY, PanelW, PanelH, 250, 244, 225);
    switch (panel) {
    case InfoPanel::Form:
        drawFormPanelBody();
        break;
    case InfoPanel::Statement:
        drawStatementPanelBody();
        break;
    case InfoPanel::HallOfFame:
        drawHallOfFamePanelBody();
        break;
    case InfoPanel::None:
        break;
    }
    text("Click or press Escape to close.", PanelX + 12, PanelY + PanelH - 22, Hint, fontComic14);
    if (postClockWaitsForPanel) {
        const int w = textWidth(PostClockWaitsText, fontComic14);
        text(PostClockWaitsText, PanelX + PanelW - 12 - w, PanelY + PanelH - 22, Hint, fontComic14);
    }
}

void drawFormPanelBody() {
    const HorseHistory* history = formHistory(formSubject);
    Record record{};
    if (!history || !subjectRecord(formSubject, record)) {
        return;
    }
    char title[64];
    if (formSubject.saddle > 0) {
        std::snprintf(title, sizeof title, "#%i %.27s - form", formSubject.saddle, record.name);
    } else {
        std::snprintf(title, sizeof title, "%.27s - form", record.name);
    }
    text(title, PanelX + 12, PanelY + 8, Title, fontArial20);

    if (history->count == 0) {
        text("No runs yet: this is its first start here.", PanelX + 12, LineY, Ink, fontComic14);
    }
    for (int c = 0; c < RunLineColumns; ++c) {
        text(ColumnHead[c], PanelX + ColumnX[c], HeadY, Title, fontComic14);
    }
    for (int i = 0; i < history->count && i < HistoryRuns; ++i) {
        const RunLineCells cells = runLineCells(history->runs[i]);
        for (int c = 0; c < RunLineColumns; ++c) {
            text(cells.cell[c], PanelX + ColumnX[c], LineY + LineStep * i, Ink, fontComic14);
        }
    }
    drawPlacesPicture(*history);

    char line[128];
    const auto s = [](int32_t n) { return n == 1 ? "" : "s"; };
    std::snprintf(line, sizeof line, "At this track: %i start%s, %i win%s, %i place%s, %i show%s",
                  record.races, s(record.races), record.wins, s(record.wins), record.places,
                  s(record.places), record.shows, s(record.shows));
    text(line, PanelX + 12, PanelY + PanelH - 48, Title, fontComic17);
}

void resetFormPanel() {
    formSubject = FormSubject{};
    shown = InfoPanel::None;
    escapeLatch = true;
    swallowingClick = false;
}
