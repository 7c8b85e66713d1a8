// What a window shows, as a short list of drawing commands in device pixels
// at one scale. The runtime makes the list (draw_screen.h); a platform only
// runs it, command by command, in order: later commands draw over earlier
// ones. Colours are resolved; fonts and pictures are named as the layouts
// name them, and the platform opens them.
#pragma once

#include "system_colors.h"
#include "types.h"

#include <string>
#include <variant>
#include <vector>

namespace valdrin {

struct PixelRect {
    int x { 0 };
    int y { 0 };
    int w { 0 };
    int h { 0 };
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

namespace draw {

// The whole client area in one colour, whatever its size.
struct Clear {
    Rgb color;
    friend bool operator==(const Clear&, const Clear&) = default;
};

// Nothing when the rectangle is empty.
struct Fill {
    PixelRect rect;
    Rgb color;
    friend bool operator==(const Fill&, const Fill&) = default;
};

// A frame `width` pixels thick inside `rect`: the top and left edges in one
// colour, the bottom and right ones in the other, which own the corners
// they share. A plain frame has both colours alike.
struct Bevel {
    PixelRect rect;
    Rgb top_left;
    Rgb bottom_right;
    int width { 1 };
    friend bool operator==(const Bevel&, const Bevel&) = default;
};

// From (x1, y1) to (x2, y2), `width` pixels thick, growing right and down.
struct Line {
    int x1 { 0 };
    int y1 { 0 };
    int x2 { 0 };
    int y2 { 0 };
    Rgb color;
    int width { 1 };
    friend bool operator==(const Line&, const Line&) = default;
};

// One line of text, its top left corner at (x, y), drawn only inside `clip`.
struct Text {
    Font font;
    std::string text;
    Rgb color;
    int x { 0 };
    int y { 0 };
    PixelRect clip;
    friend bool operator==(const Text&, const Text&) = default;
};

// A layout picture (its asset name, and the size in pixels its widget asks
// for, which picks the image of an icon file) drawn into `dst`.
struct Picture {
    std::string asset;
    int want_w { 0 };
    int want_h { 0 };
    PixelRect dst;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// The focus rectangle: every other pixel of the rectangle's edge.
struct DottedFrame {
    PixelRect rect;
    Rgb color;
    friend bool operator==(const DottedFrame&, const DottedFrame&) = default;
};

// Until the next clip command, nothing is drawn outside `rect`.
struct ClipSet {
    PixelRect rect;
    friend bool operator==(const ClipSet&, const ClipSet&) = default;
};
struct ClipClear {
    friend bool operator==(const ClipClear&, const ClipClear&) = default;
};

} // namespace draw

using DrawCommand = std::variant<draw::Clear, draw::Fill, draw::Bevel, draw::Line, draw::Text, draw::Picture,
    draw::DottedFrame, draw::ClipSet, draw::ClipClear>;
using DisplayList = std::vector<DrawCommand>;

// One command a line, the same list always the same text: for tests and
// the recorded lists of the game's screens.
std::string to_text(const DrawCommand& command);
std::string to_text(const DisplayList& list);

} // namespace valdrin
