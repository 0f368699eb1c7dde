// SPDX-License-Identifier: GPL-3.0-or-later
// The game's dialog box templates as data: every control with its kind, id, text and rectangle
// in dialog units. Plain tables that live for the whole run; the modal windows build from them.
#pragma once

#include <cstdint>

enum class ControlKind : uint8_t {
    Static,            // a label; its text may hold line breaks and wraps inside its rectangle
    Edit,              // single-line edit box
    RadioButton,       // checked by a click within its group
    PushButton,        // sends its id when clicked
    DefaultPushButton, // a push button that Enter presses as well
    GroupBox,          // a labelled frame around other controls; never sends a command
};

// Control style bits beyond the kind.
enum ControlStyle : uint32_t {
    CTL_GROUP = 1u << 0,       // this control starts a group (radio buttons up to the next start)
    CTL_AUTOHSCROLL = 1u << 1, // an edit box scrolls horizontally instead of stopping at its edge
    CTL_BORDER = 1u << 2,      // drawn with a frame
};

// Window style bits of a dialog.
enum DialogStyle : uint32_t {
    DLG_CAPTION = 1u << 0,     // has a title bar
    DLG_MODAL_FRAME = 1u << 1, // thick dialog frame
    DLG_SYSMENU = 1u << 2,     // has a close box in its title bar
    DLG_TOOL_WINDOW = 1u << 3, // small caption of a tool window
};

// Control id of static controls and group boxes that nothing refers to.
constexpr int32_t CONTROL_ID_NONE = -1;

// The control ids the game's code reads or is sent, by dialog. The numbers are the templates'
// own and the scripted sessions in tests/replays name them, so they never change.
enum ControlId : int32_t {
    IDC_CANCEL = 2, // "Cancel" of every dialog
    // HORSE_CREATE_DIALOG
    IDC_HORSE_NAME = 3,
    IDC_BUY = 4,
    // BUYPRICE_DIALOG
    IDC_SET_PRICE = 5,
    IDC_PRICE = 6,
    // PLACE_BET_DIALOG
    IDC_BET_WIN = 3000,
    IDC_BET_PLACE = 3001,
    IDC_BET_SHOW = 3002,
    IDC_LABEL = 3004, // the player and "$:" labels
    IDC_BET_AMOUNT = 3005,
    IDC_PLACE_BET = 3006,
    // PLACE_BET_BOOK_DIALOG: the bet dialog of Honest book mode, with what a bet returns
    IDC_BET_RETURN = 3007,
    // both bet dialogs: the horse with its odds now, and how its tickets are paid
    IDC_BET_HORSE = 3008,
    IDC_BET_NOTE = 3009,
    // GET_1_NAME_DIALOG .. GET_4_NAMES_DIALOG: player k's name is IDC_PLAYER_NAME + k - 1
    IDC_PLAYER_NAME = 3010,
    IDC_START_GAME = 3014,
    // C_R_E_DIALOG
    IDC_END_OF_DAY_TEXT = 111,
    IDC_RESTART = 3016,
    IDC_SAVE_CONTINUE = 3017,
    IDC_REPLAY_RACE = 3020,   // the day's last race again
    IDC_DAY_STATEMENT = 3021, // every ticket of the day
    // GAME_END_OK
    IDC_GAME_END_OK = 3018,
    // SCHEDULE_DIALOG: a stable horse's race, day and month side by side, and OK
    IDC_SCHED_RACE = 3030,
    IDC_SCHED_DAY = 3031,
    IDC_SCHED_MONTH = 3032,
    IDC_SCHED_OK = 3033,
    IDC_SCHED_HORSE = 3034,
};

// The opening text of PLACE_BET_BOOK_DIALOG's return line, written by the betting screen just
// before it opens the dialog.
constexpr int BetReturnTextSize = 160;
extern char betReturnText[BetReturnTextSize];
// The same for both bet dialogs' horse line and note.
extern char betHorseText[BetReturnTextSize];
extern char betNoteText[BetReturnTextSize];

struct ControlTemplate {
    ControlKind kind;
    int32_t id;
    const char* text;            // "" when the control starts empty
    int16_t x, y, width, height; // dialog units, from the top-left of the client area
    uint32_t style;              // ControlStyle bits
};

struct DialogTemplate {
    const char* name;  // the resource name the game opens it by, e.g. "PLACE_BET_DIALOG"
    const char* title; // caption text
    const char* fontFace;
    int32_t fontPoints;
    int16_t x, y, width, height; // dialog units, relative to the owner window
    uint32_t style;              // DialogStyle bits
    const ControlTemplate* controls;
    int32_t controlCount;
};

// Every dialog template of the game, in no particular order.
extern const DialogTemplate dialogTemplates[];
extern const int32_t dialogTemplateCount;

// The template of that resource name (exact, case-sensitive), or nullptr.
const DialogTemplate* findDialogTemplate(const char* name);
// The first control of the template with that id, or nullptr.
const ControlTemplate* findControlTemplate(const DialogTemplate& dialog, int32_t id);
