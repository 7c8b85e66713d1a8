// CommandButton: a raised button with a centred caption. A press takes the
// focus and looks pressed while the pointer stays over it; the release over
// it is the click, and so are Return and Space while it has the focus.
#include "runtime/screen.h"
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

namespace valdrin {

// Draws a button in one of its looks, u being the context's unit; focus or a press adds a black
// outer frame and shrinks the face by one unit.
void draw_button(DisplayList& out, const DrawContext& context, const PixelRect& r, std::string_view caption,
    const Font& font, ButtonLook look)
{
    WidgetPainter e(out, context);
    const bool enabled = !has(look, ButtonLook::Disabled);
    const bool focused = has(look, ButtonLook::Focused);
    const bool pressed = has(look, ButtonLook::Pressed);
    const int u = context.unit();
    PixelRect face = r;
    if (focused || pressed) {
        e.frame(r, kBlack);
        face = shrink(r, u);
    }
    e.fill(face, kFace);
    // A pressed face is flat inside a shadow frame; otherwise two bevels, highlight over dark
    // shadow outside and light over shadow inside, make it look raised.
    if (pressed) {
        e.frame(face, to_rgb(kShadow));
    } else {
        e.bevel(face, kHighlight, kDarkShadow);
        e.bevel(shrink(face, u), kLight, kShadow);
    }
    const PixelRect text_area = shrink(face, 2 * u);
    // On a pressed button the caption moves one unit right and one down.
    const int offset = pressed ? u : 0;
    if (enabled) {
        centred_text(e, font, caption, text_area, kButtonText, r, offset, offset);
    } else {
        // Disabled text is etched: a highlight copy one unit down and right, with the gray text
        // drawn over it.
        centred_text(e, font, caption, text_area, kHighlight, r, u, u);
        centred_text(e, font, caption, text_area, kGrayText, r);
    }
    // The dotted focus frame sits three units inside the face.
    if (focused)
        e.push(draw::DottedFrame { shrink(face, 3 * u), kBlack });
}

namespace {

void paint(WidgetPainter& e, Widget& w, const WidgetLook& look)
{
    ButtonLook button = w.props.enabled ? ButtonLook::Normal : ButtonLook::Disabled;
    // The focus frame is drawn only for a widget that takes focus, and a disabled button never
    // looks pressed.
    if (look.focused && w.takes_focus())
        button = button | ButtonLook::Focused;
    if (look.pressed && w.props.enabled)
        button = button | ButtonLook::Pressed;
    const Props& p = w.props;
    draw_button(e.list(), e.context(), e.context().rect(p.left, p.top, p.width, p.height), p.caption, p.font, button);
}

Hold press(WidgetInput&, Screen& screen, Widget& w, const PointerAt&)
{
    // The focus index is w's position in the screen's widget vector, so w must be an element of
    // that vector.
    screen.set_focus(int(&w - screen.widgets().data()));
    screen.set_pressed(w.name);
    return Hold::Yes;
}

void drag(WidgetInput&, Screen& screen, Widget& w, const PointerAt&, bool over)
{
    // Dragging off the button clears the pressed look, and dragging back over it restores that
    // look while the hold lasts.
    screen.set_pressed(over ? w.name : std::string());
}

void key(WidgetInput& input, Screen& screen, Widget& w, Key key, KeyMods)
{
    if (key == Key::Return || key == Key::Space)
        input.click(screen, w);
}

const PropertyRule kProperties[] = { widgets::kCaption, widgets::kVisible, widgets::kEnabled, widgets::kLeft,
    widgets::kTop };
const Event kEvents[] = { Event::Click, Event::MouseMove };

} // namespace

extern const WidgetClass kCommandButtonClass {
    .name = "CommandButton",
    .properties = kProperties,
    .events = kEvents,
    .layer = Layer::Controls,
    .takes_pointer = true,
    .takes_focus = true,
    .draw = paint,
    .press = press,
    .drag = drag,
    .key = key,
};

} // namespace valdrin
