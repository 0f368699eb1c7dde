// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's message handler and the one dialog handler that serves every dialog box;
// both only route, the work belongs to the screen that owns the command.
#pragma once

#include <cstdint>

struct Dialog;

// The window procedure: create, destroy, paint, mouse move and menu commands.
int32_t mainWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam);

// The dialog procedure of every dialog box of the game.
int32_t gameDialogProc(Dialog* dialog, uint32_t message, uint32_t wParam, uint32_t lParam);

// What a dialog control id is routed to; nullptr for an id no dialog names.
using DialogCommand = void (*)(Dialog* dialog, uint32_t controlId);
DialogCommand dialogCommandFor(uint32_t controlId);
