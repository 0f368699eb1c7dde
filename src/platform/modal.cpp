// SPDX-License-Identifier: GPL-3.0-or-later
// Modal windows: message boxes, dialog boxes and pop-up menus, answered by a person, by a
// scripted responder, or (with no display at all) by their safe defaults.
#include "platform/modal.h"

#include "platform/events.h"
#include "platform/log.h"
#include "platform/modal_internal.h"
#include "platform/window.h"

#include <cctype>
#include <climits>
#include <map>
#include <utility>
#include <vector>

namespace {

// All three live for the whole run; tests install and remove them.
ModalResponder responder;
ModalObserver observer;
std::function<void(uint64_t)> passHook;
// Lives for the whole run; the shell installs it.
DialogProc gameProc = nullptr;
// Set by placeNextDialog, taken by the next dialog.
struct NextPlace {
    bool set = false;
    int x = 0, top = 0, bottom = 0;
} nextPlace;

// Check marks changed by the game, keyed by menu name and command id; kept for the whole run.
std::map<std::pair<std::string, uint32_t>, bool> menuChecks;

// Once the game is closing, no modal window is shown: each takes its safe answer at once.
bool closing() {
    return quitPosted() || (closeRequested() && !stayAfterClose());
}

// A window shown to a person is logged as it opens and as it closes, so a bug report says
// which window was up, and a check that drives the real window can wait for it.
void logShown(const char* kind, const char* name) {
    bugLogWritef("%s: %s: shown", kind, name);
}
void logClosed(const char* kind, const char* name, int32_t result) {
    bugLogWritef("%s: %s: closed with %i", kind, name, static_cast<int>(result));
}

// A modal window may open inside another (a message box from a dialog's command) and closes
// first; the observer still hears of them in the order they opened, each window before those
// it opened, as a replay asks for their answers. One entry per open window: the windows that
// opened inside it and have closed. Lives for the whole run.
struct Told {
    ModalRequest request;
    ModalAnswer answer;
};
std::vector<std::vector<Told>> openWindows;

uint32_t windowsOpened = 0;

void windowOpened() {
    ++windowsOpened;
    openWindows.emplace_back();
}

void tellObserver(const ModalRequest& request, const ModalAnswer& answer) {
    std::vector<Told> told{{request, answer}};
    if (!openWindows.empty()) {
        for (Told& inside : openWindows.back()) {
            told.push_back(std::move(inside));
        }
        openWindows.pop_back();
    }
    if (!openWindows.empty()) {
        for (Told& t : told) {
            openWindows.back().push_back(std::move(t));
        }
        return;
    }
    if (observer) {
        for (const Told& t : told) {
            observer(t.request, t.answer);
        }
    }
}

bool isButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::RadioButton;
}

// A dialog still open after its script or its person is done is cancelled, and closed by force
// if the procedure ignores the cancel.
void finishDialog(Dialog* dialog) {
    if (!dialog->ended) {
        pressDialogControl(dialog, MODAL_CANCEL);
    }
    if (!dialog->ended) {
        endDialog(dialog, MODAL_CANCEL);
    }
}

void runScriptedDialog(Dialog* dialog, const ModalAnswer& answer) {
    for (const ModalAction& action : answer.actions) {
        if (dialog->ended) {
            break;
        }
        if (action.kind == ModalAction::SetText) {
            editDialogControl(dialog, action.controlId, action.text);
        } else {
            pressDialogControl(dialog, action.controlId);
        }
    }
}

} // namespace

DialogControl* findDialogControl(Dialog* dialog, int controlId) {
    if (!dialog) {
        return nullptr;
    }
    for (DialogControl& control : dialog->controls) {
        if (control.control->id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

void editDialogControl(Dialog* dialog, int controlId, const std::string& text) {
    setDialogItemText(dialog, controlId, text);
    const DialogControl* edited = findDialogControl(dialog, controlId);
    if (edited && edited->control->kind == ControlKind::Edit && dialog->proc && !dialog->ended) {
        dialog->proc(dialog, DLG_EDIT_CHANGE, static_cast<uint32_t>(controlId), 0);
    }
}

void placeNextDialogClearOf(int x, int top, int bottom) {
    nextPlace = {true, x, top, bottom};
}

void pressDialogControl(Dialog* dialog, int controlId) {
    if (dialog->ended) {
        return;
    }
    DialogControl* pressed = findDialogControl(dialog, controlId);
    if (!pressed) {
        // Cancel reaches the procedure even from a dialog without a Cancel button (Escape).
        if (controlId != MODAL_CANCEL) {
            return;
        }
    } else if (!isButton(pressed->control->kind)) {
        return;
    }
    if (pressed && pressed->control->kind == ControlKind::RadioButton) {
        // The group runs from the last control that starts one up to the next start.
        size_t index = static_cast<size_t>(pressed - dialog->controls.data());
        size_t first = index;
        while (first > 0 && !(dialog->controls[first].control->style & CTL_GROUP)) {
            --first;
        }
        for (size_t i = first; i < dialog->controls.size(); ++i) {
            if (i != first && (dialog->controls[i].control->style & CTL_GROUP)) {
                break;
            }
            if (dialog->controls[i].control->kind == ControlKind::RadioButton) {
                dialog->controls[i].checked = (i == index);
            }
        }
    }
    if (dialog->proc) {
        dialog->proc(dialog, DLG_COMMAND, static_cast<uint32_t>(controlId), 0);
    }
}

int showMessage(const char* title, const char* text) {
    return showMessageAbove(title, text, -1);
}

int showMessageAbove(const char* title, const char* text, int bottom) {
    windowOpened();
    const ModalRequest request{ModalKind::Message, title ? title : "", text ? text : "", bottom};
    ModalAnswer answer;
    if (responder) {
        answer = responder(request);
    } else if (!modalGuiAvailable()) {
        bugLogWritef("Message box: %s: %s", request.name.c_str(), request.text.c_str());
    } else if (!closing()) {
        logShown("Message box", request.name.c_str());
        guiMessageBox(request.name.c_str(), request.text.c_str(), false, &answer, bottom);
        logClosed("Message box", request.name.c_str(), MODAL_OK);
    }
    // An OK box has only the one button.
    answer.choice = MODAL_OK;
    tellObserver(request, answer);
    return MODAL_OK;
}

int32_t askYesNo(const char* title, const char* text, int32_t unanswered) {
    windowOpened();
    const ModalRequest request{ModalKind::YesNo, title ? title : "", text ? text : ""};
    ModalAnswer answer;
    answer.choice = unanswered;
    if (responder) {
        answer = responder(request);
    } else if (!modalGuiAvailable()) {
        bugLogWritef("Message box: %s: %s", request.name.c_str(), request.text.c_str());
    } else if (!closing()) {
        logShown("Message box", request.name.c_str());
        answer.choice = guiMessageBox(request.name.c_str(), request.text.c_str(), true, &answer);
        logClosed("Message box", request.name.c_str(), answer.choice);
    }
    // Anything but a clear Yes is the safe answer.
    answer.choice = answer.choice == MODAL_YES ? MODAL_YES : MODAL_NO;
    tellObserver(request, answer);
    return answer.choice;
}

int32_t runDialog(const char* templateName, DialogProc proc) {
    const DialogTemplate* dialogTemplate = findDialogTemplate(templateName);
    if (!dialogTemplate) {
        return -1;
    }
    windowOpened();
    Dialog dialog;
    dialog.dialogTemplate = dialogTemplate;
    dialog.proc = proc;
    if (nextPlace.set) {
        dialog.placed = true;
        dialog.placeX = nextPlace.x;
        dialog.clearTop = nextPlace.top;
        dialog.clearBottom = nextPlace.bottom;
        nextPlace = {};
    }
    dialog.controls.reserve(static_cast<size_t>(dialogTemplate->controlCount));
    for (int32_t i = 0; i < dialogTemplate->controlCount; ++i) {
        dialog.controls.push_back({&dialogTemplate->controls[i], dialogTemplate->controls[i].text});
    }

    const ModalRequest request{ModalKind::Dialog, dialogTemplate->name, ""};
    ModalAnswer answer;
    if (proc) {
        proc(&dialog, DLG_INIT, 0, 0);
    }
    if (responder) {
        answer = responder(request);
        runScriptedDialog(&dialog, answer);
    } else if (!dialog.ended) {
        if (!modalGuiAvailable()) {
            bugLogWritef("Dialog box: %s: no display, cancelled", dialogTemplate->name);
        } else if (!closing()) {
            logShown("Dialog box", dialogTemplate->name);
            guiRunDialog(&dialog, &answer);
            logClosed("Dialog box", dialogTemplate->name, dialog.result);
        }
    }
    finishDialog(&dialog);
    tellObserver(request, answer);
    return dialog.result;
}

void setGameDialogProc(DialogProc proc) {
    gameProc = proc;
}

int32_t runGameDialog(const char* templateName) {
    return gameProc ? runDialog(templateName, gameProc) : -1;
}

const char* dialogName(const Dialog* dialog) {
    return dialog ? dialog->dialogTemplate->name : "";
}

std::string dialogItemText(Dialog* dialog, int controlId) {
    const DialogControl* control = findDialogControl(dialog, controlId);
    return control ? control->text : std::string();
}

int32_t dialogItemInt(Dialog* dialog, int controlId, bool* ok) {
    const std::string text = dialogItemText(dialog, controlId);
    size_t i = 0;
    size_t end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    bool negative = false;
    if (i < end && text[i] == '-') {
        negative = true;
        ++i;
    }
    int64_t value = 0;
    bool valid = i < end;
    for (; valid && i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) {
            valid = false;
        }
    }
    if (valid) {
        value = negative ? -value : value;
        valid = value >= INT32_MIN && value <= INT32_MAX;
    }
    if (ok) {
        *ok = valid;
    }
    return valid ? static_cast<int32_t>(value) : 0;
}

void setDialogItemText(Dialog* dialog, int controlId, const std::string& text) {
    if (DialogControl* control = findDialogControl(dialog, controlId)) {
        control->text = text;
    }
}

void checkRadioButton(Dialog* dialog, int firstId, int lastId, int checkId) {
    if (!dialog) {
        return;
    }
    for (DialogControl& control : dialog->controls) {
        const int id = control.control->id;
        if (control.control->kind == ControlKind::RadioButton && id >= firstId && id <= lastId) {
            control.checked = id == checkId;
        }
    }
}

bool isRadioChecked(Dialog* dialog, int controlId) {
    const DialogControl* control = findDialogControl(dialog, controlId);
    return control && control->checked;
}

void endDialog(Dialog* dialog, int32_t result) {
    if (dialog && !dialog->ended) {
        dialog->ended = true;
        dialog->result = result;
    }
}

uint32_t showPopupMenu(const char* menuName, int x, int y) {
    const MenuTemplate* menu = findMenuTemplate(menuName);
    if (!menu) {
        return 0;
    }
    windowOpened();
    const ModalRequest request{ModalKind::Menu, menu->name, ""};
    ModalAnswer answer;
    answer.choice = 0;
    if (responder) {
        answer = responder(request);
    } else if (!modalGuiAvailable()) {
        bugLogWritef("Pop-up menu: %s: no display, dismissed", menu->name);
    } else if (!closing()) {
        logShown("Pop-up menu", menu->name);
        answer.choice = static_cast<int32_t>(guiPopupMenu(*menu, x, y));
        logClosed("Pop-up menu", menu->name, answer.choice);
    }
    const uint32_t chosen = static_cast<uint32_t>(answer.choice);
    if (chosen != 0) {
        postMessage(MSG_COMMAND, chosen, 0);
    }
    tellObserver(request, answer);
    return chosen;
}

void setMenuItemChecked(const char* menuName, uint32_t commandId, bool checked) {
    if (menuName) {
        menuChecks[{menuName, commandId}] = checked;
    }
}

bool menuItemChecked(const char* menuName, uint32_t commandId) {
    if (!menuName) {
        return false;
    }
    const auto found = menuChecks.find({menuName, commandId});
    if (found != menuChecks.end()) {
        return found->second;
    }
    const MenuTemplate* menu = findMenuTemplate(menuName);
    const MenuItemTemplate* item = menu ? findMenuItem(*menu, commandId) : nullptr;
    return item && (item->state & MENU_CHECKED);
}

uint32_t modalWindowsOpened() {
    return windowsOpened;
}

void setModalResponder(ModalResponder newResponder) {
    responder = std::move(newResponder);
}

void setModalObserver(ModalObserver newObserver) {
    observer = std::move(newObserver);
}

void setModalPassHook(std::function<void(uint64_t pass)> hook) {
    passHook = std::move(hook);
}

void callModalPassHook(uint64_t pass) {
    if (passHook) {
        passHook(pass);
    }
}

void resetModalWindows() {
    responder = nullptr;
    observer = nullptr;
    passHook = nullptr;
    openWindows.clear();
    menuChecks.clear();
}
