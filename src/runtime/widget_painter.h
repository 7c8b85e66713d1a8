// Drawing one widget into a screen's display list: the commands with the
// context's measures, and the pieces of the classic look that several kinds
// share (a button's face, centred captions).
#pragma once

#include "draw_screen.h"
#include "system_colors.h"

#include <string_view>

namespace valdrin {

inline constexpr Rgb kBlack { 0, 0, 0 };

PixelRect shrink(const PixelRect& r, int by);

// Appends commands, leaving out those that would draw nothing.
class WidgetPainter {
public:
    WidgetPainter(DisplayList& out, const DrawContext& context)
        : m_out(out)
        , m_context(context)
    {
    }

    const DrawContext& context() const { return m_context; }
    const TextMeasure& measure() const { return m_context.text; }
    int unit() const { return m_context.unit(); }
    DisplayList& list() { return m_out; }

    void fill(const PixelRect& r, Color c)
    {
        if (r.w > 0 && r.h > 0)
            m_out.push_back(draw::Fill { r, to_rgb(c) });
    }
    void bevel(const PixelRect& r, Color top_left, Color bottom_right)
    {
        m_out.push_back(draw::Bevel { r, to_rgb(top_left), to_rgb(bottom_right), unit() });
    }
    void frame(const PixelRect& r, Rgb c) { m_out.push_back(draw::Bevel { r, c, c, unit() }); }
    void text(const Font& font, std::string_view text, Color c, int x, int y, const PixelRect& clip)
    {
        if (!text.empty())
            m_out.push_back(draw::Text { font, std::string(text), to_rgb(c), x, y, clip });
    }
    void push(DrawCommand command) { m_out.push_back(std::move(command)); }

private:
    DisplayList& m_out;
    const DrawContext& m_context;
};

// Lines of text centred in `area` as a block, each line centred; for
// captions. A word wider than the area is clipped to `clip`.
void centred_text(WidgetPainter& e, const Font& font, std::string_view caption, const PixelRect& area, Color c,
    const PixelRect& clip, int dx = 0, int dy = 0);

} // namespace valdrin
