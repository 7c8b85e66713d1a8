// Image: a layout picture, at its own size or stretched to the widget, with
// a thin frame for BorderStyle 1. It takes clicks and pointer movement.
#include "runtime/runtime.h"
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

#include <cmath>

namespace valdrin {

namespace {

void paint(WidgetPainter& e, Widget& w, const WidgetLook&)
{
    const Props& p = w.props;
    if (p.picture.empty())
        return;
    const DrawContext& c = e.context();
    const PixelRect box = c.rect(p.left, p.top, p.width, p.height);
    const int want_w = int(std::lround(p.width / kTwipsPerPixel));
    const int want_h = int(std::lround(p.height / kTwipsPerPixel));
    const std::optional<PixelSize> natural = c.pictures.size(p.picture, want_w, want_h);
    if (!natural) {
        // Something is missing here: an empty frame keeps the layout readable.
        e.frame(box, to_rgb(kShadow));
        return;
    }
    PixelRect dst = box;
    if (!p.stretch) {
        dst.w = int(std::lround(natural->w * c.scale));
        dst.h = int(std::lround(natural->h * c.scale));
    }
    e.push(draw::Picture { p.picture, want_w, want_h, dst });
    if (p.border_style == 1)
        e.frame(dst, kBlack);
}

// A press holds it; the release over it is the click.
Hold press(WidgetInput&, Screen&, Widget&, const PointerAt&) { return Hold::Yes; }

const PropertyRule kProperties[] = {
    widgets::kVisible,
    widgets::kEnabled,
    widgets::kLeft,
    widgets::kTop,
    { "BorderStyle", PropertyRule::Access::ReadWrite, Trace::Form::Literal,
        [](const Screen&, const Widget& w) { return std::to_string(w.props.border_style); },
        [](WidgetRef& ref, std::string_view v) { ref.set_border_style(static_cast<int>(widgets::parse_number(v))); } },
};
const Event kEvents[] = { Event::Click, Event::MouseMove };

} // namespace

extern const WidgetClass kImageClass {
    .name = "Image",
    .properties = kProperties,
    .events = kEvents,
    .layer = Layer::Graphics,
    .takes_pointer = true,
    .draw = paint,
    .press = press,
};

} // namespace valdrin
