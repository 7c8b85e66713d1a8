// The message box's own window when every screen has its own: a dialog
// (a close box only, the game's icon) over the window that asked for it. The
// runtime lays the box out, draws it as a display list and decides what the
// player's input on it means; this window only shows it.
#pragma once

#include "painter.h"
#include "pictures.h"
#include "runtime/platform.h"
#include "sdl_handles.h"

#include <SDL.h>

#include <memory>

namespace valdrin::sdl {

class SdlMessageBox {
public:
    // Opens the box's window, `box.width` × `box.height` pixels, over
    // `owner` (null: the middle of the display). Throws WindowFailure when
    // it cannot be opened.
    SdlMessageBox(const MessageBoxView& box, SDL_Window* owner, const Picture* icon, PictureStore& pictures,
        FontBook& fonts);
    ~SdlMessageBox();
    SdlMessageBox(const SdlMessageBox&) = delete;
    SdlMessageBox& operator=(const SdlMessageBox&) = delete;

    Uint32 id() const { return m_id; }
    SDL_Window* window() const { return m_window.get(); }

    // Shows this list until the next; with none, the last one again.
    void draw(const DisplayList& list);
    void draw();
    // The box's pixels as last drawn.
    SurfacePtr capture();

private:
    WindowPtr m_window;
    RendererPtr m_renderer;
    std::unique_ptr<Canvas> m_canvas;
    DisplayList m_list;
    Uint32 m_id { 0 };
};

} // namespace valdrin::sdl
