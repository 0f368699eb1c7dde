// SPDX-License-Identifier: GPL-3.0-or-later
// Dear ImGui's renderer over SDL_RenderGeometryRaw: one font texture, one clipped geometry call
// per draw command, in the renderer's logical 800x600 pixels.
#include "platform/imgui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>

namespace {
// The texture behind the font atlas; belongs to `fontRenderer`.
SDL_Texture* fontTexture = nullptr;
SDL_Renderer* fontRenderer = nullptr;
} // namespace

// Any earlier texture is released first, so a repeated call replaces it instead of leaking it. An
// ImGui context must be current, as the atlas comes from its IO. On failure the texture stays
// null, so imguiRendererHasFonts reports false too.
bool imguiRendererUploadFonts(SDL_Renderer* renderer) {
    imguiRendererReleaseFonts();
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    width, height);
    if (!fontTexture) {
        return false;
    }
    // The pitch is in bytes at four per RGBA pixel: an atlas 512 wide has rows of 2048.
    SDL_UpdateTexture(fontTexture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(fontTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(fontTexture, SDL_ScaleModeLinear);
    fontRenderer = renderer;
    // ImGui puts this ID in the draw commands that use the font, and imguiRendererDraw casts it
    // back to a texture.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture));
    return true;
}

bool imguiRendererHasFonts() {
    return fontTexture != nullptr;
}

// Call this before the renderer is destroyed: SDL frees a renderer's textures with it, and the
// pointer held here would dangle. Calling it with nothing uploaded is harmless.
void imguiRendererReleaseFonts() {
    if (fontTexture) {
        SDL_DestroyTexture(fontTexture);
        fontTexture = nullptr;
    }
    fontRenderer = nullptr;
    // GetIO needs a current context, which may already be gone at shutdown.
    if (ImGui::GetCurrentContext()) {
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
}

void imguiRendererDraw(SDL_Renderer* renderer, ImDrawData* drawData) {
    if (!drawData || drawData->CmdListsCount == 0) {
        return;
    }
    SDL_Rect oldClip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &oldClip);
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    // SDL reports a width of 0 when no logical size is set; the output's own pixels then bound the
    // clipping.
    if (logicalWidth == 0) {
        SDL_GetRendererOutputSize(renderer, &logicalWidth, &logicalHeight);
    }

    const ImVec2 origin = drawData->DisplayPos;
    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        const ImDrawList* list = drawData->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles are moved to the display's origin and cut to the screen: with origin
            // 0 and width 800, a span from -10 to 810 becomes 0 to 800.
            const float left = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            const float top = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float right = std::min(cmd.ClipRect.z - origin.x, float(logicalWidth));
            const float bottom = std::min(cmd.ClipRect.w - origin.y, float(logicalHeight));
            if (right <= left || bottom <= top) {
                continue;
            }
            // The corner is truncated and the size rounded: 10.6 to 20.4 gives x 10 and width 10.
            const SDL_Rect clip{int(left), int(top), int(right - left + 0.5f),
                                int(bottom - top + 0.5f)};
            SDL_RenderSetClipRect(renderer, &clip);

            // The command's indices count from VtxOffset, so the vertex count passed below is what
            // remains after it: 100 vertices at offset 60 leave 40.
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            const auto* bytes = reinterpret_cast<const char*>(first);
            // ImGui's packed colour is R, G, B, A in memory: SDL_Color's layout.
            SDL_RenderGeometryRaw(
                renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, pos)),
                sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(bytes + offsetof(ImDrawVert, col)),
                sizeof(ImDrawVert),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, uv)),
                sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // Puts back the caller's clip; null turns clipping off again if it was off on entry.
    SDL_RenderSetClipRect(renderer, clipped ? &oldClip : nullptr);
}
