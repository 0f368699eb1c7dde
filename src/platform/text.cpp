// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts by face name (fontconfig, SDL_ttf) and antialiased text blended into RGB565 surfaces,
// with a bounded cache of rendered strings so a frame full of labels stays cheap.
#include "platform/display.h"

#include "platform/display_internal.h"
#include "platform/log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

bool useFontconfig() {
    // Lives for the whole run: fontconfig is started once and released by the exit handlers.
    static const bool started = [] {
        if (!FcInit()) {
            return false;
        }
        std::atexit(FcFini);
        return true;
    }();
    return started;
}

namespace {
// Lives for the whole run; tests install and remove it.
TextObserver textObserver;

struct FontEntry {
    TTF_Font* font;
    int height;
};

// A string rendered once: its coverage, one byte per pixel (0..32), blended in any colour later.
// Trimmed to the box of its ink, which sits at (left, top) from the text's origin.
struct RenderedText {
    bool ok = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    // Per row, the stretches that hold ink, as [begin, end) columns; rowRuns[y] .. rowRuns[y + 1]
    // index into runs.
    std::vector<uint16_t> runs;
    std::vector<uint32_t> rowRuns;
};

// Splits each row into stretches of ink so that drawing skips the empty space between strokes.
void findRuns(RenderedText& text) {
    text.rowRuns.assign(1, 0);
    for (int y = 0; y < text.height; ++y) {
        const uint8_t* row = text.coverage.data() + static_cast<size_t>(y) * text.width;
        int x = 0;
        while (x < text.width) {
            while (x < text.width && row[x] == 0) {
                ++x;
            }
            if (x == text.width) {
                break;
            }
            const int begin = x;
            // A gap of a few empty pixels is cheaper to blend through than to split at.
            int lastInk = x;
            while (x < text.width && x - lastInk <= 4) {
                if (row[x]) {
                    lastInk = x;
                }
                ++x;
            }
            text.runs.push_back(static_cast<uint16_t>(begin));
            text.runs.push_back(static_cast<uint16_t>(lastInk + 1));
            x = lastInk + 1;
        }
        text.rowRuns.push_back(static_cast<uint32_t>(text.runs.size() / 2));
    }
}

// Live for the whole run: fonts are never released, as the game makes its ten once.
std::vector<FontEntry> fonts; // GameFont n is fonts[n - 1]
GameFont defaultFont = 0;
bool triedDefault = false; // set once it is asked for, until the fonts are released
bool cacheEnabled = true;

// Most recently used first; bounded by bytes so a clock that changes every frame cannot grow it.
constexpr size_t CACHE_BYTE_LIMIT = 8u * 1024 * 1024;
constexpr size_t CACHE_ENTRY_LIMIT = 4096;
struct CacheEntry {
    std::string key;
    std::shared_ptr<RenderedText> text;
};
std::list<CacheEntry> cacheOrder;
std::unordered_map<std::string, std::list<CacheEntry>::iterator> cacheIndex;
size_t cacheBytes = 0;

// Names the game asks for and the metric-compatible faces a Linux machine has in their place,
// tried in this order when the real face is missing.
const char* familyList(const std::string& face) {
    if (face == "Arial") {
        return "Arial,Liberation Sans,Arimo,DejaVu Sans";
    }
    if (face == "Comic Sans MS") {
        return "Comic Sans MS,Comic Neue,DejaVu Sans";
    }
    return nullptr;
}

std::string findFontFile(const char* faceName, bool bold) {
    if (!useFontconfig()) {
        return {};
    }
    std::string face = faceName ? faceName : "";
    const char* families = familyList(face);
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(families ? families : face.c_str()));
    if (!pattern) {
        return {};
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// The cell height (ascent plus descent) grows with the resolution the face is scaled at, so a
// search over the resolution finds the size whose cell is exactly `height` pixels.
bool sizeFontToHeight(TTF_Font* font, int height) {
    unsigned low = 8, high = 400; // dots per inch, at a point size equal to the height
    int bestDpi = 72, bestError = 1 << 30;
    while (low <= high) {
        const unsigned dpi = (low + high) / 2;
        if (TTF_SetFontSizeDPI(font, height, dpi, dpi) != 0) {
            return false;
        }
        const int got = TTF_FontHeight(font);
        const int error = std::abs(got - height);
        if (error < bestError || (error == bestError && static_cast<int>(dpi) > bestDpi)) {
            bestError = error;
            bestDpi = static_cast<int>(dpi);
        }
        if (got == height) {
            // Prefer the largest resolution that still gives this cell: the glyphs fill it.
            low = dpi + 1;
        } else if (got < height) {
            low = dpi + 1;
        } else {
            high = dpi - 1;
        }
    }
    return TTF_SetFontSizeDPI(font, height, static_cast<unsigned>(bestDpi),
                              static_cast<unsigned>(bestDpi)) == 0;
}

TTF_Font* fontOf(GameFont font) {
    if (font >= 1 && static_cast<size_t>(font) <= fonts.size()) {
        return fonts[static_cast<size_t>(font) - 1].font;
    }
    return nullptr;
}

std::shared_ptr<RenderedText> render(TTF_Font* font, const char* text) {
    auto rendered = std::make_shared<RenderedText>();
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (!s) {
        return rendered;
    }
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // Columns of the ink stretches are 16-bit; nothing on an 800-pixel screen is wider.
    if (argb && argb->w <= 65535 && SDL_LockSurface(argb) == 0) {
        rendered->ok = true;
        auto alpha = [argb](int x, int y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  static_cast<ptrdiff_t>(y) * argb->pitch);
            return static_cast<uint8_t>(row[x] >> 24);
        };
        int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
        for (int y = 0; y < argb->h; ++y) {
            for (int x = 0; x < argb->w; ++x) {
                if (alpha(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
            }
        }
        if (x0 < x1) {
            rendered->left = x0;
            rendered->top = y0;
            rendered->width = x1 - x0;
            rendered->height = y1 - y0;
            rendered->coverage.resize(static_cast<size_t>(rendered->width) * rendered->height);
            uint8_t* out = rendered->coverage.data();
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // Coverage kept in 33 levels, the precision of five-bit channels, so
                    // that full ink (32) needs no case of its own when blending.
                    *out++ = static_cast<uint8_t>((alpha(x, y) + 4) >> 3);
                }
            }
            findRuns(*rendered);
        }
        SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) {
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return rendered;
}

std::shared_ptr<RenderedText> cachedRender(GameFont font, TTF_Font* ttf, const char* text) {
    if (!cacheEnabled) {
        return render(ttf, text);
    }
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key += text;
    if (auto found = cacheIndex.find(key); found != cacheIndex.end()) {
        cacheOrder.splice(cacheOrder.begin(), cacheOrder, found->second);
        return found->second->text;
    }
    auto rendered = render(ttf, text);
    cacheOrder.push_front({key, rendered});
    cacheIndex[key] = cacheOrder.begin();
    cacheBytes += rendered->coverage.size() + key.size();
    while (cacheOrder.size() > 1 &&
           (cacheBytes > CACHE_BYTE_LIMIT || cacheOrder.size() > CACHE_ENTRY_LIMIT)) {
        CacheEntry& last = cacheOrder.back();
        cacheBytes -= last.text->coverage.size() + last.key.size();
        cacheIndex.erase(last.key);
        cacheOrder.pop_back();
    }
    return rendered;
}

// Blends the coverage in one colour over the surface, inside its clip rectangle.
// RGB565 spread into one word with gaps between the channels, so one multiply blends all three.
uint32_t spread(uint32_t c) {
    return (c | c << 16) & 0x07E0F81Fu;
}
uint16_t gather(uint32_t c) {
    return static_cast<uint16_t>((c & 0xF81Fu) | (c >> 16 & 0x07E0u));
}

// The innermost loop of every frame's text. Runs are a few pixels long, too short to gain
// from wide registers; branch-free and one multiply per pixel is what pays.
void blendRun(uint16_t* __restrict pixels, const uint8_t* __restrict levels, int count,
              uint32_t colour) {
    for (int i = 0; i < count; ++i) {
        const uint32_t d = spread(pixels[i]);
        pixels[i] = gather((d + (((colour - d) * levels[i]) >> 5)) & 0x07E0F81Fu);
    }
}

void blend(const RenderedText& text, int x, int y, uint32_t colour, SDL_Surface* s) {
    x += text.left;
    y += text.top;
    const SDL_Rect& clip = s->clip_rect;
    const int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    const int x1 = std::min(x + text.width, clip.x + clip.w);
    const int y1 = std::min(y + text.height, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const uint32_t r = (colour & 0xFF) >> 3, g = ((colour >> 8) & 0xFF) >> 2,
                   b = ((colour >> 16) & 0xFF) >> 3;
    const uint32_t solidSpread = spread(r << 11 | g << 5 | b);
    if (SDL_LockSurface(s) != 0) {
        return;
    }
    for (int py = y0; py < y1; ++py) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(py) * s->pitch);
        const int ty = py - y;
        const uint8_t* cover = text.coverage.data() + static_cast<size_t>(ty) * text.width;
        for (uint32_t run = text.rowRuns[ty]; run < text.rowRuns[ty + 1]; ++run) {
            const int begin = std::max(x + text.runs[2 * run], x0);
            const int end = std::min(x + text.runs[2 * run + 1], x1);
            if (begin < end) {
                blendRun(row + begin, cover + (begin - x), end - begin, solidSpread);
            }
        }
    }
    SDL_UnlockSurface(s);
}
void closeFonts() {
    releaseFonts();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}
} // namespace

void releaseFonts() {
    clearTextCache();
    for (FontEntry& entry : fonts) {
        TTF_CloseFont(entry.font);
    }
    fonts.clear();
    defaultFont = 0;
    triedDefault = false;
}

GameFont createGameFont(int height, const char* faceName, const char* style) {
    if (height <= 0 || height > 1000) {
        return 0;
    }
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            bugLogWrite("Unable to start the font renderer.");
            return 0;
        }
        // Fonts still open at exit (a run that never shut down) are closed there, which
        // keeps leak checkers quiet.
        static const bool closedAtExit = std::atexit(closeFonts) == 0;
        (void)closedAtExit;
    }
    const bool bold = style && std::strcmp(style, "b") == 0;
    const std::string path = findFontFile(faceName, bold);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), height);
    if (!font) {
        bugLogWritef("Unable to open font %s.", faceName ? faceName : "");
        return 0;
    }
    if (!sizeFontToHeight(font, height)) {
        TTF_CloseFont(font);
        return 0;
    }
    // A face without a bold file of its own is emboldened by the renderer.
    if (bold) {
        const char* styleName = TTF_FontFaceStyleName(font);
        if (!styleName || !std::strstr(styleName, "Bold")) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    fonts.push_back({font, height});
    return static_cast<GameFont>(fonts.size());
}

int gameFontHeight(GameFont font) {
    TTF_Font* ttf = fontOf(font);
    return ttf ? TTF_FontHeight(ttf) : 0;
}

void setTextObserver(TextObserver observer) {
    textObserver = std::move(observer);
}

int textWidth(const char* text, GameFont font) {
    TTF_Font* ttf = fontOf(font);
    int width = 0;
    if (!text || !ttf || TTF_SizeUTF8(ttf, text, &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

std::string fitText(const char* text, const char* suffix, GameFont font, int width) {
    const std::string name = text ? text : "";
    std::string fitted = name + suffix;
    size_t length = name.size();
    // The first letter always stays, whole; and no cut goes through a UTF-8 character.
    const auto inLetter = [&name](size_t at) {
        return at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;
    };
    size_t first = name.empty() ? 0 : 1;
    while (inLetter(first)) {
        ++first;
    }
    while (length > first && textWidth(fitted.c_str(), font) > width) {
        --length;
        while (length > first && inLetter(length)) {
            --length;
        }
        while (length > first && name[length - 1] == ' ') {
            --length;
        }
        fitted = name.substr(0, length) + "\u2026" + suffix;
    }
    return fitted;
}

int drawText(const char* text, int x, int y, uint32_t colour, DisplaySurface* surface,
             GameFont font) {
    if (text && textObserver) {
        textObserver(text, x, y, colour);
    }
    if (text && *text && boxObserverSet()) {
        if (TTF_Font* ttf = fontOf(font)) {
            const auto rendered = cachedRender(font, ttf, text);
            if (rendered->ok && rendered->width > 0 && rendered->height > 0) {
                tellBoxObserver({DrawnBox::Text, text, x + rendered->left, y + rendered->top,
                                 rendered->width, rendered->height});
            }
        }
    }
    if (!text || !surface || !surface->surface) {
        return 0;
    }
    if (!*text) {
        return 1;
    }
    TTF_Font* ttf = fontOf(font);
    if (!ttf) {
        // No font chosen: the device's default, a plain sans of ordinary size.
        // Tried once: a machine without the face would otherwise try, and log, every frame.
        if (!defaultFont && !triedDefault) {
            triedDefault = true;
            defaultFont = createGameFont(16, "Arial", "r");
        }
        font = defaultFont;
        ttf = fontOf(font);
        if (!ttf) {
            return 0;
        }
    }
    const auto rendered = cachedRender(font, ttf, text);
    if (!rendered->ok) {
        return 0;
    }
    blend(*rendered, x, y, colour, surface->surface);
    return 1;
}

void setTextCacheEnabled(bool enabled) {
    cacheEnabled = enabled;
    if (!enabled) {
        clearTextCache();
    }
}

void clearTextCache() {
    cacheOrder.clear();
    cacheIndex.clear();
    cacheBytes = 0;
}
