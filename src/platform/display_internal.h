// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-internal: what the display's own files share about surfaces (display, text, PNG).
// Only the display's .cpp files include this header.
#pragma once

#include "platform/display.h"

#include <SDL.h>

#include <cstdint>

// The box observer (display.cpp) as text.cpp tells it.
bool boxObserverSet();
void tellBoxObserver(const DrawnBox& box);

// An RGB565 SDL surface; colour-keyed ones use key 0 with RLE acceleration.
struct DisplaySurface {
    SDL_Surface* surface;
};

// The one clip rectangle set on its surface (bounding box of the rectangles given).
struct Clipper {
    DisplaySurface* surface;
    SDL_Rect rect;
};

// Encodes an RGB565 image as an 8-bit RGB PNG at `path` (written to a temporary file and
// renamed). Returns 1 on success.
int writePng565(const char* path, const uint16_t* pixels, int width, int height, int pitchBytes);

// Drops every cached text rendering (fonts closing, tests).
void clearTextCache();

// Starts fontconfig once for the run and has it release its configuration and font cache at
// exit, so a leak checker sees nothing of it. False when fontconfig cannot start. Called by
// everything that looks a font up (text, the modal windows' fonts).
bool useFontconfig();
