// Our own modal message box: the prompt, an information icon for that
// style and an OK button, in a dialog window of its own over the window that
// asked for it. It waits for nothing: the game's loop hands it the events of
// its window, and it says when the player has closed it.
#pragma once

#include "fonts.h"
#include "pictures.h"
#include "runtime/platform.h"
#include "sdl_handles.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::sdl {

// What the box needs of the game's windows.
struct MessageBoxHost {
    PictureStore& pictures;
    FontBook& fonts;
    float scale;
    // The shown window that asked for the box (null: centred on the screen).
    SDL_Window* owner;
    // The game's icon for the box's title bar, if there is one.
    const Picture* icon;
    // Puts a drawn frame on the screen.
    std::function<void(SDL_Renderer*)> present;
};

class Canvas;

class SdlMessageBox {
public:
    // Opens and draws the box. Throws WindowFailure when it cannot be opened.
    SdlMessageBox(const MessageBoxHost& host, std::string_view title, std::string_view prompt, MsgBoxStyle style);
    ~SdlMessageBox();
    SdlMessageBox(const SdlMessageBox&) = delete;
    SdlMessageBox& operator=(const SdlMessageBox&) = delete;

    Uint32 id() const { return m_id; }
    SDL_Window* window() const { return m_window.get(); }

    enum class Outcome { StillOpen, Closed };
    // An event of the box's own window: exposure, the pointer over OK.
    Outcome handle(const SDL_Event& event);
    // Draws the box as it is now.
    void draw();
    // The box's pixels, drawn anew.
    SurfacePtr capture();

    struct Layout {
        int width { 0 };
        int height { 0 };
        bool icon { false };
        SDL_Rect icon_rect {};
        SDL_Point text_at {};
        std::vector<std::string> lines;
        SDL_Rect button {};
    };

private:
    MessageBoxHost m_host;
    WindowPtr m_window;
    RendererPtr m_renderer;
    std::unique_ptr<Canvas> m_canvas;
    Layout m_layout;
    Uint32 m_id { 0 };
    bool m_pressed { false };  // the left button went down on OK
    bool m_over { false };     // and the pointer is over it now
};

// The box's contents, for drawing it inside another window (one window
// holding the whole game): its layout, and its drawing from (0, 0).
SdlMessageBox::Layout layout_message_box(
    Canvas& canvas, std::string_view title, std::string_view prompt, MsgBoxStyle style);
enum class BoxButton { Raised, Held };
void paint_message_box(Canvas& canvas, const SdlMessageBox::Layout& layout, BoxButton button);

} // namespace valdrin::sdl
