// SPDX-License-Identifier: GPL-3.0-or-later
// The display on SDL: the RGB565 back buffer, its clip rectangle, sprite surfaces and blits,
// and the paced flip that shows each finished frame letterboxed at a logical 800x600.
#include "platform/display.h"

#include "platform/clock.h"
#include "platform/display_internal.h"
#include "platform/log.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

// Live from initDisplay to releaseDisplay.
DisplaySurface* backBuffer = nullptr;
Clipper* screenClipper = nullptr;

namespace {
// Live from initDisplay to releaseDisplay: what the flip presents with.
SDL_Renderer* renderer = nullptr;
SDL_Texture* frameTexture = nullptr;
bool softwareRenderer = false;
int clearedWidth = 0, clearedHeight = 0; // output size at the last full clear
int logicalWidth = 800;
int logicalHeight = 600;

// What the window shows since the last presented frame: a copy of the back buffer as it was
// then. Idle screens redraw the same picture sixty times a second, and converting and
// presenting it is most of a frame's cost; a step whose picture equals this one is not shown
// again. Not valid while anything else (a modal window, a resized or uncovered window) may
// have put other pixels on the screen.
std::vector<uint8_t> shownPixels;
bool shownValid = false;
bool skipUnchanged = true;
uint64_t presentedFrames = 0;

// Live for the whole run: how the picture is scaled, and the window the player last had (the
// one Alt+Enter goes back to).
Scaling scalingChosen = Scaling::Even;
WindowPlace windowed{false, 0, 0, false, 0, 0};
bool startFullScreen = true;

// Sharp whole steps, or filtered, for the output the renderer has now.
void applyScaling() {
    if (!renderer || !frameTexture) {
        return;
    }
    bool whole = scalingChosen == Scaling::Sharp;
    if (scalingChosen == Scaling::Even) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        whole = w >= 2 * logicalWidth && h >= 2 * logicalHeight;
    }
    SDL_RenderSetIntegerScale(renderer, whole ? SDL_TRUE : SDL_FALSE);
    SDL_SetTextureScaleMode(frameTexture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// The screen note (what F12 did) and when it goes; live for the whole run.
std::string noteText;
uint64_t noteUntil = 0;
constexpr int NOTE_TOP = 576;
constexpr int NOTE_HEIGHT = 24;

// The flip's pacing: the time the next frame is due on the system clock.
using PaceClock = std::chrono::steady_clock;
PaceClock::time_point nextFrameDue{};
constexpr auto FRAME_PERIOD = std::chrono::microseconds(1000000 / 60);

int failDisplay(const char* logLine, const char* title, const char* text) {
    bugLogWrite(logLine);
    showMessage(title, text);
    return 0;
}

// Holds the game at 60 frames per second whatever the display's refresh: each frame is due one
// period after the one before, so an early frame waits and a short hiccup is made up; a frame
// far behind (a modal window, a long load) starts the schedule again instead of racing.
void paceFrame() {
    if (!paceFrames()) {
        return;
    }
    const auto now = PaceClock::now();
    if (nextFrameDue.time_since_epoch().count() == 0 || now > nextFrameDue + 2 * FRAME_PERIOD) {
        nextFrameDue = now + FRAME_PERIOD;
        return;
    }
    if (now < nextFrameDue) {
        std::this_thread::sleep_until(nextFrameDue);
    }
    nextFrameDue += FRAME_PERIOD;
}

// The software renderer stretches only between like formats at speed; handed RGB565 for a
// 32-bit window it falls back to a per-pixel path that costs several milliseconds a frame. It
// gets the window's own format, and the flip converts the back buffer on the way in.
uint32_t textureFormatFor(SDL_Renderer* r, SDL_Window* window) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        const uint32_t format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 ||
            format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888) {
            return format;
        }
    }
    return SDL_PIXELFORMAT_RGB565;
}

void uploadFrame(SDL_Surface* back) {
    uint32_t format = 0;
    SDL_QueryTexture(frameTexture, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGB565) {
        SDL_UpdateTexture(frameTexture, nullptr, back->pixels, back->pitch);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frameTexture, nullptr, &pixels, &pitch) == 0) {
        SDL_ConvertPixels(back->w, back->h, SDL_PIXELFORMAT_RGB565, back->pixels, back->pitch,
                          format, pixels, pitch);
        SDL_UnlockTexture(frameTexture);
    }
}

SDL_Surface* sdl(const DisplaySurface* surface) {
    return surface ? surface->surface : nullptr;
}

// True when the back buffer differs from the picture on screen, which it then becomes. Rows are
// compared until the first that differs and the rest copied in one go, so a frame that differs
// early (a race scrolls every row) pays for one copy and almost no comparing, and an unchanged
// one for one comparison and no copy.
bool changedSinceShown(SDL_Surface* back) {
    const size_t rowBytes = static_cast<size_t>(back->w) * 2;
    const size_t size = rowBytes * static_cast<size_t>(back->h);
    if (shownPixels.size() != size) {
        shownPixels.assign(size, 0);
        shownValid = false;
    }
    const auto* from = static_cast<const uint8_t*>(back->pixels);
    uint8_t* to = shownPixels.data();
    int y = 0;
    if (shownValid) {
        while (y < back->h && std::memcmp(to, from, rowBytes) == 0) {
            ++y;
            from += back->pitch;
            to += rowBytes;
        }
    }
    const bool changed = y < back->h;
    if (changed && static_cast<size_t>(back->pitch) == rowBytes) {
        std::memcpy(to, from, rowBytes * static_cast<size_t>(back->h - y));
    } else {
        for (; y < back->h; ++y, from += back->pitch, to += rowBytes) {
            std::memcpy(to, from, rowBytes);
        }
    }
    shownValid = true;
    return changed;
}

// Clears the letterbox bars and copies the frame into the logical 800x600. A software
// renderer keeps its pixels from one present to the next and clips drawing to the letterboxed
// area, so its bars stay black until the output changes size; a GPU's back buffer does not.
void showWholeFrame(bool mayKeepBars = false) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (!mayKeepBars || !softwareRenderer || outputWidth != clearedWidth ||
        outputHeight != clearedHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (outputWidth != clearedWidth || outputHeight != clearedHeight) {
            // A window resized or gone full screen may cross the line between sharp and smooth.
            clearedWidth = outputWidth;
            clearedHeight = outputHeight;
            applyScaling();
            SDL_RenderClear(renderer);
        }
    }
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
}
} // namespace

SDL_Renderer* hostRenderer() {
    return renderer;
}

void hostDrawLastFrame() {
    if (renderer && frameTexture) {
        showWholeFrame();
    }
    // Whoever asked draws over it and presents: the screen no longer shows the last frame alone.
    shownValid = false;
}

void hostScreenLost() {
    shownValid = false;
}

namespace {
// True when the point lies on one of the desktop's screens.
bool onSomeScreen(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && x >= bounds.x && y >= bounds.y &&
            x < bounds.x + bounds.w && y < bounds.y + bounds.h) {
            return true;
        }
    }
    return false;
}

// The window at the size and place the player left it; a place on a screen no longer there
// is centred instead, so the window is never lost off the desktop.
void placeWindow(SDL_Window* window) {
    const bool sized = windowed.width >= 320 && windowed.height >= 240 && windowed.width <= 16384 &&
                       windowed.height <= 16384;
    // A first window is the picture in the largest whole steps that leave a fifth of the
    // screen free: 800x600 on a small desktop, 1600x1200 on a 4K one rather than a postage stamp.
    int steps = 1;
    SDL_Rect desk;
    if (!sized && SDL_GetDisplayUsableBounds(0, &desk) == 0) {
        steps =
            std::max(1, std::min(desk.w * 4 / 5 / logicalWidth, desk.h * 4 / 5 / logicalHeight));
    }
    SDL_SetWindowSize(window, sized ? windowed.width : logicalWidth * steps,
                      sized ? windowed.height : logicalHeight * steps);
    if (windowed.placed && onSomeScreen(windowed.x + 40, windowed.y + 20)) {
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    } else {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// The windowed size and place, kept as the window leaves for full screen.
void rememberWindow(SDL_Window* window) {
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    windowed.placed = true;
}
} // namespace

void setScaling(Scaling chosen) {
    scalingChosen = chosen;
    shownValid = false;
    clearedWidth = clearedHeight = 0;
    applyScaling();
}

Scaling scaling() {
    return scalingChosen;
}

void setWindowPlace(const WindowPlace& place) {
    startFullScreen = place.fullScreen;
    windowed = place;
    windowed.fullScreen = false;
}

WindowPlace windowPlace() {
    WindowPlace place = windowed;
    SDL_Window* window = hostWindow();
    place.fullScreen =
        window ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 : startFullScreen;
    if (window && !place.fullScreen) {
        SDL_GetWindowSize(window, &place.width, &place.height);
        SDL_GetWindowPosition(window, &place.x, &place.y);
        place.placed = true;
    }
    return place;
}

int initDisplay(int width, int height, int bitsPerPixel) {
    // A second set-up starts from nothing rather than leaking the first.
    releaseDisplay();
    SDL_Window* window = hostWindow();
    logicalWidth = width;
    logicalHeight = height;

    bugLogWrite("Creating DD object...");
    if (window) {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        // Scaling one texture is cheap in software and works on every driver, the headless
        // one included; a renderer named by the user's SDL_RENDER_DRIVER still wins.
        const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (!wanted || !*wanted) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            renderer = SDL_CreateRenderer(window, -1, 0);
        }
    }
    if (!renderer) {
        return failDisplay("Unable to create DirectDraw object.", "error",
                           "Unable to create DirectDraw COM object.");
    }

    SDL_RendererInfo info;
    softwareRenderer =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    clearedWidth = clearedHeight = 0;

    bugLogWrite("DirectDraw object created. Setting cooperation level...");
    // The window size is the one Alt+Enter returns to; a desktop that refuses full screen
    // leaves the game in that window rather than without a display.
    placeWindow(window);
    if (startFullScreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowWindow(window);

    bugLogWrite("Cooperation level set successfully. Setting display mode...");
    if (bitsPerPixel != 16 || SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return failDisplay("Unable to set display mode.", "Error",
                           "Unable to set the display mode.");
    }

    bugLogWrite("Display mode has been set. Creating surface...");
    frameTexture = SDL_CreateTexture(renderer, textureFormatFor(renderer, window),
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frameTexture) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return failDisplay("Unable to create surface.", "error",
                           "Unable to create primary surface.");
    }
    applyScaling();

    bugLogWrite("Surface created successfully. Getting attached surface...");
    SDL_Surface* back =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    if (!back) {
        SDL_DestroyTexture(frameTexture);
        frameTexture = nullptr;
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return failDisplay("Unable to get attached surface.", "error",
                           "Unable to get attached surface for backbuffer.");
    }
    SDL_FillRect(back, nullptr, 0);
    backBuffer = new DisplaySurface{back};
    shownValid = false;
    // Show black at once rather than whatever the window held.
    uploadFrame(back);
    showWholeFrame();
    SDL_RenderPresent(renderer);
    nextFrameDue = {};

    bugLogWrite("Attached surface has been GOT!");
    return 1;
}

Clipper* attachClipper(DisplaySurface* surface, int rectangleCount, const ClipRect* rectangles) {
    bugLogWrite("Attaching clipper...");
    if (!sdl(surface) || rectangleCount < 0 || (rectangleCount > 0 && !rectangles)) {
        return nullptr;
    }
    bugLogWrite("Clipper attached.");
    int32_t left = 64000, top = 64000, right = -64000, bottom = -64000;
    for (int i = 0; i < rectangleCount; ++i) {
        left = std::min(left, rectangles[i].left);
        top = std::min(top, rectangles[i].top);
        right = std::max(right, rectangles[i].right);
        bottom = std::max(bottom, rectangles[i].bottom);
    }
    bugLogWrite("Setting clip list...");
    const auto extent = [](int32_t from, int32_t to) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{to} - from, 0, INT32_MAX));
    };
    SDL_Rect rect{left, top, extent(left, right), extent(top, bottom)};
    bugLogWrite("Clip list set. Setting clipper...");
    SDL_SetClipRect(surface->surface, &rect);
    bugLogWrite("Clipper set. Releasing memory...");
    bugLogWrite("Memory released.");
    return new Clipper{surface, rect};
}

void setDrawingBounds(const ClipRect* bounds) {
    SDL_Surface* back = sdl(backBuffer);
    if (!back) {
        return;
    }
    SDL_Rect whole{0, 0, back->w, back->h};
    if (screenClipper && screenClipper->surface == backBuffer) {
        whole = screenClipper->rect;
    }
    if (!bounds) {
        SDL_SetClipRect(back, &whole);
        return;
    }
    const SDL_Rect wanted{bounds->left, bounds->top, std::max(0, bounds->right - bounds->left),
                          std::max(0, bounds->bottom - bounds->top)};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&whole, &wanted, &inside)) {
        inside = SDL_Rect{0, 0, 0, 0};
    }
    SDL_SetClipRect(back, &inside);
}

DisplaySurface* createSurface(int width, int height, int colourKey, int useColourKey) {
    SDL_Surface* s = nullptr;
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    }
    if (!s) {
        bugLogWrite("Unable to create surface.");
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    if (useColourKey) {
        SDL_SetColorKey(s, SDL_TRUE, static_cast<uint32_t>(colourKey));
        SDL_SetSurfaceRLE(s, 1);
    }
    return new DisplaySurface{s};
}

void releaseSurface(DisplaySurface* surface) {
    if (surface) {
        SDL_FreeSurface(surface->surface);
        delete surface;
    }
}

void fillBackBufferValue(uint16_t value) {
    if (SDL_Surface* s = sdl(backBuffer)) {
        tellBoxObserver({DrawnBox::Fill, "", 0, 0, s->w, s->h});
        SDL_FillRect(s, nullptr, value);
    }
}

void fillBackBufferRect(int x, int y, int width, int height, int red, int green, int blue) {
    if (SDL_Surface* s = sdl(backBuffer)) {
        const SDL_Rect rect{x, y, width, height};
        tellBoxObserver({DrawnBox::Fill, "", x, y, width, height});
        SDL_FillRect(s, &rect,
                     SDL_MapRGB(s->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                                static_cast<Uint8>(blue)));
    }
}

void fillBackBufferRect(const ClipRect& rect, uint16_t value) {
    if (SDL_Surface* s = sdl(backBuffer)) {
        SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        if (r.w > 0 && r.h > 0) {
            tellBoxObserver({DrawnBox::Fill, "", r.x, r.y, r.w, r.h});
            SDL_FillRect(s, &r, value);
        }
    }
}

void fillBackBuffer(int red, int green, int blue) {
    fillBackBufferValue(static_cast<uint16_t>(blue + green * 64 + red * 2048));
}

namespace {
// Lays the screen note over the bottom rows of the back buffer, keeping what it covers in
// `kept` to be put back once the frame is uploaded. False when there is no note to show.
bool layNote(SDL_Surface* back, std::vector<uint8_t>& kept) {
    if (noteText.empty() || clockMillis() >= noteUntil) {
        noteText.clear();
        return false;
    }
    const int top = std::min(NOTE_TOP, back->h - NOTE_HEIGHT);
    if (top < 0 || SDL_MUSTLOCK(back)) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(back->pitch) * NOTE_HEIGHT;
    auto* rows = static_cast<uint8_t*>(back->pixels) + static_cast<size_t>(back->pitch) * top;
    kept.assign(rows, rows + bytes);
    SDL_Rect band = {0, top, back->w, NOTE_HEIGHT};
    SDL_FillRect(back, &band, SDL_MapRGB(back->format, 16, 24, 40));
    drawText(noteText.c_str(), 8, top + 3, 0x00FFFFFF, backBuffer, 0);
    return true;
}

void liftNote(SDL_Surface* back, const std::vector<uint8_t>& kept) {
    const int top = std::min(NOTE_TOP, back->h - NOTE_HEIGHT);
    std::memcpy(static_cast<uint8_t*>(back->pixels) + static_cast<size_t>(back->pitch) * top,
                kept.data(), kept.size());
}
} // namespace

void showScreenNote(const std::string& text, uint64_t untilMillis) {
    noteText = text;
    noteUntil = untilMillis;
}

const std::string& screenNote() {
    if (!noteText.empty() && clockMillis() >= noteUntil) {
        noteText.clear();
    }
    return noteText;
}

void flipDisplay() {
    SDL_Surface* back = sdl(backBuffer);
    std::vector<uint8_t> kept;
    const bool noted = back && renderer && layNote(back, kept);
    // The step is paced and counted whether or not its picture is shown: the game's clocks and
    // frameFactor never know.
    if (renderer && frameTexture && back && (!skipUnchanged || changedSinceShown(back))) {
        uploadFrame(back);
        showWholeFrame(true);
        paceFrame();
        SDL_RenderPresent(renderer);
        ++presentedFrames;
    } else {
        paceFrame();
    }
    if (noted) {
        liftNote(back, kept);
    }
    clockFrameDone();
}

void setSkipUnchangedFrames(bool skip) {
    skipUnchanged = skip;
    shownValid = false;
}

uint64_t framesPresented() {
    return presentedFrames;
}

void flipToGdi() {
    if (renderer && frameTexture) {
        showWholeFrame();
        SDL_RenderPresent(renderer);
    }
}

void releaseDisplay() {
    if (screenClipper) {
        if (screenClipper->surface == backBuffer && sdl(backBuffer)) {
            SDL_SetClipRect(backBuffer->surface, nullptr);
        }
        delete screenClipper;
        screenClipper = nullptr;
    }
    if (backBuffer) {
        releaseSurface(backBuffer);
        backBuffer = nullptr;
    }
    if (frameTexture) {
        SDL_DestroyTexture(frameTexture);
        frameTexture = nullptr;
    }
    if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

namespace {
void leaveFullscreen(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    placeWindow(window);
}

// Waits a moment for the window system to give the window the size SDL expects of it.
bool fullscreenGranted(SDL_Window* window) {
    int believedWidth = 0, believedHeight = 0;
    SDL_GetWindowSize(window, &believedWidth, &believedHeight);
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        int width = 0, height = 0;
        if (!hostWindowSystemSize(&width, &height)) {
            return true; // nothing to ask: take SDL at its word
        }
        if (width == believedWidth && height == believedHeight) {
            return true;
        }
        if (SDL_GetTicks() - start > 500) {
            return false;
        }
        SDL_Delay(10);
    }
}
} // namespace

void toggleFullscreen() {
    SDL_Window* window = hostWindow();
    if (!window) {
        return;
    }
    shownValid = false;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        leaveFullscreen(window);
        return;
    }
    rememberWindow(window);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Where no one grants full screen the window keeps its size while SDL believes it covers
    // the desktop, and the picture (and the pointer with it) would be scaled for a screen the
    // window does not have: the game stays in its window instead.
    if (!fullscreenGranted(window)) {
        bugLogWrite("Full screen refused; staying in a window");
        leaveFullscreen(window);
    }
}

uint16_t surfacePixel(const DisplaySurface* surface, int x, int y) {
    SDL_Surface* s = sdl(surface);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return 0;
    }
    if (SDL_LockSurface(s) != 0) {
        return 0;
    }
    uint16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 2, 2);
    SDL_UnlockSurface(s);
    return value;
}

// ---- Sprites ----

void createSprite(Sprite* sprite, int width, int height, int frameCount, int colourKeyed) {
    if (!sprite) {
        return;
    }
    bugLogWrite("Creating surface...");
    frameCount = std::clamp(frameCount, 0, SPRITE_MAX_FRAMES - 1);
    sprite->width = width;
    sprite->height = height;
    sprite->frameCount = frameCount;
    sprite->colourKeyed = colourKeyed;
    for (int i = 0; i <= frameCount; ++i) {
        sprite->frameSurfaces[i] = createSurface(width, height, 0, colourKeyed);
    }
    bugLogWrite("Created...");
}

int loadSpriteFrame(Sprite* sprite, int frameIndex, const BitmapFile* bitmap, int left, int top) {
    if (!sprite || frameIndex < 0 ||
        frameIndex > std::min(sprite->frameCount, SPRITE_MAX_FRAMES - 1)) {
        return 0;
    }
    SDL_Surface* s = sdl(sprite->frameSurfaces[frameIndex]);
    if (!s || !bitmap || !bitmap->pixels) {
        return 0;
    }
    const int bitCount = bitmapBitCount(*bitmap);
    const int64_t imageWidth = bitmapWidth(*bitmap);
    const int64_t bytesPerPixel = bitCount == 8 ? 1 : 2;
    if ((bitCount != 8 && bitCount != 16) || imageWidth <= 0) {
        return 0;
    }
    // Rows the buffer really holds, whatever the header claims.
    const int64_t stride = imageWidth * bytesPerPixel;
    const int64_t imageHeight =
        std::min<int64_t>(std::max<int32_t>(bitmapHeight(*bitmap), 0), bitmap->pixelBytes / stride);
    if (SDL_LockSurface(s) != 0) {
        return 0;
    }
    auto* dest = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(dest + static_cast<ptrdiff_t>(y) * s->pitch);
        const int64_t sy = static_cast<int64_t>(top) + y;
        for (int x = 0; x < s->w; ++x) {
            const int64_t sx = static_cast<int64_t>(left) + x;
            if (sy < 0 || sy >= imageHeight || sx < 0 || sx >= imageWidth) {
                row[x] = 0;
                continue;
            }
            const uint8_t* p = bitmap->pixels + sy * stride + sx * bytesPerPixel;
            if (bitCount == 16) {
                uint16_t v;
                std::memcpy(&v, p, 2);
                row[x] = v;
            } else {
                // Eight-bit images go through their palette (red, green, blue) to the same
                // layout a 24-bit image gets.
                const uint8_t* rgb = bitmap->palette + *p * 4;
                row[x] =
                    static_cast<uint16_t>((rgb[2] >> 3) | (rgb[1] >> 3) << 6 | (rgb[0] >> 3) << 11);
            }
        }
    }
    SDL_UnlockSurface(s);
    return 1;
}

namespace {
// Lives for the whole run; tests install and remove it.
BoxObserver boxObserver;

// The box of a frame's pixels that are not the colour key, from its top-left corner.
SDL_Rect opaqueBox(SDL_Surface* s) {
    SDL_Rect box{0, 0, 0, 0};
    if (SDL_LockSurface(s) != 0) {
        return SDL_Rect{0, 0, s->w, s->h};
    }
    int left = s->w, top = s->h, right = -1, bottom = -1;
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            bool ink = false;
            for (int b = 0; b < bpp; ++b) {
                ink = ink || row[x * bpp + b] != 0;
            }
            if (ink) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (right >= left) {
        box = SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    }
    return box;
}
} // namespace

void setBoxObserver(BoxObserver observer) {
    boxObserver = std::move(observer);
}

bool boxObserverSet() {
    return static_cast<bool>(boxObserver);
}

void tellBoxObserver(const DrawnBox& box) {
    if (boxObserver) {
        boxObserver(box);
    }
}

int drawSprite(Sprite* sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 || !sdl(backBuffer)) {
        return 0;
    }
    if (sprite->frame < 0 || sprite->frame > std::min(sprite->frameCount, SPRITE_MAX_FRAMES - 1)) {
        return 0;
    }
    SDL_Surface* s = sdl(sprite->frameSurfaces[sprite->frame]);
    if (!s) {
        return 0;
    }
    // Far off the screen (or not a number) draws nothing, and never overflows the truncation.
    if (!(std::fabs(sprite->x) < 1e6f) || !(std::fabs(sprite->y) < 1e6f)) {
        return 1;
    }
    SDL_Rect dest{static_cast<int>(sprite->x), static_cast<int>(sprite->y), sprite->width,
                  sprite->height};
    if (boxObserver) {
        const SDL_Rect box = sprite->colourKeyed ? opaqueBox(s) : SDL_Rect{0, 0, s->w, s->h};
        if (box.w > 0) {
            boxObserver({DrawnBox::Sprite, "", dest.x + box.x, dest.y + box.y, box.w, box.h});
        }
    }
    return SDL_BlitSurface(s, nullptr, backBuffer->surface, &dest) == 0 ? 1 : 0;
}

void destroySprite(Sprite* sprite) {
    if (!sprite) {
        return;
    }
    const int last = std::clamp(sprite->frameCount, 0, SPRITE_MAX_FRAMES - 1);
    for (int i = 0; i <= last; ++i) {
        releaseSurface(sprite->frameSurfaces[i]);
        sprite->frameSurfaces[i] = nullptr;
    }
}

void setSpritePosition(Sprite* sprite, int x, int y) {
    sprite->x = static_cast<float>(x);
    sprite->y = static_cast<float>(y);
}

void slideSpriteToward(Sprite* sprite, int x, int y, int step) {
    const auto toward = [step](float from, int to) {
        const float target = static_cast<float>(to);
        return from < target ? std::min(from + static_cast<float>(step), target)
                             : std::max(from - static_cast<float>(step), target);
    };
    sprite->x = toward(sprite->x, x);
    sprite->y = toward(sprite->y, y);
}

void setSpriteFrame(Sprite* sprite, int frameIndex) {
    sprite->frame = frameIndex;
}

void animateSprite(Sprite* sprite, float rate) {
    if (sprite->animCounter > 100) {
        sprite->frame += 1;
        sprite->animCounter = 0;
    }
    if (sprite->frame == sprite->frameCount) {
        sprite->frame = 0;
    }
    sprite->animCounter = static_cast<int32_t>(static_cast<float>(sprite->animCounter) + rate);
}

int spriteContainsPoint(const Sprite* sprite, int px, int py) {
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    return sprite->x < x && x < sprite->x + static_cast<float>(sprite->width) && sprite->y < y &&
                   y < sprite->y + static_cast<float>(sprite->height)
               ? 1
               : 0;
}

// ---- Screenshots ----

int saveBackBufferPng(const char* path) {
    SDL_Surface* s = sdl(backBuffer);
    if (!s || !path || SDL_LockSurface(s) != 0) {
        return 0;
    }
    const int ok = writePng565(path, static_cast<const uint16_t*>(s->pixels), s->w, s->h, s->pitch);
    SDL_UnlockSurface(s);
    return ok;
}

namespace {
// A path as a player would type it: the home folder as ~.
std::string shortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    const size_t n = home ? std::strlen(home) : 0;
    if (n > 1 && path.compare(0, n, home) == 0 && (path.size() == n || path[n] == '/')) {
        return "~" + path.substr(n);
    }
    return path;
}
constexpr uint64_t NOTE_MILLIS = 4000;
} // namespace

int saveScreenshot() {
    if (!sdl(backBuffer)) {
        return 0;
    }
    const std::string& folder = screenshotFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot%04d.png", n);
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (std::filesystem::exists(path, ec)) {
            continue;
        }
        if (!saveBackBufferPng(path.c_str())) {
            bugLogWritef("Unable to save screenshot %s", path.c_str());
            showScreenNote("Screenshot not saved: cannot write to " + shortPath(folder),
                           clockMillis() + NOTE_MILLIS);
            return 0;
        }
        bugLogWritef("Screenshot saved: %s", path.c_str());
        showScreenNote("Screenshot saved: " + shortPath(path), clockMillis() + NOTE_MILLIS);
        return 1;
    }
    showScreenNote("Screenshot not saved: " + shortPath(folder) + " holds 9999 already",
                   clockMillis() + NOTE_MILLIS);
    return 0;
}
