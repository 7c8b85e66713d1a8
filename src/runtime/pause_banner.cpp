/*
 * Builds the paused band. It tries 12, 9.75 and then 8.25 points, and at each size it tries the
 * text on one line before splitting it in two. The first layout whose every line fits within the
 * width with margins wins. It then clears any clip, fills and bevels a band and centres each line
 * in it.
 */
#include "pause_banner.h"

#include <algorithm>
#include <string>
#include <vector>

namespace valdrin {

void add_pause_banner(DisplayList& list, const DrawContext& context, int width, int height)
{
    // On one line where it fits, else on two, in the largest of a few sizes
    // that fits: the menu's window is narrow.
    const std::string text(kPausedBanner);
    // The split keeps the colon on the first line and drops the following space, giving "Paused:"
    // and "press P to go on".
    const std::size_t colon = text.find(':') + 1;
    const std::vector<std::vector<std::string>> layouts {
        { text }, { text.substr(0, colon), text.substr(colon + 1) } };
    const int margin = 4 * context.unit();
    Font font = arial_bold(12);
    std::vector<std::string> lines;
    for (const float points : { 12.0f, 9.75f, 8.25f }) {
        font = arial_bold(points);
        for (const auto& layout : layouts) {
            const bool fits = std::all_of(layout.begin(), layout.end(),
                [&](const std::string& line) { return context.text.width(font, line) + 2 * margin <= width; });
            if (fits) {
                lines = layout;
                break;
            }
        }
        if (!lines.empty())
            break;
    }
    // When nothing fits, font is still the last size tried, 8.25 points, drawn on two lines.
    if (lines.empty())
        lines = layouts.back();
    const int skip = context.text.line_skip(font);
    // The band is one line skip taller than the text, capped at the area's height; two lines with
    // a skip of 16 give 48.
    const int band = std::min(height, int(lines.size() + 1) * skip);
    const PixelRect rect { 0, (height - band) / 2, width, band };
    list.push_back(draw::ClipClear {});
    list.push_back(draw::Fill { rect, Rgb { 0x00, 0x00, 0x80 } });
    list.push_back(draw::Bevel { rect, Rgb { 0xFF, 0xFF, 0xFF }, Rgb { 0xFF, 0xFF, 0xFF }, context.unit() });
    int y = rect.y + (band - int(lines.size()) * skip) / 2;
    for (const std::string& line : lines) {
        list.push_back(draw::Text { font, line, Rgb { 0xFF, 0xFF, 0xFF }, (width - context.text.width(font, line)) / 2,
            y, rect });
        y += skip;
    }
}

} // namespace valdrin
