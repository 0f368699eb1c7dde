// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its message queue.
#include "platform/window.h"

#include "platform/events.h"
#include "platform/paths.h"
#include "platform/sdl_host.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {
// All live for the whole run; the queue empties as the loop takes messages.
SDL_Window* window = nullptr;
WindowProc windowProc = nullptr;
std::deque<WindowMessage> queue;
bool quitting = false;
// Installed by the shell for the whole run; `asking` while its question is open.
std::function<bool()> closeQuestion;
bool asking = false;
// Why the window did not open; empty once it has.
std::string windowProblem;
} // namespace

SDL_Window* hostWindow() {
    return window;
}

namespace {
// The icon ships beside the assets when installed and in the source tree's resources.
void setWindowIcon() {
    for (const std::string& path :
         {assetPath("icon.bmp"), std::string(STRIDEMARK_RESOURCE_DIR) + "/icon.bmp"}) {
        if (SDL_Surface* icon = SDL_LoadBMP(path.c_str())) {
            SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
            return;
        }
    }
}
} // namespace

bool hostWindowSystemSize(int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL loads the X library itself; the one call the game needs is taken from it the same
    // way, so the game links nothing of X.
    using GetAttributes = int (*)(Display*, ::Window, XWindowAttributes*);
    static const GetAttributes getAttributes = []() -> GetAttributes {
        void* x11 = SDL_LoadObject("libX11.so.6");
        return x11 ? reinterpret_cast<GetAttributes>(SDL_LoadFunction(x11, "XGetWindowAttributes"))
                   : nullptr;
    }();
    XWindowAttributes attributes;
    if (!getAttributes ||
        !getAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
#else
    (void)width;
    (void)height;
    return false;
#endif
}

namespace {
// What a player can do about a window that did not open: name the display that was tried.
std::string noDisplayReason(const char* sdlError) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string reason;
    if ((!x || !*x) && (!wayland || !*wayland)) {
        reason = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    } else {
        reason = "cannot open a window on the display";
        if (wayland && *wayland) {
            reason += std::string(" WAYLAND_DISPLAY=") + wayland;
        }
        if (x && *x) {
            reason += std::string(" DISPLAY=") + x;
        }
    }
    if (sdlError && *sdlError) {
        reason += std::string(": ") + sdlError;
    }
    return reason;
}
} // namespace

const std::string& mainWindowProblem() {
    return windowProblem;
}

bool createMainWindow(const char* title, int width, int height, WindowProc proc) {
    // Software rendering of one 800x600 texture is cheap; the framebuffer acceleration that
    // SDL would otherwise add under X costs several times more CPU for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    windowProblem.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        windowProblem = noDisplayReason(SDL_GetError());
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        windowProblem = noDisplayReason(nullptr);
        return false;
    }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        windowProblem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    setWindowIcon();
    windowProc = proc;
    if (windowProc) {
        windowProc(MSG_CREATE, 0, 0);
    }
    return true;
}

void destroyMainWindow() {
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    windowProc = nullptr;
}

bool peekMessage(WindowMessage* message) {
    pumpEvents();
    if (queue.empty()) {
        return false;
    }
    *message = queue.front();
    queue.pop_front();
    return true;
}

void dispatchMessage(const WindowMessage& message) {
    if (message.id != MSG_QUIT && windowProc) {
        windowProc(message.id, message.wParam, message.lParam);
    }
}

void postMessage(uint32_t id, uint32_t wParam, uint32_t lParam) {
    queue.push_back({id, wParam, lParam});
}

void postQuitMessage(int32_t code) {
    quitting = true;
    postMessage(MSG_QUIT, static_cast<uint32_t>(code), 0);
}

bool quitPosted() {
    return quitting;
}

void setCloseQuestion(std::function<bool()> question) {
    closeQuestion = std::move(question);
}

bool stayAfterClose() {
    if (quitting || asking) {
        return false; // an outer question sees the close again and quits
    }
    if (closeQuestion) {
        // The question's own window must not take this close for a second one.
        forgetCloseRequest();
        asking = true;
        const bool stay = closeQuestion();
        asking = false;
        if (stay && !closeRequested() && !quitting) {
            return true;
        }
    }
    if (!quitting) {
        postQuitMessage(0);
    }
    return false;
}

int32_t defaultWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam) {
    return 0;
}

void resetWindowMessages() {
    queue.clear();
    quitting = false;
    asking = false;
    closeQuestion = nullptr; // a game started again installs its own
}
