// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-internal: what the modal windows' own files share (the open dialog's controls and the
// drawn, event-driven side). Only modal*.cpp include this header.
#pragma once

#include "platform/modal.h"
#include "resources/dialogs.h"
#include "resources/menus.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DialogControl {
    const ControlTemplate* control;
    std::string text;
    bool checked = false;
};

// An open dialog box; lives on the stack of runDialog until the procedure ends it.
struct Dialog {
    const DialogTemplate* dialogTemplate = nullptr;
    DialogProc proc = nullptr;
    std::vector<DialogControl> controls;
    bool ended = false;
    int32_t result = 0;
    // Set by placeNextDialogClearOf: the opening place instead of the template's.
    bool placed = false;
    int placeX = 0, clearTop = 0, clearBottom = 0;
};

// The edit box's text changed by a person or a script: the procedure hears DLG_EDIT_CHANGE.
void editDialogControl(Dialog* dialog, int controlId, const std::string& text);

// The first control with that id, or nullptr.
DialogControl* findDialogControl(Dialog* dialog, int controlId);

// What a click on the control does: a radio button is checked within its group, then the
// procedure gets DLG_COMMAND with the id. Statics, edits and group boxes send nothing.
void pressDialogControl(Dialog* dialog, int controlId);

// The test's hook for each pass of a drawn window's loop; empty in play.
void callModalPassHook(uint64_t pass);

// True when a renderer exists to draw modal windows on.
bool modalGuiAvailable();

// The drawn modal windows. Each runs its own event loop until it closes and fills `answer` with
// what the person did, for the observer. When the window is closed meanwhile they close as
// Cancel / No / dismissed and post MSG_DESTROY.
// A message box with `bottom` 0 or above stands with its bottom edge there; -1 centres it.
int32_t guiMessageBox(const char* title, const char* text, bool yesNo, ModalAnswer* answer,
                      int bottom = -1);
void guiRunDialog(Dialog* dialog, ModalAnswer* answer);
uint32_t guiPopupMenu(const MenuTemplate& menu, int x, int y);
