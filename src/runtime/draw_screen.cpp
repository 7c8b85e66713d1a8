#include "draw_screen.h"

#include "widget_class.h"
#include "widget_painter.h"
#include "text_wrap.h"

#include <algorithm>
#include <cmath>

namespace valdrin {

PixelRect shrink(const PixelRect& r, int by)
{
    return PixelRect { r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by) };
}

// Lines of text centred in `area` as a block, each line centred; for
// captions. A word wider than the area is clipped to `clip`.
void centred_text(WidgetPainter& e, const Font& font, std::string_view caption, const PixelRect& area, Color c,
    const PixelRect& clip, int dx, int dy)
{
    if (caption.empty())
        return;
    const TextMeasure& m = e.measure();
    const auto lines
        = wrap_text(caption, std::max(1, area.w), [&](std::string_view s) { return m.width(font, s); });
    const int skip = m.line_skip(font);
    const int block = skip * int(lines.size());
    int y = area.y + (area.h - block) / 2 + dy;
    for (const std::string& line : lines) {
        const int w = m.width(font, line);
        e.text(font, line, c, area.x + (area.w - w) / 2 + dx, y, clip);
        y += skip;
    }
}

int DrawContext::px(Twips t) const
{
    return int(std::lround(double(t) * scale / kTwipsPerPixel));
}

PixelRect DrawContext::rect(Twips left, Twips top, Twips width, Twips height) const
{
    const int x0 = px(left);
    const int y0 = px(top);
    return PixelRect { x0, y0, px(left + width) - x0, px(top + height) - y0 };
}

int DrawContext::unit() const
{
    return std::max(1, int(std::lround(scale)));
}

DisplayList draw_screen(Screen& screen, const DrawContext& context)
{
    // Begun with its first command rather than pushed to an empty list:
    // GCC 12 warns of an uninitialised string in the inlined growth of an
    // empty vector of variants, which cannot happen.
    DisplayList out { DrawCommand { draw::Clear { to_rgb(screen.window().back_color) } } };
    WidgetPainter e(out, context);
    const int focus = screen.focus();
    const Widget* focused = focus >= 0 ? &screen.widgets()[std::size_t(focus)] : nullptr;
    for (const Widget* shown : screen.stacking_order()) {
        if (!shown->props.visible || !screen.on_shown_page(*shown))
            continue;
        // Drawing may change a widget: a text box keeps its scroll.
        Widget& w = screen.widgets()[std::size_t(shown - screen.widgets().data())];
        const WidgetClass& kind = widget_class(w.kind);
        if (!kind.draw)
            continue;
        kind.draw(e, w, WidgetLook { .focused = &w == focused, .pressed = screen.pressed() == w.name,
                            .tab_page = screen.tab_page() });
    }
    return out;
}

} // namespace valdrin
