#include "display_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace valdrin::sdl {

namespace {

// The scale picked without one asked for goes in quarters: pictures drawn
// at it repeat every fourth pixel or so, evenly enough to look sharp.
constexpr int kAutomaticSteps = 4;

// A title bar and the borders around the client area, in pixels.
constexpr int kFrameWidth = 2 * 6;
constexpr int kFrameHeight = 32 + 2 * 6;

bool fits(const WindowExtent& w, float scale, int width, int height)
{
    return scaled_pixels(w.width, scale) + w.frame_width <= width
        && scaled_pixels(w.height, scale) + w.frame_height <= height;
}

bool all_fit(const std::vector<WindowExtent>& windows, float scale, int width, int height)
{
    return std::all_of(windows.begin(), windows.end(), [&](const WindowExtent& w) { return fits(w, scale, width, height); });
}

// How many times larger than at scale 1 the window could be drawn.
double room(const WindowExtent& w, int width, int height)
{
    return std::min((width - w.frame_width) / double(w.width / kTwipsPerPixel),
        (height - w.frame_height) / double(w.height / kTwipsPerPixel));
}

// The window that leaves the least room: the one that sets the scale.
const WindowExtent& tightest(const std::vector<WindowExtent>& windows, int width, int height)
{
    return *std::min_element(windows.begin(), windows.end(),
        [&](const WindowExtent& a, const WindowExtent& b) { return room(a, width, height) < room(b, width, height); });
}

// The largest multiple of 1 / steps_per_unit from 1 to 4 at which every
// window fits, or nothing when they do not fit even at 1.
std::optional<float> largest_fit(const std::vector<WindowExtent>& windows, int width, int height, int steps_per_unit)
{
    const double best = std::min(double(kLargestScale), room(tightest(windows, width, height), width, height));
    // The rounding of the window sizes may take a step off the estimate.
    for (int step = int(std::floor(best * steps_per_unit + 1e-6)); step >= steps_per_unit; --step) {
        const float scale = float(step) / float(steps_per_unit);
        if (all_fit(windows, scale, width, height))
            return scale;
    }
    return std::nullopt;
}

std::string scale_text(float scale)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", double(scale));
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string size_text(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string screens_text(const WindowExtent& w, float scale)
{
    return "the " + size_text(scaled_pixels(w.width, scale), scaled_pixels(w.height, scale)) + " screens";
}

} // namespace

int scaled_pixels(Twips length, float scale)
{
    return std::max(1, int(std::lround(length * scale / kTwipsPerPixel)));
}

WindowExtent window_extent(const WindowSpec& window)
{
    const bool framed = window.border != Border::None;
    return WindowExtent { window.width, window.height, framed ? kFrameWidth : 0, framed ? kFrameHeight : 0 };
}

std::vector<WindowExtent> window_extents(const ScreenCatalog& catalog)
{
    std::vector<WindowExtent> extents;
    for (const std::string_view name : catalog.names())
        extents.push_back(window_extent(catalog.find(name)->window));
    return extents;
}

ScaleChoice choose_scale(std::optional<float> requested, const DisplayArea& usable,
    const std::vector<WindowExtent>& windows)
{
    if (windows.empty())
        return ScaleChoice { requested.value_or(kSmallestScale) };
    const int width = usable.width;
    const int height = usable.height;
    const std::string free_area = " do not fit the " + size_text(width, height) + " free on this display";
    const WindowExtent& limit = tightest(windows, width, height);
    if (!all_fit(windows, kSmallestScale, width, height))
        return ScaleChoice { kSmallestScale,
            "valdrin: " + screens_text(limit, kSmallestScale) + free_area + " even at scale 1; they are drawn at scale 1" };
    if (requested) {
        if (all_fit(windows, *requested, width, height))
            return ScaleChoice { *requested };
        const float scale = largest_fit(windows, width, height, 100).value_or(kSmallestScale);
        return ScaleChoice { scale,
            "valdrin: at scale " + scale_text(*requested) + ' ' + screens_text(limit, *requested) + free_area
                + "; they are drawn at scale " + scale_text(scale) };
    }
    return ScaleChoice { largest_fit(windows, width * 3 / 4, height * 3 / 4, kAutomaticSteps).value_or(kSmallestScale) };
}

WindowPlace centred_place(const DisplayArea& usable, int width, int height)
{
    return WindowPlace { usable.x + std::max(0, (usable.width - width) / 2),
        usable.y + std::max(0, (usable.height - height) / 2) };
}

} // namespace valdrin::sdl
