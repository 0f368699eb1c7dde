// SPDX-License-Identifier: GPL-3.0-or-later
// Modal windows: message boxes, dialog boxes built from the templates in resources/, and
// pop-up menus. Each is drawn over the last game frame and runs until it closes; a scripted
// responder answers them in tests and replays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Results of message boxes.
constexpr int32_t MODAL_OK = 1;
constexpr int32_t MODAL_CANCEL = 2;
constexpr int32_t MODAL_YES = 6;
constexpr int32_t MODAL_NO = 7;

// Messages a dialog procedure receives.
enum DialogMessageId : uint32_t {
    DLG_INIT = 1,        // the dialog is open; return 1
    DLG_COMMAND = 2,     // wParam: the id of the control pressed (a button or a radio button)
    DLG_EDIT_CHANGE = 3, // wParam: the id of an edit box whose text was typed into (a key
                         // pressed, or a script's text set); not sent for setDialogItemText
};

struct Dialog; // an open dialog box

using DialogProc = int32_t (*)(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam);

// OK box: returns MODAL_OK.
int showMessage(const char* title, const char* text);
// The same box standing with its bottom edge at y `bottom` (logical pixels), centred across:
// for a box that must leave what lies below it in sight.
int showMessageAbove(const char* title, const char* text, int bottom);
// Yes/No box: MODAL_YES or MODAL_NO; `unanswered` when no one can be asked (no display to
// show it on, or the game closing).
int32_t askYesNo(const char* title, const char* text, int32_t unanswered = MODAL_NO);

// Runs the dialog of the named template (e.g. "PLACE_BET_DIALOG") modally with `proc` until the
// procedure calls endDialog; returns the value given to endDialog. Escape sends command 2
// (Cancel), Enter presses the default button. -1 when the template does not exist.
int32_t runDialog(const char* templateName, DialogProc proc);
// Where the next dialog opens, in logical pixels, instead of where its template places it: its
// left edge at x, under the band of the screen from `top` to `bottom` when it fits on the
// screen there, otherwise over it, so it covers nothing of the band (a card's row). Used by
// the next runDialog alone.
void placeNextDialogClearOf(int x, int top, int bottom);
// Where the last dialog drawn on the screen stood (logical pixels), for tests and checks;
// false before any.
bool lastDialogRect(int& x, int& y, int& width, int& height);
// The game's one dialog procedure, which every dialog box of the game runs with. The shell
// installs its own at start-up (and test fixtures with every reset), so the screens of the
// feature folders open their dialogs without reaching back into the shell.
void setGameDialogProc(DialogProc proc);
// runDialog with the game's dialog procedure; -1 as runDialog, also when none is installed.
int32_t runGameDialog(const char* templateName);
// What the procedure may do with its dialog.
const char* dialogName(const Dialog* dialog); // its template's name
std::string dialogItemText(Dialog* dialog, int controlId);
// The control's text as a signed whole number; *ok false when it is not one.
int32_t dialogItemInt(Dialog* dialog, int controlId, bool* ok);
void setDialogItemText(Dialog* dialog, int controlId, const std::string& text);
// Checks `checkId` and clears the other radio buttons firstId..lastId.
void checkRadioButton(Dialog* dialog, int firstId, int lastId, int checkId);
bool isRadioChecked(Dialog* dialog, int controlId);
void endDialog(Dialog* dialog, int32_t result);

// Shows the named menu's pop-up (e.g. "GAME_MODE_MENU") at the pointer (logical pixels).
// A chosen item is posted to the window as MSG_COMMAND and returned; 0 when dismissed.
uint32_t showPopupMenu(const char* menuName, int x, int y);
// Check marks and greying of menu items, kept for the whole run.
void setMenuItemChecked(const char* menuName, uint32_t commandId, bool checked);
bool menuItemChecked(const char* menuName, uint32_t commandId);

// Modal windows opened so far in the run: a key still down from typing in one is not a fresh
// press of the game's when it closes.
uint32_t modalWindowsOpened();

// ---- Answering modal windows without a person (tests, replays) ----

enum class ModalKind { Message, YesNo, Dialog, Menu };

struct ModalRequest {
    ModalKind kind;
    std::string name; // message title, dialog template or menu name
    std::string text; // message text
    int bottom = -1;  // message boxes: the y its bottom edge stands at; -1 centred
};

struct ModalAction {
    enum Kind { SetText, Press } kind;
    int controlId;
    std::string text; // SetText only
};

struct ModalAnswer {
    int32_t choice = MODAL_OK;        // message boxes: the button; menus: the command id or 0
    std::vector<ModalAction> actions; // dialogs: applied in order until the dialog ends
};

using ModalResponder = std::function<ModalAnswer(const ModalRequest&)>;
using ModalObserver = std::function<void(const ModalRequest&, const ModalAnswer&)>;

// With a responder, no modal window is drawn: each one takes its answer from the responder.
// A dialog whose actions run out without ending it is cancelled (command 2).
void setModalResponder(ModalResponder responder);
// Told of every modal window and the answer it got (recording a session).
void setModalObserver(ModalObserver observer);

// Called at the start of every pass of a drawn modal window's own loop, before it reads its
// events, with the number of passes since the outermost window opened (0 first): a test pushes
// a person's keys and clicks at a pass instead of at a time. Under the fixed-step clock those
// loops do not wait for real time either, so a loaded machine cannot make a key miss its window.
void setModalPassHook(std::function<void(uint64_t pass)> hook);

// Removes the responder, the observer and the pass hook and puts every check mark back to the
// menus' own, for test fixtures.
void resetModalWindows();
