/*
 * Opens a hidden window with a software renderer for the box, makes it a dialog, places it over
 * the middle of its owner, and only then shows and raises it, so it never appears in the wrong
 * place first. Each draw keeps the display list it was given, so a plain redraw or a capture
 * repaints the whole box from that list.
 */
#include "message_box.h"

#include "sdl_windows.h"
#include "x11_support.h"

#include <string>

namespace valdrin::sdl {

SdlMessageBox::SdlMessageBox(
    const MessageBoxView& box, SDL_Window* owner, const Picture* icon, PictureStore& pictures, FontBook& fonts)
{
    m_window.reset(SDL_CreateWindow(std::string(box.title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        box.width, box.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR));
    // The renderer is only asked for when the window opened, so the single check below covers both
    // failures.
    m_renderer.reset(m_window ? SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
    if (!m_renderer)
        throw WindowFailure(std::string("cannot open a message box: ") + SDL_GetError());
    // A dialog: a close box only, and the game's icon rather than none.
    allow_only_close_button(m_window.get());
    if (icon)
        SDL_SetWindowIcon(m_window.get(), icon->surface.get());
    m_canvas = std::make_unique<Canvas>(m_renderer.get(), pictures, fonts, fonts.scale());
    if (owner) {
        // Over the middle of the window that asked for it.
        int px = 0, py = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(owner, &px, &py);
        SDL_GetWindowSize(owner, &pw, &ph);
        // Example: an owner at x 100 and 800 pixels wide, with a box 300 wide, puts the box at 100
        // + (800 − 300) / 2 = 350.
        SDL_SetWindowPosition(m_window.get(), px + (pw - box.width) / 2, py + (ph - box.height) / 2);
    }
    SDL_ShowWindow(m_window.get());
    SDL_RaiseWindow(m_window.get());
    if (owner)
        SDL_SetWindowModalFor(m_window.get(), owner);
    m_id = SDL_GetWindowID(m_window.get());
}

SdlMessageBox::~SdlMessageBox() = default;

void SdlMessageBox::draw(const DisplayList& list)
{
    m_list = list;
    draw();
}

void SdlMessageBox::draw()
{
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    m_canvas->run(m_list);
    SDL_RenderPresent(m_renderer.get());
}

SurfacePtr SdlMessageBox::capture()
{
    // Drops any clip left on the renderer before the list is run, so the read covers the box as a
    // whole.
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    m_canvas->run(m_list);
    return m_canvas->read_pixels();
}

} // namespace valdrin::sdl
