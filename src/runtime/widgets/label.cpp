// Label: a caption in a box, wrapped at word boundaries and clipped to the
// box. The game keeps its numbers in captions.
#include "runtime/text_wrap.h"
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

#include <algorithm>

namespace valdrin {

namespace {

void paint(WidgetPainter& e, Widget& w, const WidgetLook&)
{
    const Props& p = w.props;
    const PixelRect r = e.context().rect(p.left, p.top, p.width, p.height);
    e.fill(r, p.back_color);
    if (p.caption.empty())
        return;
    const TextMeasure& m = e.measure();
    const auto lines
        = wrap_text(p.caption, std::max(1, r.w), [&](std::string_view s) { return m.width(p.font, s); });
    int y = r.y;
    for (const std::string& line : lines) {
        if (y >= r.y + r.h)
            break;
        const int x = p.alignment == Alignment::Center ? r.x + (r.w - m.width(p.font, line)) / 2 : r.x;
        e.text(p.font, line, p.fore_color, x, y, r);
        y += m.line_skip(p.font);
    }
}

const PropertyRule kProperties[] = { widgets::kCaption, widgets::kVisible, widgets::kEnabled, widgets::kLeft,
    widgets::kTop };

} // namespace

extern const WidgetClass kLabelClass {
    .name = "Label",
    .properties = kProperties,
    .events = {},
    .layer = Layer::Graphics,
    .takes_pointer = true,
    .draw = paint,
};

} // namespace valdrin
