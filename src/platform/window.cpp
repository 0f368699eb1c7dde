// The main window and its message queue.
#include "platform/window.h"

#include "platform/events.h"
#include "platform/sdl_host.h"

#include <deque>

namespace {
// All live for the whole run; the queue empties as the loop takes messages.
SDL_Window* window = nullptr;
WindowProc windowProc = nullptr;
std::deque<WindowMessage> queue;
bool quitting = false;
} // namespace

SDL_Window* hostWindow() {
    return window;
}

bool createMainWindow(const char* title, int width, int height, WindowProc proc) {
    // Software rendering of one 800x600 texture is cheap; the framebuffer acceleration that
    // SDL would otherwise add under X costs several times more CPU for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return false;
    }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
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

int32_t defaultWindowProc(uint32_t id, uint32_t wParam, uint32_t lParam) {
    return 0;
}

void resetWindowMessages() {
    queue.clear();
    quitting = false;
}
