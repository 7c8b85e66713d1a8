// How large the game draws its screens on a display, and where a window
// goes on it. A scale asked for on the command line is kept when every
// screen fits the display's usable area (the desktop without its panels
// and docks); otherwise, and when none is asked for, the game picks one
// that fits. Plain numbers in and out: the choice is made and tested
// without a display.
#pragma once

#include "runtime/catalog.h"
#include "runtime/types.h"

#include <optional>
#include <string>
#include <vector>

namespace valdrin::sdl {

inline constexpr float kSmallestScale = 1.0f;
inline constexpr float kLargestScale = 4.0f;

// A length of a window in pixels at a scale, rounded as windows are made.
int scaled_pixels(Twips length, float scale);

struct DisplayArea {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
};

// A window the game may show: its client area grows with the scale, the
// window manager's frame around it does not.
struct WindowExtent {
    Twips width { 0 };
    Twips height { 0 };
    int frame_width { 0 };
    int frame_height { 0 };
};

// A framed window gets room for a title bar and borders as desktops
// commonly draw them; the real frame is known only once it is shown.
WindowExtent window_extent(const WindowSpec& window);
std::vector<WindowExtent> window_extents(const ScreenCatalog& catalog);

struct ScaleChoice {
    float scale { kSmallestScale };
    std::string note {};  // one line for stderr; empty when there is nothing to say
};

// The scale asked for, when every window fits the usable area at it;
// otherwise the largest that fits, to a hundredth, and a note saying so.
// With none asked for, the largest scale in steps of a quarter at which
// every window takes at most three quarters of the usable width and
// height, so that the desktop stays in view around the game. Never below 1: on a display
// too small for the screens even then, the note says so.
ScaleChoice choose_scale(std::optional<float> requested, const DisplayArea& usable,
    const std::vector<WindowExtent>& windows);

struct WindowPlace {
    int x { 0 };
    int y { 0 };
};

// Where a window of this outer size goes to stand in the middle of the
// usable area. One larger than the area keeps its top left corner, and so
// its title bar, inside it.
WindowPlace centred_place(const DisplayArea& usable, int width, int height);

} // namespace valdrin::sdl
