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
