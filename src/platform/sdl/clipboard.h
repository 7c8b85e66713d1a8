// The desktop's clipboard as UTF-8 text, through SDL: the text box's copy,
// cut and paste, in separate windows or in one.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace valdrin::sdl {

// "" when the clipboard holds no text.
inline std::string desktop_clipboard_text()
{
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

inline void set_desktop_clipboard_text(std::string_view text)
{
    SDL_SetClipboardText(std::string(text).c_str());
}

} // namespace valdrin::sdl
