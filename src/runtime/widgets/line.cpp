// Line: from one end point to the other, a pixel thick at scale 1. The
// pointer passes through it.
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

namespace valdrin {

namespace {

void paint(WidgetPainter& e, Widget& w, const WidgetLook&)
{
    const Props& p = w.props;
    const DrawContext& c = e.context();
    e.push(draw::Line { c.px(p.x1), c.px(p.y1), c.px(p.x2), c.px(p.y2), to_rgb(p.line_color), c.unit() });
}

const PropertyRule kProperties[] = { widgets::kVisible, widgets::kEnabled, widgets::kLeft, widgets::kTop };

} // namespace

extern const WidgetClass kLineClass {
    .name = "Line",
    .properties = kProperties,
    .events = {},
    .layer = Layer::Graphics,
    .draw = paint,
};

} // namespace valdrin
