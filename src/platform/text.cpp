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
#include <vector>

namespace {
struct FontEntry {
    TTF_Font* font;
    int height;
};

// A string rendered once: its coverage, one byte per pixel, blended in any colour later.
struct RenderedText {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Live for the whole run: fonts are never released, as the game makes its ten once.
std::vector<FontEntry> fonts; // GameFont n is fonts[n - 1]
GameFont defaultFont = 0;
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
    if (!FcInit()) {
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
    if (argb) {
        rendered->width = argb->w;
        rendered->height = argb->h;
        rendered->coverage.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  static_cast<ptrdiff_t>(y) * argb->pitch);
            uint8_t* out = rendered->coverage.data() + static_cast<size_t>(y) * argb->w;
            for (int x = 0; x < argb->w; ++x) {
                out[x] = static_cast<uint8_t>(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != s) {
            SDL_FreeSurface(argb);
        }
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
void blend(const RenderedText& text, int x, int y, uint32_t colour, SDL_Surface* s) {
    const SDL_Rect& clip = s->clip_rect;
    const int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    const int x1 = std::min(x + text.width, clip.x + clip.w);
    const int y1 = std::min(y + text.height, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const unsigned r = (colour & 0xFF) >> 3, g = ((colour >> 8) & 0xFF) >> 2,
                   b = ((colour >> 16) & 0xFF) >> 3;
    const uint16_t solid = static_cast<uint16_t>(r << 11 | g << 5 | b);
    if (SDL_LockSurface(s) != 0) {
        return;
    }
    for (int py = y0; py < y1; ++py) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(py) * s->pitch);
        const uint8_t* cover =
            text.coverage.data() + static_cast<size_t>(py - y) * text.width + (x0 - x);
        for (int px = x0; px < x1; ++px, ++cover) {
            const unsigned a = *cover;
            if (a == 0) {
                continue;
            }
            if (a == 255) {
                row[px] = solid;
                continue;
            }
            const unsigned d = row[px];
            const unsigned dr = d >> 11, dg = (d >> 5) & 0x3F, db = d & 0x1F;
            const unsigned nr =
                dr +
                ((static_cast<int>(r) - static_cast<int>(dr)) * static_cast<int>(a) + 127) / 255;
            const unsigned ng =
                dg +
                ((static_cast<int>(g) - static_cast<int>(dg)) * static_cast<int>(a) + 127) / 255;
            const unsigned nb =
                db +
                ((static_cast<int>(b) - static_cast<int>(db)) * static_cast<int>(a) + 127) / 255;
            row[px] = static_cast<uint16_t>(nr << 11 | ng << 5 | nb);
        }
    }
    SDL_UnlockSurface(s);
}
} // namespace

GameFont createGameFont(int height, const char* faceName, const char* style) {
    if (height <= 0 || height > 1000) {
        return 0;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        bugLogWrite("Unable to start the font renderer.");
        return 0;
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

int drawText(const char* text, int x, int y, uint32_t colour, DisplaySurface* surface,
             GameFont font) {
    if (!text || !surface || !surface->surface) {
        return 0;
    }
    if (!*text) {
        return 1;
    }
    TTF_Font* ttf = fontOf(font);
    if (!ttf) {
        // No font chosen: the device's default, a plain sans of ordinary size.
        if (!defaultFont) {
            defaultFont = createGameFont(16, "Arial", "r");
        }
        font = defaultFont;
        ttf = fontOf(font);
        if (!ttf) {
            return 0;
        }
    }
    const auto rendered = cachedRender(font, ttf, text);
    if (rendered->coverage.empty()) {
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
