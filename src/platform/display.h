// SPDX-License-Identifier: GPL-3.0-or-later
// The display: the 800x600 16-bit back buffer, sprites cut from BMP images, text in fonts, and
// the flip that shows a finished frame. Game code draws only through these operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A 16-bit RGB565 surface of the display (the back buffer, or one frame of a sprite).
struct DisplaySurface;

// A clip list attached to a surface; blits onto the surface are clipped to it.
struct Clipper;

struct ClipRect {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

constexpr int SPRITE_MAX_FRAMES = 64;

// A positioned image with up to 64 frames, each a surface of the sprite's size. A sprite owns
// frameCount + 1 frames: two-frame buttons are made with frameCount 1, horses with 11.
struct Sprite {
    float x;
    float y;
    int32_t width;
    int32_t height;
    int32_t animCounter;
    int32_t frame;
    int32_t frameCount;
    int32_t colourKeyed;
    DisplaySurface* frameSurfaces[SPRITE_MAX_FRAMES];
};

// An image file read into memory: the headers as stored, the palette of 8-bit files and the
// pixels, rows top to bottom (16-bit RGB565 after a 24-bit file is converted).
struct BitmapFile {
    uint8_t fileHeader[14];
    uint8_t infoHeader[40];
    uint8_t palette[256 * 4];
    uint8_t* pixels;
    uint32_t pixelBytes; // size of the buffer behind `pixels`
};

// Readers of the stored little-endian header fields.
int32_t bitmapWidth(const BitmapFile& bitmap);
int32_t bitmapHeight(const BitmapFile& bitmap);
int32_t bitmapBitCount(const BitmapFile& bitmap);

// A font made by createGameFont; 0 is no font.
using GameFont = int32_t;

// Colours of text are 0x00BBGGRR: red in the low byte.
constexpr uint32_t textColour(int r, int g, int b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

// The display state; lives from initDisplay to releaseDisplay.
extern DisplaySurface* backBuffer;
extern Clipper* screenClipper;
// The one image record that each loader fills, cuts frames from and frees in turn.
extern BitmapFile sharedBitmap;

// Opens the display at width x height x 16 bits (full-screen on the desktop with a logical
// 800x600; Alt+Enter toggles a window). Logs every step. Called once by Game_Init.
int initDisplay(int width, int height, int bitsPerPixel);
Clipper* attachClipper(DisplaySurface* surface, int rectangleCount, const ClipRect* rectangles);
// Narrows what drawing on the back buffer may touch to `bounds` inside the screen clipper's
// rectangle; nullptr gives the clipper's whole rectangle back. For a screen that scrolls
// something behind part of the picture only.
void setDrawingBounds(const ClipRect* bounds);
DisplaySurface* createSurface(int width, int height, int colourKey, int useColourKey);
void releaseSurface(DisplaySurface* surface);
// Fills the back buffer with 5-bit components: blue + green * 64 + red * 2048.
void fillBackBuffer(int red, int green, int blue);
// Fills a rectangle of the back buffer (clipped to it) with a colour of 8-bit components: the
// backing of panels drawn over a screen.
void fillBackBufferRect(int x, int y, int width, int height, int red, int green, int blue);
// Fills the back buffer with one raw 16-bit value (the menu bar clears to white, 0xFFFF).
void fillBackBufferValue(uint16_t value);
// One rectangle of the back buffer filled with a 16-bit value (RGB565), clipped to the screen.
void fillBackBufferRect(const ClipRect& rect, uint16_t value);
// Shows the back buffer, holding the game at 60 frames per second whatever the display does.
// A back buffer equal to the picture already on screen is not converted or presented again;
// the step still takes its 1/60 s and counts as a frame. Called once per game frame and by
// the screens that show a picture and wait.
void flipDisplay();
// Presenting unchanged frames again is the old behaviour; benchmarks switch between the two.
void setSkipUnchangedFrames(bool skip);
// Frames flipDisplay has really presented since start-up (tests, benchmarks).
uint64_t framesPresented();
// Makes sure the last frame stands on screen before a modal window is drawn over it.
void flipToGdi();
int drawText(const char* text, int x, int y, uint32_t colour, DisplaySurface* surface,
             GameFont font);
// A font of the face (looked up by name) whose cell height is `height` pixels; weight bold
// only for style "b".
GameFont createGameFont(int height, const char* faceName, const char* style);
// Closes every font createGameFont made (each holds its font file open); their numbers mean
// no font until fonts are made again. Called by the game's shutdown, so a process that starts
// the game again (the soak, the tests) does not run out of file descriptors.
void releaseFonts();
// The font's cell height in pixels (0 for no font); lines of text are this far apart.
int gameFontHeight(GameFont font);
// How far `text` reaches to the right when drawn in `font`, in pixels; 0 for no font.
int textWidth(const char* text, GameFont font);
// `text` and `suffix` as they fit `width` pixels in `font`: whole when they fit, otherwise the
// text cut short, measured with an ellipsis before the suffix ("Misty Rambler Ex… (#9)"),
// keeping at least its first letter. For names drawn into a box of fixed width: the results
// rows and the leader strip.
std::string fitText(const char* text, const char* suffix, GameFont font, int width);
void releaseDisplay();

// Bitmap files. loadBitmapFile refuses (0) anything it cannot trust.
int loadBitmapFile(BitmapFile* bitmap, const char* path);
// The same from a file already in memory (tests, fuzzing): `data` holds the whole file.
int loadBitmapMemory(BitmapFile* bitmap, const uint8_t* data, size_t size);
int freeBitmapFile(BitmapFile* bitmap);
int flipBitmapRows(uint8_t* buffer, int rowBytes, int rowCount);

// Sprites.
void createSprite(Sprite* sprite, int width, int height, int frameCount, int colourKeyed);
int loadSpriteFrame(Sprite* sprite, int frameIndex, const BitmapFile* bitmap, int left, int top);
int drawSprite(Sprite* sprite);
void destroySprite(Sprite* sprite);
void setSpritePosition(Sprite* sprite, int x, int y);
void setSpriteFrame(Sprite* sprite, int frameIndex);
// One step of a slide: each of x and y moves `step` pixels toward its target, never past it.
// The plates that several screens place their own way slide with it, so whichever screen was
// shown before, each arrives where this one wants it.
void slideSpriteToward(Sprite* sprite, int x, int y, int step);
void animateSprite(Sprite* sprite, float rate);
int spriteContainsPoint(const Sprite* sprite, int px, int py);

// How the 800x600 picture is scaled to the window. Even, the default: whole steps of sharp
// pixels with bars where the screen holds two or more of them (4K), smooth below that
// (1280x800), so strokes come out even everywhere. Sharp: whole steps always. Smooth: filtered
// to fill the window. Set from options.txt and the Settings screen; applied at once.
enum class Scaling : uint8_t { Even, Sharp, Smooth };
void setScaling(Scaling scaling);
Scaling scaling();

// Where the window stands: full screen, or a window of its size and place on the desktop.
// A size of 0 means the game's own 800x600; `placed` false means centred.
struct WindowPlace {
    bool fullScreen = true;
    int width = 0, height = 0;
    bool placed = false;
    int x = 0, y = 0;
};
// The place initDisplay opens the window at (set from options.txt before the display starts).
void setWindowPlace(const WindowPlace& place);
// The window as it stands now, to keep for the next start: while full screen, the window
// size and place Alt+Enter goes back to.
WindowPlace windowPlace();

// Writes the back buffer to the next free screenshotNNNN.png in the screenshot folder (F12)
// and says on screen, for a few seconds, where it went or why it could not. Returns 1 on
// success.
int saveScreenshot();
// The line the flips lay over the picture until clockMillis() reaches `untilMillis`; empty
// when none. The back buffer itself never holds it, so a screenshot never shows the last one.
void showScreenNote(const std::string& text, uint64_t untilMillis);
const std::string& screenNote();
// Writes the back buffer to a PNG at `path`; tests and reviews use it.
int saveBackBufferPng(const char* path);
// Reads one pixel of a surface (tests).
uint16_t surfacePixel(const DisplaySurface* surface, int x, int y);
// Switches between full-screen on the desktop and a window (Alt+Enter).
void toggleFullscreen();
// Told of every drawText call, with or without a display: tests read what a screen wrote and
// where. nullptr (the start) tells no one.
using TextObserver = std::function<void(const char* text, int x, int y, uint32_t colour)>;
void setTextObserver(TextObserver observer);
// Told of the box each text, sprite and fill covers as it is drawn, in drawing order: a text
// by its ink (fonts loaded), a sprite by its frame's opaque pixels, a fill by its rectangle.
// The layout check finds text laid over text, or a sprite laid over text, with it. nullptr
// (the start) tells no one.
struct DrawnBox {
    enum Kind { Text, Sprite, Fill } kind;
    const char* text; // the text; "" for the others
    int x, y, w, h;
};
using BoxObserver = std::function<void(const DrawnBox& box)>;
void setBoxObserver(BoxObserver observer);
// Rendered text is cached between frames; benchmarks switch the cache off to compare.
void setTextCacheEnabled(bool enabled);
