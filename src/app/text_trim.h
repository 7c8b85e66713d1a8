// Blanks around a line of a file the player or the desktop wrote.
#pragma once

#include <string_view>

namespace valdrin::app {

// Without the spaces and tabs around it, nor a Windows line end.
inline std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace valdrin::app
