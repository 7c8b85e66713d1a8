// Our own modal message box: the prompt, an information icon for that
// style and an OK button, in a window of its own over the window that asked
// for it. The game's windows go on repainting while it is open, but take no
// input.
#pragma once

#include "fonts.h"
#include "pictures.h"
#include "runtime/platform.h"

#include <SDL.h>

#include <functional>
#include <string_view>

namespace valdrin::sdl {

// What the box needs of the game's windows while it is open.
struct MessageBoxHost {
    PictureStore& pictures;
    FontBook& fonts;
    float scale;
    // The shown window that asked for the box (null: centred on the screen).
    SDL_Window* owner;
    // Puts a drawn frame on the screen.
    std::function<void(SDL_Renderer*)> present;
    // An event of one of the game's own windows (never their closing).
    std::function<void(const SDL_WindowEvent&)> game_window_event;
    // Runs once the box is drawn, with its pixels; returning true closes
    // the box at once.
    const std::function<bool(SDL_Surface&)>& on_shown;
};

enum class MessageBoxEnd { Closed, QuitRequested };

// Shows the box and waits until the player closes it: OK clicked, Return,
// Enter, Escape or Space, or the window's close button. Throws WindowFailure
// when the box cannot be opened.
MessageBoxEnd run_message_box(const MessageBoxHost& host, std::string_view title, std::string_view prompt,
    MsgBoxStyle style);

} // namespace valdrin::sdl
