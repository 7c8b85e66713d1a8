// The message box as the player sees it: the prompt wrapped beside an
// information icon for that style, and the OK button, laid out in the
// platform's measures and drawn as a display list like any screen.
#pragma once

#include "draw_screen.h"
#include "platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace valdrin {

struct MessageBoxLayout {
    int width { 0 };
    int height { 0 };
    bool icon { false };
    PixelRect icon_rect {};
    int text_x { 0 };
    int text_y { 0 };
    std::vector<std::string> lines;
    PixelRect button {};
};

// Wide enough for the title as well as the prompt, so that no window
// manager need cut the title.
MessageBoxLayout layout_message_box(
    std::string_view title, std::string_view prompt, MsgBoxStyle style, const DrawContext& context);

// The box's client area from (0, 0); OK always has the focus, and looks
// pressed while held with the pointer over it.
enum class OkButton { Raised, Held };
DisplayList draw_message_box(const MessageBoxLayout& layout, OkButton ok, const DrawContext& context);

} // namespace valdrin
