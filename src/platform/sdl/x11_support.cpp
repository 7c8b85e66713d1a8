#include "x11_support.h"

#include <SDL_syswm.h>

#include <atomic>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <iostream>
#endif

namespace valdrin::sdl {

void allow_only_close_button(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The Motif hints that window managers still read: which functions the
    // frame offers and which parts it draws.
    enum : unsigned long {
        kFunctions = 1, kDecorations = 2,
        kFunctionMove = 4, kFunctionClose = 32,
        kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16,
    };
    const unsigned long hints[5] = { kFunctions | kDecorations, kFunctionMove | kFunctionClose,
        kDecorBorder | kDecorTitle | kDecorMenu, 0, 0 };
    Display* display = info.info.x11.display;
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
#else
    (void)window;
#endif
}

namespace {

std::atomic<int> g_refused_wake_ups { 0 };

#if defined(SDL_VIDEO_DRIVER_X11)
int on_x_error(Display* display, XErrorEvent* e)
{
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) {
        ++g_refused_wake_ups;
        return 0;
    }
    static bool said = false;
    if (!said) {
        said = true;
        char text[256] = {};
        XGetErrorText(display, e->error_code, text, sizeof text);
        std::cerr << "valdrin: the X server refused a request (" << text << ", request "
                  << int(e->request_code) << "); the game goes on\n";
    }
    return 0;
}
#endif

} // namespace

int start_video()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL's X11 driver loads the same libX11, whose handler is one for the
    // whole process; until SDL picks its driver, ours waits unused.
    XSetErrorHandler(on_x_error);
#endif
    return SDL_Init(SDL_INIT_VIDEO);
}

int refused_wake_ups()
{
    return g_refused_wake_ups;
}

} // namespace valdrin::sdl
