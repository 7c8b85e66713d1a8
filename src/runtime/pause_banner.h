// The band across a paused game that says so, drawn alike by every
// platform over whatever the player sees.
#pragma once

#include "draw_screen.h"

#include <string_view>

namespace valdrin {

inline constexpr std::string_view kPausedBanner = "Paused: press P to go on";

// A band across the middle of a `width` × `height` area that says the game
// is paused, appended to `list` so that it is drawn over everything else.
void add_pause_banner(DisplayList& list, const DrawContext& context, int width, int height);

} // namespace valdrin
