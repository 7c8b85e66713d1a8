// TabStrip: a row of tabs above one page at a time (the tab geometry is in
// tab_strip.h). A press on a tab selects its page at once; Left and Right
// change the page while the strip has the focus.
#include "runtime/screen.h"
#include "runtime/tab_strip.h"
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

#include <algorithm>

namespace valdrin {

namespace {

// Draws the page below a tab row that is kTabRowHeight high, then each tab at its tab_box;
// look.tab_page is the selected tab.
void paint(WidgetPainter& e, Widget& w, const WidgetLook& look)
{
    const Props& p = w.props;
    const DrawContext& c = e.context();
    const int u = c.unit();
    const PixelRect strip = c.rect(p.left, p.top, p.width, p.height);
    const int th = c.px(kTabRowHeight);
    // A strip shorter than the tab row gets a page of zero height instead of a negative one.
    const PixelRect page { strip.x, strip.y + th, strip.w, std::max(0, strip.h - th) };
    e.fill(page, p.back_color);
    e.bevel(page, kHighlight, kDarkShadow);
    const auto captions = tab_captions(p.caption);
    for (int i = 0; i < int(captions.size()); ++i) {
        const TabBox box = tab_box(w, i);
        PixelRect tab = c.rect(box.left, box.top, box.width, box.height);
        const bool on = i == look.tab_page;
        // Unselected tabs drop two units at the top, so the selected tab stands higher than its
        // neighbours.
        if (!on) {
            tab.y += 2 * u;
            tab.h -= 2 * u;
        } else {
            tab.h += u;  // joins the page below it
        }
        e.fill(tab, kFace);
        // Highlight along the top and left edges, dark shadow on the right with a shadow line just
        // inside it, and no bottom edge.
        e.fill(PixelRect { tab.x, tab.y, tab.w, u }, kHighlight);
        e.fill(PixelRect { tab.x, tab.y, u, tab.h }, kHighlight);
        e.fill(PixelRect { tab.x + tab.w - u, tab.y, u, tab.h }, kDarkShadow);
        e.fill(PixelRect { tab.x + tab.w - 2 * u, tab.y + u, u, tab.h - u }, kShadow);
        centred_text(e, p.font, captions[i], shrink(tab, 2 * u), kButtonText, tab);
        // The focus frame shows only on the selected tab.
        if (on && look.focused)
            e.push(draw::DottedFrame { shrink(tab, 3 * u), kBlack });
    }
}

Hold press(WidgetInput& input, Screen& screen, Widget& strip, const PointerAt& at)
{
    // A press outside every tab, where tab_at is below zero, changes nothing; Hold::No means the
    // press starts no drag.
    if (const int page = tab_at(strip, at.x, at.y); page >= 0)
        input.change_tab(screen, strip, page);
    return Hold::No;
}

void key(WidgetInput& input, Screen& screen, Widget& strip, Key key, KeyMods)
{
    // With no captions last is -1, so neither arrow moves; with three captions, Right on page 2
    // stays there.
    const int last = int(tab_captions(strip.props.caption).size()) - 1;
    // The current page is held by the screen, not by the strip.
    const int page = screen.tab_page();
    if (key == Key::Left && page > 0)
        input.change_tab(screen, strip, page - 1);
    else if (key == Key::Right && page < last)
        input.change_tab(screen, strip, page + 1);
}

const PropertyRule kProperties[] = {
    // The selected tab's caption.
    { "Tab", PropertyRule::Access::Read, Trace::Form::String,
        [](const Screen& screen, const Widget& w) {
            const auto captions = tab_captions(w.props.caption);
            const auto page = std::size_t(screen.tab_page());
            // A selected page past the last caption reads as an empty string.
            return page < captions.size() ? captions[page] : std::string();
        } },
    widgets::kVisible,
    widgets::kEnabled,
};

} // namespace

// The strip lists no Left or Top, so handlers can neither read nor move its position.
extern const WidgetClass kTabStripClass {
    .name = "TabStrip",
    .properties = kProperties,
    .events = {},
    .layer = Layer::Graphics,
    .takes_pointer = true,
    .takes_focus = true,
    .draw = paint,
    .press = press,
    .key = key,
};

} // namespace valdrin
