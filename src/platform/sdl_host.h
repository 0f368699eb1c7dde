// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-internal: the SDL window shared by the display, the input pump and the modal windows.
// Only platform/ includes this header.
#pragma once

#include <SDL.h>

// The game window, or nullptr before createMainWindow.
SDL_Window* hostWindow();

// The renderer the display presents with; the modal windows draw with it too. nullptr before
// initDisplay.
SDL_Renderer* hostRenderer();

// Copies the last flipped frame into the renderer (letterboxed to the logical 800x600) without
// presenting, so a modal window can draw itself over it and present.
void hostDrawLastFrame();

// The window may show something other than the last frame (uncovered, resized): the next flip
// presents even a frame that did not change.
void hostScreenLost();

// The window's size as the window system has it, which is not always what SDL believes: with
// no window manager to grant it (a bare X server), a full-screen request leaves the window as
// it was while SDL takes it as done. False when the window system cannot be asked.
bool hostWindowSystemSize(int* width, int* height);
