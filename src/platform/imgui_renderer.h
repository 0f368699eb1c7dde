// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-internal: draws Dear ImGui's output with an SDL renderer (its font atlas as one
// texture, each draw command as clipped geometry). Used by the modal windows only.
#pragma once

#include <SDL.h>

struct ImDrawData;

// Uploads the current font atlas of the ImGui context as a texture of `renderer` and hands it
// to the atlas. Call again whenever the atlas is rebuilt or the renderer changes.
bool imguiRendererUploadFonts(SDL_Renderer* renderer);
bool imguiRendererHasFonts();
// Releases the font texture (the renderer is going, or the atlas will be rebuilt).
void imguiRendererReleaseFonts();
// Draws the finished frame into the renderer's logical coordinates; presents nothing.
void imguiRendererDraw(SDL_Renderer* renderer, ImDrawData* drawData);
