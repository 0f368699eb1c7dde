// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn modal windows: message boxes, dialog boxes and pop-up menus in Dear ImGui over the
// last game frame, each with its own event loop, in the colours of the race track.
#include "platform/clock.h"
#include "platform/display_internal.h"
#include "platform/events.h"
#include "platform/events_internal.h"
#include "platform/imgui_renderer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/modal_internal.h"
#include "platform/sdl_host.h"
#include "platform/window.h"

#include <backends/imgui_impl_sdl.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

constexpr float SCREEN_W = 800.0f;
constexpr float SCREEN_H = 600.0f;
constexpr float FONT_PIXELS = 15.0f;
// Dialog units to logical pixels. The templates were laid out for a small 8-point face; ours is
// larger, so a unit is larger too and every label still fits beside its box.
constexpr float DU_X = 2.0f;
constexpr float DU_Y = 2.0f;
// Where a template's position lands: the units of that small face, so dialogs open where they
// were placed, centred on the same point.
constexpr float PLACE_DU_X = 1.5f;
constexpr float PLACE_DU_Y = 1.625f;
constexpr float TITLE_H = 30.0f;
// Room between a dialog's frame and controls placed at its very edge.
constexpr float CLIENT_PAD = 6.0f;
constexpr float SCREEN_MARGIN = 8.0f;
constexpr uint32_t FRAME_MILLIS = 16; // about 60 passes a second

// The track palette of the game's art.
constexpr ImU32 rgb(int r, int g, int b, int a = 255) {
    return IM_COL32(r, g, b, a);
}
const ImU32 DEEP_GREEN = rgb(20, 78, 42);
const ImU32 TURF_DARK = rgb(34, 104, 52);
const ImU32 BUTTON_TOP = rgb(48, 140, 70);
const ImU32 BUTTON_SHADE = rgb(10, 52, 26);
const ImU32 CREAM = rgb(250, 243, 222);
const ImU32 PAPER = rgb(255, 251, 238);
const ImU32 GOLD = rgb(246, 178, 40);
const ImU32 GOLD_LIGHT = rgb(255, 214, 110);
const ImU32 GOLD_SHADE = rgb(170, 96, 12);
const ImU32 INK = rgb(24, 30, 28);
const ImU32 GROUP_LINE = rgb(150, 186, 150);

ImVec4 colour(ImU32 c) {
    return ImGui::ColorConvertU32ToFloat4(c);
}

// ---- The ImGui context, its fonts and the renderer they were made for ----

struct Gui {
    ImGuiContext* context = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    float atlasScale = 0.0f; // output pixels per logical pixel the atlas was rasterised for
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    std::string regularFile;
    std::string boldFile;
} gui;

bool isFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file fontconfig gives for the face; ImGui reads TrueType and OpenType only.
std::string matchFontFile(const char* family, int weight) {
    std::string file;
    if (!useFontconfig()) {
        return file;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) {
        return file;
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    const auto dot = file.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    if (ext != ".ttf" && ext != ".otf" && ext != ".TTF" && ext != ".OTF") {
        file.clear();
    }
    return file;
}

std::string findFontFile(bool boldFace) {
    std::string file =
        matchFontFile("Liberation Sans", boldFace ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (file.empty()) {
        file = matchFontFile("sans-serif", boldFace ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    }
    if (file.empty()) {
        const char* fallback =
            boldFace ? "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
                     : "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
        if (isFile(fallback)) {
            file = fallback;
        }
    }
    return file;
}

// How many output pixels a logical pixel covers, so text is rasterised at the size it is seen.
float outputScale(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return 1.0f;
    }
    const float scale = std::min(w / SCREEN_W, h / SCREEN_H);
    // Quarter steps: resizing a window does not rebuild the atlas at every pixel.
    return std::clamp(std::round(scale * 4.0f) / 4.0f, 1.0f, 4.0f);
}

void buildFonts(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    imguiRendererReleaseFonts();
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    const float pixels = FONT_PIXELS * scale;
    gui.regular = isFile(gui.regularFile)
                      ? io.Fonts->AddFontFromFileTTF(gui.regularFile.c_str(), pixels, &config)
                      : nullptr;
    if (!gui.regular) {
        ImFontConfig builtIn;
        builtIn.SizePixels = std::round(13.0f * scale);
        gui.regular = io.Fonts->AddFontDefault(&builtIn);
    }
    gui.bold = isFile(gui.boldFile)
                   ? io.Fonts->AddFontFromFileTTF(gui.boldFile.c_str(), pixels, &config)
                   : nullptr;
    if (!gui.bold) {
        gui.bold = gui.regular;
    }
    io.Fonts->Build();
    io.FontDefault = gui.regular;
    io.FontGlobalScale = 1.0f / scale;
    gui.atlasScale = scale;
}

void applyStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 9.0f;
    style.WindowBorderSize = 1.5f;
    style.FrameRounding = 5.0f;
    style.FrameBorderSize = 1.0f;
    style.FramePadding = ImVec2(6, 4);
    style.ItemSpacing = ImVec2(8, 4);
    style.ItemInnerSpacing = ImVec2(7, 4);
    style.PopupRounding = 7.0f;
    style.PopupBorderSize = 1.5f;
    style.GrabRounding = 4.0f;
    style.AntiAliasedLines = true;
    style.AntiAliasedFill = true;

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = colour(INK);
    c[ImGuiCol_TextDisabled] = colour(rgb(128, 140, 128));
    c[ImGuiCol_WindowBg] = colour(PAPER);
    c[ImGuiCol_PopupBg] = colour(PAPER);
    c[ImGuiCol_Border] = colour(DEEP_GREEN);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = colour(rgb(255, 255, 255));
    c[ImGuiCol_FrameBgHovered] = colour(rgb(255, 246, 214));
    c[ImGuiCol_FrameBgActive] = colour(rgb(255, 255, 255));
    c[ImGuiCol_CheckMark] = colour(DEEP_GREEN);
    c[ImGuiCol_Header] = colour(GOLD_LIGHT);
    c[ImGuiCol_HeaderHovered] = colour(GOLD_LIGHT);
    c[ImGuiCol_HeaderActive] = colour(GOLD);
    c[ImGuiCol_Separator] = colour(rgb(196, 206, 188));
    c[ImGuiCol_TextSelectedBg] = colour(rgb(246, 178, 40, 110));
    c[ImGuiCol_NavHighlight] = colour(GOLD);
}

struct Layer;
// The open modal windows, innermost last; empty between them.
std::vector<Layer*> layers;

// Makes the context for the current window and renderer; false when there is nothing to draw on.
bool ensureGui() {
    SDL_Window* window = hostWindow();
    SDL_Renderer* renderer = hostRenderer();
    if (!window || !renderer) {
        return false;
    }
    if (!gui.context) {
        IMGUI_CHECKVERSION();
        gui.context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // nothing is written beside the game
        io.LogFilename = nullptr;
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        // The arrows walk a menu and Space presses what they reach, for players without a mouse.
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        io.ConfigInputTextCursorBlink = true;
        applyStyle();
        gui.regularFile = findFontFile(false);
        gui.boldFile = findFontFile(true);
    }
    ImGui::SetCurrentContext(gui.context);
    gui.window = window;
    gui.renderer = renderer;
    const float scale = outputScale(renderer);
    if (gui.atlasScale != scale) {
        buildFonts(scale);
    }
    // The texture belongs to the renderer, which the display may replace between modal
    // windows: it is made when the outermost window opens and released when it closes.
    if (!imguiRendererHasFonts() && !layers.empty()) {
        imguiRendererUploadFonts(renderer);
    }
    return true;
}

// ---- The stack of open modal windows and their shared loop ----

// One open modal window. Only the top one takes input; those below it are drawn as they were.
struct Layer {
    virtual ~Layer() = default;
    virtual void draw(bool active) = 0;
    // After each drawn pass: act on what the person did (may open further modal windows).
    virtual void act() {}
    virtual void enter() {}
    virtual void escape() {}
    // A menu is walked with the arrows; Return chooses the highlighted item as Space does.
    virtual bool returnChooses() const { return false; }
    // Return before the arrows have moved: true when the window acted on it itself.
    virtual bool enterTaken() { return false; }
    // Up (-1) or Down (1) pressed; true when the window took it (a dialog's radio buttons).
    virtual bool arrow(int) { return false; }
    // Tab (back: with Shift) pressed; true when the window took it to move among its buttons.
    virtual bool tab(bool) { return false; }
    // The game window is being closed: close as Cancel / No / dismissed.
    virtual void windowClosed() = 0;
    bool closed = false;
    int frames = 0; // passes drawn so far
};

// Pointer state kept from the events themselves: SDL has already scaled them to the logical
// 800x600, and a press and release within one pass still count as a click.
struct PointerState {
    ImVec2 position{-FLT_MAX, -FLT_MAX};
    bool down[3] = {};
    bool pressedThisPass[3] = {};
    // Held when the outermost window opened (the click that opened it): its release is not a
    // click on whatever lies under the pointer.
    bool heldAtOpen[3] = {};
} pointer;

bool isEnter(const SDL_Event& event) {
    const SDL_Scancode code = event.key.keysym.scancode;
    return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
           !(event.key.keysym.mod & KMOD_ALT);
}

// Keys pressed and released within one pass: ImGui reads keys as held or not once a pass, so
// the release waits for the next pass or a quick Tab or Backspace would go unseen.
std::vector<SDL_Scancode> keysDownThisPass;
std::vector<SDL_Event> deferredKeyUps;

// After a Tab the keyboard moves to the next box only in the next pass: what was typed behind
// it waits for that pass rather than landing in the box being left.
bool holdingEvents = false;
std::vector<SDL_Event> heldEvents;
ImGuiID tabFromId = 0;
int holdPasses = 0;
// The library reads the keys once a frame, after the typed text: an editing key and text, or
// two editing keys, that reach it in the same frame are applied out of order (a BackSpace and
// then a "2" typed quickly would delete the "2"). A pass takes either typed text or one editing
// key; what does not fit waits for the next pass.
enum class PassInput { None, Text, EditingKey };
PassInput passInput = PassInput::None;

// Keys that edit or move rather than type: everything but the printable characters and the
// bare modifiers, and any key pressed with Ctrl, Alt or the system key.
bool isEditingKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
        return false;
    default:
        break;
    }
    if (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
        return true;
    }
    return code < 32 || code > 126;
}

void onRawEvent(const SDL_Event& event);

// Hands an event to the library with the modifiers the event itself carries. The library's
// backend reads the modifiers live from SDL, which has moved on when an event waited a pass:
// a Tab held back while Shift went down for the next capital letter would go backwards.
void feedImGui(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        ImGuiIO& io = ImGui::GetIO();
        const uint16_t mod = event.key.keysym.mod;
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
    }
}

void startPass() {
    passInput = PassInput::None;
    std::vector<SDL_Event> ups;
    ups.swap(deferredKeyUps);
    keysDownThisPass.clear();
    for (const SDL_Event& up : ups) {
        feedImGui(up);
    }
    // Held until the keyboard has left the box it was in (a pass or two), never for long.
    // The keyboard is between boxes while no box is active yet: text typed then would be lost.
    const ImGuiID active = ImGui::GetActiveID();
    if (holdingEvents && holdPasses-- > 0 && tabFromId != 0 &&
        (active == tabFromId || active == 0)) {
        return;
    }
    std::vector<SDL_Event> held;
    held.swap(heldEvents);
    holdingEvents = false;
    for (const SDL_Event& event : held) {
        onRawEvent(event);
    }
}

void onRawEvent(const SDL_Event& event) {
    if (holdingEvents) {
        heldEvents.push_back(event);
        return;
    }
    const bool editing = event.type == SDL_KEYDOWN && isEditingKey(event.key);
    const bool text = event.type == SDL_TEXTINPUT;
    if (editing || text) {
        if ((editing && passInput != PassInput::None) ||
            (text && passInput == PassInput::EditingKey)) {
            // This and everything after it waits for the next pass, in order.
            holdingEvents = true;
            tabFromId = 0;
            holdPasses = 0;
            heldEvents.push_back(event);
            return;
        }
        passInput = editing ? PassInput::EditingKey : PassInput::Text;
    }
    Layer* top = layers.empty() ? nullptr : layers.back();
    if (top && top->returnChooses() && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
        isEnter(event)) {
        if (event.type == SDL_KEYDOWN && !event.key.repeat && top->enterTaken()) {
            return;
        }
        // As Space, held over to the next pass like any key let go in the pass it went down.
        SDL_Event space = event;
        space.key.keysym.scancode = SDL_SCANCODE_SPACE;
        space.key.keysym.sym = SDLK_SPACE;
        onRawEvent(space);
        return;
    }
    switch (event.type) {
    case SDL_KEYUP:
        if (std::find(keysDownThisPass.begin(), keysDownThisPass.end(),
                      event.key.keysym.scancode) != keysDownThisPass.end()) {
            deferredKeyUps.push_back(event);
            return;
        }
        break;
    case SDL_MOUSEMOTION:
        pointer.position = ImVec2(float(event.motion.x), float(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        pointer.position = ImVec2(float(event.button.x), float(event.button.y));
        // Dialogs answer the three main buttons only.
        const int b = sdlButtonIndex(event.button.button);
        if (b < 0 || b > 2) {
            break;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pointer.heldAtOpen[b] = false;
            pointer.down[b] = true;
            pointer.pressedThisPass[b] = true;
        } else {
            pointer.down[b] = false;
            if (pointer.heldAtOpen[b]) {
                pointer.heldAtOpen[b] = false;
                return; // not ImGui's to see
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        keysDownThisPass.push_back(event.key.keysym.scancode);
        if (event.key.keysym.scancode == SDL_SCANCODE_TAB) {
            if (top && top->tab((event.key.keysym.mod & KMOD_SHIFT) != 0)) {
                return;
            }
            feedImGui(event);
            holdingEvents = true;
            tabFromId = ImGui::GetActiveID();
            holdPasses = 8;
            return;
        }
        if (top && (event.key.keysym.scancode == SDL_SCANCODE_UP ||
                    event.key.keysym.scancode == SDL_SCANCODE_DOWN)) {
            if (top->arrow(event.key.keysym.scancode == SDL_SCANCODE_UP ? -1 : 1)) {
                return;
            }
        }
        if (top && !event.key.repeat) {
            if (isEnter(event)) {
                top->enter();
            } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                top->escape();
            }
        }
        break;
    default:
        break;
    }
    feedImGui(event);
}

void drawPass() {
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplSDL2_NewFrame();
    if (fixedStepClock()) {
        // Key repeat and the caret count passes then, not the time a loaded machine took.
        io.DeltaTime = 1.0f / 60.0f;
    }
    io.DisplaySize = ImVec2(SCREEN_W, SCREEN_H);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.MousePos = pointer.position;
    for (int b = 0; b < 3; ++b) {
        io.MouseDown[b] = !pointer.heldAtOpen[b] && (pointer.down[b] || pointer.pressedThisPass[b]);
        pointer.pressedThisPass[b] = false;
    }
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(SCREEN_W, SCREEN_H),
                                                  rgb(8, 24, 12, 84));
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i]->draw(i + 1 == layers.size());
    }
    ImGui::Render();

    SDL_Renderer* renderer = gui.renderer;
    SDL_SetRenderDrawColor(renderer, 20, 78, 42, 255);
    SDL_RenderClear(renderer);
    hostDrawLastFrame();
    imguiRendererDraw(renderer, ImGui::GetDrawData());
    SDL_RenderPresent(renderer);
}

// State saved when the outermost modal window opens and given back when it closes.
struct OuterState {
    int cursorShown = SDL_ENABLE;
    bool textInput = false;
};
OuterState outer;

// Passes of the drawn windows' loops since the outermost one opened, for the test's pass hook.
uint64_t outermostPasses = 0;

void openOutermost() {
    outermostPasses = 0;
    int x = 0;
    int y = 0;
    const uint32_t buttons = SDL_GetMouseState(&x, &y);
    float lx = 0;
    float ly = 0;
    SDL_RenderWindowToLogical(gui.renderer, x, y, &lx, &ly);
    pointer = PointerState{};
    pointer.position = ImVec2(lx, ly);
    pointer.heldAtOpen[0] = buttons & SDL_BUTTON_LMASK;
    pointer.heldAtOpen[1] = buttons & SDL_BUTTON_RMASK;
    pointer.heldAtOpen[2] = buttons & SDL_BUTTON_MMASK;
    ImGui_ImplSDL2_InitForSDLRenderer(gui.window);
    imguiRendererUploadFonts(gui.renderer);
    outer.cursorShown = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    outer.textInput = SDL_IsTextInputActive();
    SDL_StartTextInput();
    setRawEventHook(onRawEvent);
}

void closeOutermost() {
    setRawEventHook({});
    imguiRendererReleaseFonts();
    ImGui_ImplSDL2_Shutdown();
    SDL_ShowCursor(outer.cursorShown);
    if (!outer.textInput) {
        SDL_StopTextInput();
    }
    // A button still held from the click that closed the window must not click in the game.
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON_LMASK) {
        leftReleased = 0;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        rightReleased = 0;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        middleReleased = 0;
    }
    deferredKeyUps.clear();
    keysDownThisPass.clear();
    heldEvents.clear();
    holdingEvents = false;
    // ImGui forgets what was held, so the next modal window starts clean.
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
}

// Runs `layer` on top of the open ones until it closes.
void runLayer(Layer& layer) {
    if (layers.empty()) {
        openOutermost();
    }
    layers.push_back(&layer);
    while (!layer.closed) {
        const uint32_t start = SDL_GetTicks();
        callModalPassHook(outermostPasses++);
        startPass();
        pumpEvents();
        if (!layer.closed && (closeRequested() || quitPosted())) {
            // The close asks first, over this window; when the player stays it stays open.
            if (!quitPosted() && stayAfterClose()) {
                continue;
            }
            layer.windowClosed();
            break;
        }
        if (layer.closed || !ensureGui()) {
            break;
        }
        drawPass();
        ++layer.frames;
        layer.act();
        const uint32_t spent = SDL_GetTicks() - start;
        // A headless test's passes go as fast as they can, as its frames do.
        const bool realTime = !fixedStepClock() || paceFrames();
        if (!layer.closed && realTime && spent < FRAME_MILLIS) {
            SDL_Delay(FRAME_MILLIS - spent);
        }
    }
    layers.pop_back();
    if (layers.empty()) {
        closeOutermost();
    }
}

// ---- Drawing pieces shared by the windows ----

// A window's frame: a soft shadow, the paper body, the green title bar with its gold rule.
void drawWindowFrame(ImDrawList* list, ImVec2 pos, ImVec2 size, const char* title, bool active,
                     float titleH) {
    const float r = ImGui::GetStyle().WindowRounding;
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    back->AddRectFilled(ImVec2(pos.x + 3, pos.y + 5),
                        ImVec2(pos.x + size.x + 5, pos.y + size.y + 7), rgb(0, 0, 0, 70), r + 2);
    const ImVec2 titleEnd(pos.x + size.x, pos.y + titleH);
    list->AddRectFilled(pos, titleEnd, active ? DEEP_GREEN : rgb(62, 104, 74), r,
                        ImDrawFlags_RoundCornersTop);
    list->AddRectFilled(ImVec2(pos.x, titleEnd.y - 3), ImVec2(titleEnd.x, titleEnd.y),
                        active ? GOLD : rgb(200, 170, 110));
    ImGui::PushFont(gui.bold);
    const float textH = ImGui::GetFontSize();
    list->PushClipRect(pos, ImVec2(titleEnd.x - 8, titleEnd.y), true);
    list->AddText(ImVec2(pos.x + 12, pos.y + (titleH - 3 - textH) * 0.5f), CREAM, title);
    list->PopClipRect();
    ImGui::PopFont();
}

// A push button in the game's own look: a green plate with a cream label, gold under the
// pointer; the default button wears a thick gold rim. Returns true when clicked.
bool gameButton(const char* id, const char* label, ImVec2 pos, ImVec2 size, bool isDefault,
                bool active) {
    ImGui::SetCursorScreenPos(pos);
    const bool clicked = ImGui::InvisibleButton(id, size) && active;
    const bool hovered = active && ImGui::IsItemHovered();
    const bool held = active && ImGui::IsItemActive();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float r = 6.0f;
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    const float press = held ? 1.0f : 0.0f;
    list->AddRectFilled(ImVec2(pos.x, pos.y + 2), ImVec2(end.x, end.y + 1),
                        hovered ? GOLD_SHADE : BUTTON_SHADE, r);
    const ImVec2 plateMin(pos.x, pos.y + press);
    const ImVec2 plateMax(end.x, end.y - 1 + press);
    list->AddRectFilled(plateMin, plateMax, hovered ? (held ? GOLD : GOLD_LIGHT) : BUTTON_TOP, r);
    // A lighter band across the top half reads as a rounded plate.
    list->AddRectFilled(ImVec2(plateMin.x + 2, plateMin.y + 2),
                        ImVec2(plateMax.x - 2, plateMin.y + (plateMax.y - plateMin.y) * 0.45f),
                        hovered ? rgb(255, 236, 170, 120) : rgb(120, 200, 130, 60), r - 2,
                        ImDrawFlags_RoundCornersTop);
    if (isDefault) {
        list->AddRect(ImVec2(plateMin.x - 1, plateMin.y - 1),
                      ImVec2(plateMax.x + 1, plateMax.y + 1), GOLD, r + 1, 0, 2.5f);
    } else {
        list->AddRect(plateMin, plateMax, hovered ? GOLD_SHADE : DEEP_GREEN, r, 0, 1.0f);
    }
    ImGui::PushFont(gui.bold);
    const ImVec2 textSize = ImGui::CalcTextSize(label);
    list->PushClipRect(plateMin, plateMax, true);
    list->AddText(ImVec2(pos.x + (size.x - textSize.x) * 0.5f,
                         plateMin.y + (plateMax.y - plateMin.y - textSize.y) * 0.5f),
                  hovered ? DEEP_GREEN : CREAM, label);
    list->PopClipRect();
    ImGui::PopFont();
    return clicked;
}

constexpr ImGuiWindowFlags MODAL_WINDOW_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;

ImVec2 clampToScreen(ImVec2 pos, ImVec2 size) {
    pos.x = std::clamp(pos.x, SCREEN_MARGIN,
                       std::max(SCREEN_MARGIN, SCREEN_W - SCREEN_MARGIN - size.x));
    pos.y = std::clamp(pos.y, SCREEN_MARGIN,
                       std::max(SCREEN_MARGIN, SCREEN_H - SCREEN_MARGIN - size.y));
    return ImVec2(std::round(pos.x), std::round(pos.y));
}

int layerSerial = 0; // gives every window its own ImGui id

// The last dialog laid out on the screen; lives for the whole run.
struct LastRect {
    bool set = false;
    float x = 0, y = 0, width = 0, height = 0;
} lastRect;

// ---- Message boxes ----

struct MessageLayer : Layer {
    std::string title;
    std::string text;
    bool yesNo = false;
    int bottom = -1; // the y of its bottom edge; -1 centred
    int32_t result = MODAL_OK;
    std::string id;
    ImVec2 pos, size;
    float wrapWidth = 0;
    static constexpr float BUTTON_W = 96.0f;
    static constexpr float BUTTON_H = 30.0f;
    static constexpr float PAD = 18.0f;

    void layout() {
        const ImVec2 natural = ImGui::CalcTextSize(text.c_str());
        const float titleW = [&] {
            ImGui::PushFont(gui.bold);
            const float w = ImGui::CalcTextSize(title.c_str()).x;
            ImGui::PopFont();
            return w;
        }();
        wrapWidth = std::clamp(std::max(natural.x, titleW + 16.0f), 200.0f, 440.0f);
        const ImVec2 wrapped = ImGui::CalcTextSize(text.c_str(), nullptr, false, wrapWidth);
        const float buttonsW = yesNo ? BUTTON_W * 2 + 14 : BUTTON_W;
        const float width = std::max(wrapped.x, buttonsW) + PAD * 2;
        const float height = TITLE_H + PAD + wrapped.y + PAD + BUTTON_H + PAD;
        wrapWidth = width - PAD * 2;
        size = ImVec2(std::round(width), std::round(height));
        const float top = bottom >= 0 ? float(bottom) - size.y : (SCREEN_H - size.y) * 0.5f - 20;
        pos = clampToScreen(ImVec2((SCREEN_W - size.x) * 0.5f, top), size);
    }

    void draw(bool active) override {
        if (frames == 0) {
            layout();
        }
        ImGui::SetNextWindowPos(pos);
        ImGui::SetNextWindowSize(size);
        if (active && frames == 0) {
            ImGui::SetNextWindowFocus();
        }
        ImGui::Begin(id.c_str(), nullptr,
                     MODAL_WINDOW_FLAGS | (active ? 0 : ImGuiWindowFlags_NoInputs));
        ImDrawList* list = ImGui::GetWindowDrawList();
        drawWindowFrame(list, pos, size, title.c_str(), active, TITLE_H);
        ImGui::SetCursorScreenPos(ImVec2(pos.x + PAD, pos.y + TITLE_H + PAD));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        const float y = pos.y + size.y - PAD - BUTTON_H;
        if (yesNo) {
            const float x = pos.x + (size.x - (BUTTON_W * 2 + 14)) * 0.5f;
            if (gameButton("##yes", "Yes", ImVec2(x, y), ImVec2(BUTTON_W, BUTTON_H), true,
                           active)) {
                close(MODAL_YES);
            }
            if (gameButton("##no", "No", ImVec2(x + BUTTON_W + 14, y), ImVec2(BUTTON_W, BUTTON_H),
                           false, active)) {
                close(MODAL_NO);
            }
        } else if (gameButton("##ok", "OK", ImVec2(pos.x + (size.x - BUTTON_W) * 0.5f, y),
                              ImVec2(BUTTON_W, BUTTON_H), true, active)) {
            close(MODAL_OK);
        }
        ImGui::End();
    }

    void close(int32_t choice) {
        result = choice;
        closed = true;
    }
    void enter() override { close(yesNo ? MODAL_YES : MODAL_OK); }
    void escape() override { close(yesNo ? MODAL_NO : MODAL_OK); }
    void windowClosed() override { close(yesNo ? MODAL_NO : MODAL_OK); }
};

// ---- Dialog boxes ----

struct DialogLayer : Layer {
    Dialog* dialog = nullptr;
    ModalAnswer* answer = nullptr;
    std::string id;
    ImVec2 pos, size;
    float clientH = 0;
    std::vector<int> pending;          // control ids pressed in this pass, in order
    std::vector<int> edited;           // edit boxes typed into in this pass
    std::vector<std::string> recorded; // each control's text as the answer last recorded it
    int focusEdit = -1;                // index of the edit box to give the keyboard next pass
    int lastEdit = -1;                 // the edit box that last had the keyboard

    ImVec2 controlPos(const ControlTemplate& c) const {
        return ImVec2(pos.x + CLIENT_PAD + c.x * DU_X, pos.y + TITLE_H + CLIENT_PAD + c.y * DU_Y);
    }

    void layout() {
        const DialogTemplate& t = *dialog->dialogTemplate;
        const float width = t.width * DU_X;
        clientH = t.height * DU_Y;
        // A label whose text runs longer than the template allowed for our face pushes the
        // bottom down rather than being cut off.
        for (const DialogControl& control : dialog->controls) {
            const ControlTemplate& c = *control.control;
            if (c.kind != ControlKind::Static) {
                continue;
            }
            const float wrap = staticWrapWidth(c, width);
            const float textH = ImGui::CalcTextSize(control.text.c_str(), nullptr, false, wrap).y;
            clientH = std::max(clientH, c.y * DU_Y + textH + 6.0f);
        }
        size = ImVec2(std::round(width + CLIENT_PAD * 2),
                      std::round(TITLE_H + clientH + CLIENT_PAD * 2));
        const ImVec2 centre((t.x + t.width * 0.5f) * PLACE_DU_X,
                            (t.y + t.height * 0.5f) * PLACE_DU_Y);
        pos = clampToScreen(ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), size);
        if (dialog->placed) {
            const float gap = 6.0f;
            const bool fitsBelow = dialog->clearBottom + gap + size.y <= SCREEN_H - SCREEN_MARGIN;
            const float top =
                fitsBelow ? dialog->clearBottom + gap : dialog->clearTop - gap - size.y;
            pos = clampToScreen(ImVec2(float(dialog->placeX), top), size);
        }
        lastRect = {true, pos.x, pos.y, size.x, size.y};
        // Where it stands, so a check of the real window can find its controls.
        bugLogWritef("Dialog box: %s: at %i %i size %i %i", t.name, static_cast<int>(pos.x),
                     static_cast<int>(pos.y), static_cast<int>(size.x), static_cast<int>(size.y));
        for (size_t i = 0; i < dialog->controls.size(); ++i) {
            if (dialog->controls[i].control->kind == ControlKind::Edit) {
                focusEdit = static_cast<int>(i);
                break;
            }
        }
    }

    static float staticWrapWidth(const ControlTemplate& c, float dialogWidth) {
        return std::max(20.0f, std::min(c.width * DU_X, dialogWidth - c.x * DU_X - 4.0f));
    }

    void drawGroupBox(ImDrawList* list, const DialogControl& control) {
        const ControlTemplate& c = *control.control;
        const ImVec2 p = controlPos(c);
        ImGui::PushFont(gui.bold);
        const float textH = ImGui::GetFontSize();
        const float lineY = p.y + textH * 0.5f;
        const ImVec2 end(p.x + c.width * DU_X, p.y + c.height * DU_Y);
        list->AddRect(ImVec2(p.x, lineY), end, GROUP_LINE, 6.0f, 0, 1.5f);
        if (!control.text.empty()) {
            const ImVec2 textSize = ImGui::CalcTextSize(control.text.c_str());
            const ImVec2 textPos(p.x + 9, p.y);
            list->AddRectFilled(ImVec2(textPos.x - 4, textPos.y),
                                ImVec2(textPos.x + textSize.x + 4, textPos.y + textSize.y), PAPER);
            list->AddText(textPos, TURF_DARK, control.text.c_str());
        }
        ImGui::PopFont();
    }

    void draw(bool active) override {
        if (frames == 0) {
            layout();
        }
        const DialogTemplate& t = *dialog->dialogTemplate;
        ImGui::SetNextWindowPos(pos);
        ImGui::SetNextWindowSize(size);
        if (active && frames == 0) {
            ImGui::SetNextWindowFocus();
        }
        ImGui::Begin(id.c_str(), nullptr,
                     MODAL_WINDOW_FLAGS | (active ? 0 : ImGuiWindowFlags_NoInputs));
        ImDrawList* list = ImGui::GetWindowDrawList();
        drawWindowFrame(list, pos, size, t.title, active, TITLE_H);
        const float fontH = ImGui::GetFontSize();
        for (size_t i = 0; i < dialog->controls.size(); ++i) {
            DialogControl& control = dialog->controls[i];
            const ControlTemplate& c = *control.control;
            const ImVec2 p = controlPos(c);
            const ImVec2 s(c.width * DU_X, c.height * DU_Y);
            ImGui::PushID(static_cast<int>(i));
            switch (c.kind) {
            case ControlKind::GroupBox:
                drawGroupBox(list, control);
                break;
            case ControlKind::Static: {
                // One-line labels are centred on their row like the boxes beside them.
                const float wrap = staticWrapWidth(c, size.x - CLIENT_PAD * 2);
                const ImVec2 textSize =
                    ImGui::CalcTextSize(control.text.c_str(), nullptr, false, wrap);
                const float y =
                    textSize.y <= fontH * 1.5f ? p.y + (s.y - textSize.y) * 0.5f + 1 : p.y;
                ImGui::SetCursorScreenPos(ImVec2(p.x, y));
                ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
                ImGui::TextUnformatted(control.text.c_str());
                ImGui::PopTextWrapPos();
                break;
            }
            case ControlKind::Edit: {
                ImGui::SetCursorScreenPos(p);
                ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                                    ImVec2(6.0f, std::max(1.0f, (s.y - fontH) * 0.5f)));
                ImGui::PushStyleColor(ImGuiCol_Border, colour(TURF_DARK));
                ImGui::SetNextItemWidth(s.x);
                if (active && focusEdit == static_cast<int>(i)) {
                    ImGui::SetKeyboardFocusHere();
                    if (frames > 0) {
                        focusEdit = -1; // asked twice: the first pass only places the window
                    }
                }
                if (ImGui::InputText("##edit", &control.text, ImGuiInputTextFlags_AutoSelectAll) &&
                    active) {
                    edited.push_back(c.id);
                }
                if (ImGui::IsItemActive()) {
                    lastEdit = static_cast<int>(i);
                    list->AddRect(ImVec2(p.x - 1.5f, p.y - 1.5f),
                                  ImVec2(p.x + s.x + 1.5f, p.y + s.y + 1.5f), GOLD, 6.0f, 0, 2.0f);
                }
                ImGui::PopStyleColor();
                ImGui::PopStyleVar();
                break;
            }
            case ControlKind::RadioButton: {
                ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + (s.y - fontH) * 0.5f - 2));
                ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 2));
                ImGui::PushStyleColor(ImGuiCol_Border, colour(TURF_DARK));
                if (ImGui::RadioButton(control.text.c_str(), control.checked) && active) {
                    pending.push_back(c.id);
                }
                ImGui::PopStyleColor();
                ImGui::PopStyleVar();
                break;
            }
            case ControlKind::PushButton:
            case ControlKind::DefaultPushButton:
                if (gameButton("##button", control.text.c_str(), p, s,
                               keyButton >= 0 ? keyButton == static_cast<int>(i)
                                              : c.kind == ControlKind::DefaultPushButton,
                               active)) {
                    pending.push_back(c.id);
                }
                break;
            }
            ImGui::PopID();
        }
        ImGui::End();
    }

    void act() override {
        std::vector<int> edits;
        edits.swap(edited);
        for (int controlId : edits) {
            if (!dialog->ended && dialog->proc) {
                dialog->proc(dialog, DLG_EDIT_CHANGE, static_cast<uint32_t>(controlId), 0);
            }
        }
        std::vector<int> presses;
        presses.swap(pending);
        for (int controlId : presses) {
            if (dialog->ended) {
                break;
            }
            press(controlId);
        }
        if (dialog->ended) {
            closed = true;
        } else if (!presses.empty()) {
            // Refused (a message came and went): the keyboard goes back to the box in use.
            focusEdit = lastEdit;
            if (focusEdit < 0) {
                for (size_t i = 0; i < dialog->controls.size(); ++i) {
                    if (dialog->controls[i].control->kind == ControlKind::Edit) {
                        focusEdit = static_cast<int>(i);
                        break;
                    }
                }
            }
        }
    }

    // Records the texts as they stand and the press, then does what a click does.
    void press(int controlId) {
        for (size_t i = 0; i < dialog->controls.size(); ++i) {
            const DialogControl& control = dialog->controls[i];
            if (control.control->kind == ControlKind::Edit && control.text != recorded[i]) {
                answer->actions.push_back(
                    {ModalAction::SetText, control.control->id, control.text});
                recorded[i] = control.text;
            }
        }
        answer->actions.push_back({ModalAction::Press, controlId, ""});
        pressDialogControl(dialog, controlId);
    }

    // A dialog of buttons alone (End of Day): Tab walks them, the one reached wears the gold
    // rim, and Return presses it. Index into the controls; -1 before the first Tab.
    int keyButton = -1;

    bool tab(bool back) override {
        std::vector<int> buttons;
        for (size_t i = 0; i < dialog->controls.size(); ++i) {
            const ControlKind kind = dialog->controls[i].control->kind;
            if (kind == ControlKind::Edit) {
                return false; // Tab moves between the boxes
            }
            if (kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton) {
                buttons.push_back(static_cast<int>(i));
            }
        }
        if (buttons.empty()) {
            return false;
        }
        const int n = static_cast<int>(buttons.size());
        int at = -1;
        for (int k = 0; k < n; ++k) {
            at = buttons[static_cast<size_t>(k)] == keyButton ? k : at;
        }
        at = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
        keyButton = buttons[static_cast<size_t>(at)];
        return true;
    }

    void enter() override {
        if (keyButton >= 0) {
            pending.push_back(dialog->controls[static_cast<size_t>(keyButton)].control->id);
            return;
        }
        for (const DialogControl& control : dialog->controls) {
            if (control.control->kind == ControlKind::DefaultPushButton) {
                pending.push_back(control.control->id);
                return;
            }
        }
        // A dialog without a default (the End of Day's choices) takes Return as its first
        // button, the way on that keeps what the player has.
        for (const DialogControl& control : dialog->controls) {
            if (control.control->kind == ControlKind::PushButton) {
                pending.push_back(control.control->id);
                return;
            }
        }
    }
    void escape() override { pending.push_back(MODAL_CANCEL); }
    // The arrows choose among the radio buttons (Win, Place, Show) while the stake is typed,
    // as clicking the next one would.
    bool arrow(int step) override {
        std::vector<const DialogControl*> radios;
        int checked = -1;
        for (const DialogControl& control : dialog->controls) {
            if (control.control->kind == ControlKind::RadioButton) {
                if (control.checked) {
                    checked = static_cast<int>(radios.size());
                }
                radios.push_back(&control);
            }
        }
        if (radios.empty()) {
            return false;
        }
        const int n = static_cast<int>(radios.size());
        const int next = checked < 0 ? (step > 0 ? 0 : n - 1) : (checked + step + n) % n;
        pending.push_back(radios[static_cast<size_t>(next)]->control->id);
        return true;
    }
    void windowClosed() override {
        pending.clear();
        edited.clear();
        press(MODAL_CANCEL);
        closed = true; // whatever the procedure did; the caller closes it by force if need be
    }
};

// ---- Pop-up menus ----

struct MenuLayer : Layer {
    const MenuTemplate* menu = nullptr;
    ImVec2 anchor;
    ImVec2 pos;
    ImVec2 lastSize{0, 0};
    uint32_t chosen = 0;
    std::string id;

    static constexpr int SUBMENU_ROWS = 12;
    static constexpr int GRID_COLUMNS = 7;

    // Commands only, seven to a row.
    void grid(const MenuItemTemplate* list, int32_t count) {
        ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
        for (int32_t i = 0; i < count; ++i) {
            const MenuItemTemplate& item = list[i];
            if (i % GRID_COLUMNS != 0) {
                ImGui::SameLine();
            }
            ImGui::PushID(i);
            const bool greyed = item.state & MENU_GRAYED;
            const bool checked = menuItemChecked(menu->name, item.id);
            if (ImGui::Selectable(item.text, checked, greyed ? ImGuiSelectableFlags_Disabled : 0,
                                  ImVec2(30, 22)) &&
                item.kind == MenuItemKind::Command) {
                chosen = item.id;
                closed = true;
            }
            ImGui::PopID();
        }
        ImGui::PopStyleVar(2);
    }

    void items(const MenuItemTemplate* list, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const MenuItemTemplate& item = list[i];
            ImGui::PushID(i);
            switch (item.kind) {
            case MenuItemKind::Separator: {
                // A run of separators reads as one rule; drawn by hand across the whole menu,
                // since the library's own follows the label and shortcut columns.
                if (i > 0 && list[i - 1].kind == MenuItemKind::Separator) {
                    break;
                }
                const float y = ImGui::GetCursorScreenPos().y + 1;
                const float left = ImGui::GetWindowPos().x + 6;
                const float right = ImGui::GetWindowPos().x + ImGui::GetWindowWidth() - 6;
                ImGui::Dummy(ImVec2(1, 3));
                ImGui::GetWindowDrawList()->AddLine(ImVec2(left, y), ImVec2(right, y),
                                                    ImGui::GetColorU32(ImGuiCol_Separator), 1.5f);
                break;
            }
            case MenuItemKind::SubMenu:
                if (ImGui::BeginMenu(item.text)) {
                    // A long list (the days) is laid out as a calendar of weeks, so every
                    // entry is in sight at once without scrolling.
                    if (item.itemCount > SUBMENU_ROWS) {
                        grid(item.items, item.itemCount);
                    } else {
                        items(item.items, item.itemCount);
                    }
                    ImGui::EndMenu();
                }
                break;
            case MenuItemKind::Command: {
                const bool greyed = item.state & MENU_GRAYED;
                const bool checked = menuItemChecked(menu->name, item.id);
                if (ImGui::MenuItem(item.text, nullptr, checked, !greyed)) {
                    chosen = item.id;
                    closed = true;
                }

                break;
            }
            }
            ImGui::PopID();
        }
    }

    void draw(bool active) override {
        if (frames == 0) {
            ImGui::OpenPopup(id.c_str());
        }
        // Like the system's menus: opens right and down from the pointer, flips when that would
        // leave the screen.
        pos = anchor;
        if (pos.x + lastSize.x > SCREEN_W) {
            pos.x = anchor.x - lastSize.x;
        }
        if (pos.y + lastSize.y > SCREEN_H) {
            pos.y = anchor.y - lastSize.y;
        }
        pos.x = std::clamp(pos.x, 0.0f, std::max(0.0f, SCREEN_W - lastSize.x));
        pos.y = std::clamp(pos.y, 0.0f, std::max(0.0f, SCREEN_H - lastSize.y));
        ImGui::SetNextWindowPos(pos);
        ImGui::SetNextWindowSizeConstraints(ImVec2(180, 0), ImVec2(SCREEN_W, SCREEN_H));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(14, 7));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 3));
        if (ImGui::BeginPopup(id.c_str(), ImGuiWindowFlags_NoSavedSettings)) {
            items(menu->items, menu->itemCount);
            lastSize = ImGui::GetWindowSize();
            ImGui::EndPopup();
        } else if (frames > 0) {
            closed = true; // a click outside
        }
        ImGui::PopStyleVar(3);
    }

    void escape() override { closed = true; }
    bool returnChooses() const override { return true; }
    // Until the arrows have walked the menu, Return takes its first item.
    bool walked = false;
    bool arrow(int) override {
        walked = true;
        return false;
    }
    bool enterTaken() override {
        if (walked) {
            return false;
        }
        // Only a first item that is a command: a sub-menu there is opened by the arrows.
        if (menu->itemCount > 0) {
            const MenuItemTemplate& item = menu->items[0];
            if (item.kind == MenuItemKind::Command && !(item.state & MENU_GRAYED)) {
                chosen = item.id;
                closed = true;
                return true;
            }
        }
        return false;
    }
    void windowClosed() override {
        chosen = 0;
        closed = true;
    }
};

} // namespace

bool modalGuiAvailable() {
    return hostWindow() && hostRenderer();
}

int32_t guiMessageBox(const char* title, const char* text, bool yesNo, ModalAnswer* answer,
                      int bottom) {
    MessageLayer layer;
    layer.bottom = bottom;
    layer.title = title;
    layer.text = text;
    layer.yesNo = yesNo;
    layer.result = yesNo ? MODAL_NO : MODAL_OK;
    layer.id = "##message" + std::to_string(++layerSerial);
    if (ensureGui()) {
        runLayer(layer);
    }
    answer->choice = layer.result;
    return layer.result;
}

void guiRunDialog(Dialog* dialog, ModalAnswer* answer) {
    DialogLayer layer;
    layer.dialog = dialog;
    layer.answer = answer;
    layer.id = "##dialog" + std::to_string(++layerSerial);
    for (const DialogControl& control : dialog->controls) {
        layer.recorded.push_back(control.text);
    }
    if (ensureGui()) {
        runLayer(layer);
    }
}

uint32_t guiPopupMenu(const MenuTemplate& menu, int x, int y) {
    MenuLayer layer;
    layer.menu = &menu;
    layer.anchor = ImVec2(float(x), float(y));
    layer.id = "##menu" + std::to_string(++layerSerial);
    if (ensureGui()) {
        runLayer(layer);
    }
    return layer.chosen;
}

bool lastDialogRect(int& x, int& y, int& width, int& height) {
    x = static_cast<int>(lastRect.x);
    y = static_cast<int>(lastRect.y);
    width = static_cast<int>(lastRect.width);
    height = static_cast<int>(lastRect.height);
    return lastRect.set;
}
