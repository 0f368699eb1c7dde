// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates of the game: the name dialogs, the bet dialog, the end-of-day dialogs
// and the two purchase dialogs of the owner screen.
#include "resources/dialogs.h"

#include <cstring>
#include <iterator>

namespace {

using K = ControlKind;
// The edit boxes in these templates all take this one style, so a change here reaches the name,
// bet, price, horse name and schedule dialogs at once.
constexpr uint32_t EDIT_STYLE = CTL_AUTOHSCROLL | CTL_BORDER;
// The end-of-day and game-end dialogs spell out their own flags instead, because they leave
// DLG_SYSMENU out.
constexpr uint32_t STANDARD_DIALOG = DLG_CAPTION | DLG_MODAL_FRAME | DLG_SYSMENU;

// Name dialogs: a label and an edit box per player, then the two buttons. Every label shares one
// id; the one-player label sits a unit lower than the rest.
const ControlTemplate getOneName[] = {
    {K::Static, IDC_LABEL, "Player 1:", 3, 16, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME, "", 35, 15, 70, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_START_GAME, "Start Game", 2, 50, 50, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 60, 50, 50, 14, 0},
};

// Player n's edit box has the id IDC_PLAYER_NAME + n - 1, so the ids that follow IDC_PLAYER_NAME
// must stay free for the further players. Rows stand 15 units apart. The second ends at 30 + 12 =
// 42, above the buttons at 50, so this dialog keeps the height of 70 that the one-player dialog
// has.
const ControlTemplate getTwoNames[] = {
    {K::Static, IDC_LABEL, "Player 1:", 3, 15, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME, "", 35, 15, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 2:", 3, 30, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 1, "", 35, 30, 70, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_START_GAME, "Start Game", 2, 50, 50, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 60, 50, 50, 14, 0},
};

// The third row ends at 45 + 12 = 57 and would run into buttons at 50, so they move down to 65 and
// the dialog's height in dialogTemplates grows with them, from 70 to 85. Move one and the other
// must follow.
const ControlTemplate getThreeNames[] = {
    {K::Static, IDC_LABEL, "Player 1:", 3, 15, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME, "", 35, 15, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 2:", 3, 30, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 1, "", 35, 30, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 3:", 3, 45, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 2, "", 35, 45, 70, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_START_GAME, "Start Game", 2, 65, 50, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 60, 65, 50, 14, 0},
};

// One more row adds 15 units again: buttons at 80 and a height of 100. The buttons end at 80 + 14
// = 94, which keeps the 6 units below them that the smaller name dialogs have.
const ControlTemplate getFourNames[] = {
    {K::Static, IDC_LABEL, "Player 1:", 3, 15, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME, "", 35, 15, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 2:", 3, 30, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 1, "", 35, 30, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 3:", 3, 45, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 2, "", 35, 45, 70, 12, EDIT_STYLE},
    {K::Static, IDC_LABEL, "Player 4:", 3, 60, 55, 9, 0},
    {K::Edit, IDC_PLAYER_NAME + 3, "", 35, 60, 70, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_START_GAME, "Start Game", 2, 80, 50, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 60, 80, 50, 14, 0},
};

// The bet dialog opens with no type chosen and an empty amount; its radio buttons are plain, so
// the dialog procedure checks them. The design's dialog is all but the last control.
const ControlTemplate placeBet[] = {
    {K::GroupBox, CONTROL_ID_NONE, "Type", 1, 1, 45, 45, 0},
    {K::RadioButton, IDC_BET_WIN, "Win", 5, 12, 30, 8, CTL_GROUP},
    {K::RadioButton, IDC_BET_PLACE, "Place", 5, 22, 30, 8, 0},
    {K::RadioButton, IDC_BET_SHOW, "Show", 5, 32, 30, 8, 0},
    {K::GroupBox, CONTROL_ID_NONE, "Amount", 50, 1, 60, 45, CTL_GROUP},
    {K::Static, IDC_LABEL, "$:", 55, 16, 10, 9, 0},
    {K::Edit, IDC_BET_AMOUNT, "", 65, 15, 35, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_PLACE_BET, "Place Bet", 2, 50, 50, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 60, 50, 50, 14, 0},
    // Which horse the ticket is on, at what odds, and how it is paid.
    {K::Static, IDC_BET_HORSE, betHorseText, 3, 68, 150, 9, 0},
    {K::Static, IDC_BET_NOTE, betNoteText, 3, 79, 150, 9, 0},
    // Honest book mode's dialog only: what the bet returns at the book's odds.
    {K::Static, IDC_BET_RETURN, betReturnText, 3, 92, 150, 27, 0},
};

// End of Day: no default button, so Enter decides nothing; Escape only closes it.
const ControlTemplate endOfDay[] = {
    {K::Static, IDC_END_OF_DAY_TEXT,
     "This race day has ended. You have two options:\n \n-Save any high scores and continue game "
     "with current profits. \n-Restart profits and continue to next day.",
     30, 5, 255, 32, 0},
    {K::PushButton, IDC_SAVE_CONTINUE, "Save/Continue", 29, 47, 63, 22, 0},
    {K::PushButton, IDC_RESTART, "Restart", 136, 46, 66, 23, 0},
    {K::Static, CONTROL_ID_NONE,
     "*In case you want to let races run while away from your computer, turn on 'Sim Mode' in "
     "the options menu to remove this menu.",
     12, 73, 206, 20, 0},
    {K::PushButton, IDC_REPLAY_RACE, "Replay last race", 29, 97, 75, 14, 0},
    {K::PushButton, IDC_DAY_STATEMENT, "Day's statement", 136, 97, 66, 14, 0},
};

// The message is the caption alone, set in dialogTemplates; the one control is the button that
// closes the matter.
const ControlTemplate gameEndOk[] = {
    {K::DefaultPushButton, IDC_GAME_END_OK, "OK", 7, 7, 38, 16, 0},
};

// The price of the next purchase.
const ControlTemplate buyPrice[] = {
    {K::Static, CONTROL_ID_NONE, "Price of your next horse ($15,000 to $300,000):", 7, 7, 166, 9,
     0},
    {K::Static, CONTROL_ID_NONE, "$", 7, 22, 8, 9, 0},
    {K::Edit, IDC_PRICE, "", 16, 20, 80, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_SET_PRICE, "Set Price", 7, 40, 78, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 95, 40, 78, 14, 0},
};

// Naming a horse buys it.
const ControlTemplate horseCreate[] = {
    {K::Static, CONTROL_ID_NONE, "Name your new thoroughbred (1 to 20 characters):", 7, 7, 166, 9,
     0},
    {K::Edit, IDC_HORSE_NAME, "", 7, 20, 166, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_BUY, "B U Y", 7, 40, 78, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 95, 40, 78, 14, 0},
};

// Each label shares its x and width with the edit box below it: columns at 7, 72 and 137, each 56
// wide, the last ending at 193 to leave a margin of 7 in the dialog's 200. The ranges are only
// label text, and the template itself holds no limits. The horse's line starts empty.
const ControlTemplate scheduleRace[] = {
    {K::Static, IDC_SCHED_HORSE, "", 7, 7, 186, 9, 0},
    {K::Static, CONTROL_ID_NONE, "Race # (1-10)", 7, 20, 56, 9, 0},
    {K::Static, CONTROL_ID_NONE, "Day (1-31)", 72, 20, 56, 9, 0},
    {K::Static, CONTROL_ID_NONE, "Month (1-13)", 137, 20, 56, 9, 0},
    {K::Edit, IDC_SCHED_RACE, "", 7, 31, 56, 12, EDIT_STYLE},
    {K::Edit, IDC_SCHED_DAY, "", 72, 31, 56, 12, EDIT_STYLE},
    {K::Edit, IDC_SCHED_MONTH, "", 137, 31, 56, 12, EDIT_STYLE},
    {K::DefaultPushButton, IDC_SCHED_OK, "OK", 7, 50, 90, 14, 0},
    {K::PushButton, IDC_CANCEL, "Cancel", 103, 50, 90, 14, 0},
};

// Taking the array by reference lets the compiler deduce N, so getOneName gives 4. A plain pointer
// does not compile here, which rules out a wrong count from a decayed array.
template <size_t N> constexpr int32_t countOf(const ControlTemplate (&)[N]) {
    return static_cast<int32_t>(N);
}

} // namespace

// These three buffers are the texts of the last controls in placeBet and start empty. They share
// one size, so whatever is written to any of them must fit in BetReturnTextSize characters with
// its closing zero.
char betReturnText[BetReturnTextSize] = "";
char betHorseText[BetReturnTextSize] = "";
char betNoteText[BetReturnTextSize] = "";

// Both bet dialogs use placeBet, told apart by the count: 12 controls for the book's dialog, 11
// for the plain one, whose "- 1" drops the return text. That control must therefore stay last in
// the array. The heights follow: the note ends at 79 + 9 = 88 within 90, the return text at 92 +
// 27 = 119 within 120. Names must be unique, since the lookup stops at the first match.
const DialogTemplate dialogTemplates[] = {
    {"GET_1_NAME_DIALOG", "Enter Player Names", "MS Sans Serif", 8, 220, 150, 115, 70,
     STANDARD_DIALOG, getOneName, countOf(getOneName)},
    {"GET_2_NAMES_DIALOG", "Enter Player Names", "MS Sans Serif", 8, 220, 150, 115, 70,
     STANDARD_DIALOG, getTwoNames, countOf(getTwoNames)},
    {"GET_3_NAMES_DIALOG", "Enter Player Names", "MS Sans Serif", 8, 220, 150, 115, 85,
     STANDARD_DIALOG, getThreeNames, countOf(getThreeNames)},
    {"GET_4_NAMES_DIALOG", "Enter Player Names", "MS Sans Serif", 8, 220, 150, 115, 100,
     STANDARD_DIALOG, getFourNames, countOf(getFourNames)},
    {"PLACE_BET_DIALOG", "Place Bet", "MS Sans Serif", 8, 200, 150, 115, 90, STANDARD_DIALOG,
     placeBet, countOf(placeBet) - 1},
    {"PLACE_BET_BOOK_DIALOG", "Place Bet", "MS Sans Serif", 8, 200, 150, 155, 120, STANDARD_DIALOG,
     placeBet, countOf(placeBet)},
    {"C_R_E_DIALOG", "End of Day", "MS Sans Serif", 8, 245, 210, 234, 117,
     DLG_CAPTION | DLG_MODAL_FRAME, endOfDay, countOf(endOfDay)},
    {"GAME_END_OK", "Congrats!", "MS Sans Serif", 8, 700, 640, 53, 31,
     DLG_CAPTION | DLG_MODAL_FRAME | DLG_TOOL_WINDOW, gameEndOk, countOf(gameEndOk)},
    {"BUYPRICE_DIALOG", "Horse Price", "MS Sans Serif", 8, 200, 150, 180, 62, STANDARD_DIALOG,
     buyPrice, countOf(buyPrice)},
    {"HORSE_CREATE_DIALOG", "Buy a Thoroughbred", "MS Sans Serif", 8, 200, 150, 180, 62,
     STANDARD_DIALOG, horseCreate, countOf(horseCreate)},
    {"SCHEDULE_DIALOG", "Schedule a Race", "MS Sans Serif", 8, 190, 140, 200, 72, STANDARD_DIALOG,
     scheduleRace, countOf(scheduleRace)},
};

// Taken from the table itself, so a new entry is counted without a change here; it has to come
// after the table, whose size is known only once its list is complete.
const int32_t dialogTemplateCount = static_cast<int32_t>(std::size(dialogTemplates));

// Compares names exactly, case included, from the top of the table. The result points into the
// table, so it stays valid while the program runs and is not the caller's to free; an unknown name
// gives null.
const DialogTemplate* findDialogTemplate(const char* name) {
    // strcmp must not be given a null pointer, so a missing name is answered like an unknown one.
    if (!name) {
        return nullptr;
    }
    for (const DialogTemplate& dialog : dialogTemplates) {
        if (std::strcmp(dialog.name, name) == 0) {
            return &dialog;
        }
    }
    return nullptr;
}

// Searches only the controls this dialog counts, not the whole array behind it: IDC_BET_RETURN is
// found in PLACE_BET_BOOK_DIALOG but gives null in PLACE_BET_DIALOG, though both use placeBet.
const ControlTemplate* findControlTemplate(const DialogTemplate& dialog, int32_t id) {
    for (int32_t i = 0; i < dialog.controlCount; ++i) {
        // The first match wins where an id is shared. IDC_LABEL in a name dialog gives the "Player
        // 1:" label, and the labels of later players cannot be reached this way; CONTROL_ID_NONE
        // likewise gives just the first control that carries it.
        if (dialog.controls[i].id == id) {
            return &dialog.controls[i];
        }
    }
    return nullptr;
}
