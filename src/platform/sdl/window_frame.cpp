/*
 * Asks an X11 window manager, through the Motif hints property, to give a window only a move and
 * close function and a bordered title bar with its menu; it does nothing on other video drivers.
 */
#include "window_frame.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#endif

namespace valdrin::sdl {

void allow_only_close_button(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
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
    // Format 32 takes the data as an array of C longs, so the five unsigned longs go as five
    // items, replacing any hints set before.
    XChangeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
#else
    (void)window;
#endif
}

} // namespace valdrin::sdl
