#include "draw_screen.h"

#include "tab_strip.h"
#include "text_box.h"
#include "text_wrap.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace valdrin {

namespace {

constexpr Rgb kBlack { 0, 0, 0 };

PixelRect shrink(const PixelRect& r, int by)
{
    return PixelRect { r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by) };
}

// Appends commands, leaving out those that would draw nothing.
class Emitter {
public:
    Emitter(DisplayList& out, const DrawContext& context)
        : m_out(out)
        , m_context(context)
    {
    }

    const DrawContext& context() const { return m_context; }
    const TextMeasure& measure() const { return m_context.text; }
    int unit() const { return m_context.unit(); }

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
void centred_text(Emitter& e, const Font& font, std::string_view caption, const PixelRect& area, Color c,
    const PixelRect& clip, int dx = 0, int dy = 0)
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

void draw_label(Emitter& e, const Widget& w)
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

void draw_image(Emitter& e, const Widget& w)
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

void draw_line(Emitter& e, const Widget& w)
{
    const Props& p = w.props;
    const DrawContext& c = e.context();
    e.push(draw::Line { c.px(p.x1), c.px(p.y1), c.px(p.x2), c.px(p.y2), to_rgb(p.line_color), c.unit() });
}

// What a text box shows of its text: the bytes from `first` to `last`, the
// last character perhaps cut by the edge, drawn from (x, y). Only these are
// ever measured or drawn, however long the text.
struct TextBoxView {
    PixelRect inner {};
    std::string_view text;
    std::size_t first { 0 };
    std::size_t last { 0 };
    int x { 0 };
    int y { 0 };
    int room { 0 };           // how far right of x the caret may stand
    std::size_t reach { 0 };  // bytes measured at most from any point
};

// Measures runs of one text box's text in its font.
class BoxText {
public:
    BoxText(const Widget& box, const DrawContext& context)
        : m_box(box)
        , m_context(context)
    {
    }

    const DrawContext& context() const { return m_context; }
    int width(std::string_view s) const { return m_context.text.width(m_box.props.font, s); }
    int height() const { return m_context.text.height(m_box.props.font); }

    // The view of the box scrolled to `first_shown`.
    TextBoxView view(std::size_t first_shown) const;
    // Scrolled as classic boxes do so that the caret is in view.
    TextBoxView scrolled(std::size_t first_shown) const;
    std::size_t fit_before(const TextBoxView& v, std::size_t end, int px) const;
    std::size_t fit_after(const TextBoxView& v, std::size_t begin, int px) const;
    int x_of(const TextBoxView& v, std::size_t pos) const { return v.x + width(v.text.substr(v.first, pos - v.first)); }

private:
    const Widget& m_box;
    const DrawContext& m_context;
};

// How many of `runs` runs of characters, each one character longer than
// the one before, are at most `px` wide: a binary search, so that only a
// handful of them are measured.
std::size_t runs_that_fit(std::size_t runs, int px, const std::function<int(std::size_t)>& width_of)
{
    std::size_t fits = 0;
    std::size_t over = runs + 1;
    while (over - fits > 1) {
        const std::size_t mid = (fits + over) / 2;
        (width_of(mid) <= px ? fits : over) = mid;
    }
    return fits;
}

// The start of the longest run of characters that ends at `end` and is at
// most `px` wide.
std::size_t BoxText::fit_before(const TextBoxView& v, std::size_t end, int px) const
{
    std::vector<std::size_t> starts;  // starts[i]: the start of i + 1 characters
    for (std::size_t pos = end; pos > 0 && end - pos < v.reach;) {
        pos = text_box::char_before(v.text, pos);
        starts.push_back(pos);
    }
    const std::size_t n = runs_that_fit(starts.size(), px,
        [&](std::size_t i) { return width(v.text.substr(starts[i - 1], end - starts[i - 1])); });
    return n == 0 ? end : starts[n - 1];
}

// The end of the longest run of characters that starts at `begin` and is at
// most `px` wide.
std::size_t BoxText::fit_after(const TextBoxView& v, std::size_t begin, int px) const
{
    std::vector<std::size_t> ends;  // ends[i]: the end of i + 1 characters
    for (std::size_t pos = begin; pos < v.text.size() && pos - begin < v.reach;) {
        pos = text_box::char_after(v.text, pos);
        ends.push_back(pos);
    }
    const std::size_t n = runs_that_fit(
        ends.size(), px, [&](std::size_t i) { return width(v.text.substr(begin, ends[i - 1] - begin)); });
    return n == 0 ? begin : ends[n - 1];
}

TextBoxView BoxText::view(std::size_t first_shown) const
{
    const Props& p = m_box.props;
    const int u = m_context.unit();
    TextBoxView v;
    v.inner = shrink(m_context.rect(p.left, p.top, p.width, p.height), 2 * u);
    v.text = p.text;
    v.x = v.inner.x + 2 * u;
    v.y = v.inner.y + u;
    v.room = v.inner.w - 4 * u;
    // No box shows more characters than it is pixels wide.
    v.reach = 4 * std::size_t(std::max(0, v.inner.w) + 2);
    v.first = text_box::char_start(v.text, first_shown);
    v.last = text_box::char_after(v.text, fit_after(v, v.first, v.inner.w - 2 * u));
    return v;
}

// A caret that leaves the box on the left brings a quarter of the box into
// view before it, one that leaves it on the right stands at three quarters
// of it. A text that fits the box whole is shown from its start, however
// far it was scrolled before it shrank; nor does a box scrolled past the
// end of a shrunk text show its caret alone.
TextBoxView BoxText::scrolled(std::size_t first_shown) const
{
    TextBoxView v = view(first_shown);
    const std::size_t caret = text_box::char_start(v.text, m_box.caret);
    if (v.first > 0 && v.text.size() <= v.reach && width(v.text) <= v.room)
        return view(0);
    if (caret < v.first || (caret == v.first && v.first > 0 && v.first == v.text.size()))
        return view(fit_before(v, caret, v.room / 4));
    if (caret - v.first > v.reach || x_of(v, caret) - v.x > v.room)
        return view(fit_before(v, caret, v.room * 3 / 4));
    return v;
}

void draw_text_box(Emitter& e, Widget& w, bool focused)
{
    const Props& p = w.props;
    const int u = e.unit();
    const PixelRect r = e.context().rect(p.left, p.top, p.width, p.height);
    e.bevel(r, kShadow, kHighlight);
    e.bevel(shrink(r, u), kDarkShadow, kLight);
    const PixelRect inner = shrink(r, 2 * u);
    e.fill(inner, kWindow);
    const BoxText box(w, e.context());
    const TextBoxView v = box.scrolled(w.first_shown);
    w.first_shown = v.first;
    const auto shown = [&](std::size_t pos) { return std::clamp(text_box::char_start(v.text, pos), v.first, v.last); };
    const auto part = [&](std::size_t from, std::size_t to) { return v.text.substr(from, to - from); };
    const std::size_t caret = text_box::char_start(v.text, w.caret);
    // The selection shows only while the box has the focus.
    const text_box::Range selected = focused ? text_box::selection(w) : text_box::Range { caret, caret };
    const std::size_t begin = shown(selected.begin);
    const std::size_t end = shown(selected.end);
    const int height = box.height();
    e.push(draw::ClipSet { inner });
    if (begin == end) {
        e.text(p.font, part(v.first, v.last), kWindowText, v.x, v.y, inner);
    } else {
        const int x_begin = box.x_of(v, begin);
        const int x_end = box.x_of(v, end);
        e.text(p.font, part(v.first, begin), kWindowText, v.x, v.y, inner);
        e.fill(PixelRect { x_begin, v.y, x_end - x_begin, height }, kSelection);
        e.text(p.font, part(begin, end), kSelectionText, x_begin, v.y, inner);
        e.text(p.font, part(end, v.last), kWindowText, x_end, v.y, inner);
    }
    if (focused && caret >= v.first && caret <= v.last) {
        const bool on_selection = begin != end && caret == begin;
        e.fill(PixelRect { box.x_of(v, caret), v.y, u, height }, on_selection ? kSelectionText : kWindowText);
    }
    e.push(draw::ClipClear {});
}

void draw_tab_strip(Emitter& e, const Widget& w, int selected, bool focused)
{
    const Props& p = w.props;
    const DrawContext& c = e.context();
    const int u = c.unit();
    const PixelRect strip = c.rect(p.left, p.top, p.width, p.height);
    const int th = c.px(kTabRowHeight);
    const PixelRect page { strip.x, strip.y + th, strip.w, std::max(0, strip.h - th) };
    e.fill(page, p.back_color);
    e.bevel(page, kHighlight, kDarkShadow);
    const auto captions = tab_captions(p.caption);
    for (int i = 0; i < int(captions.size()); ++i) {
        const TabBox box = tab_box(w, i);
        PixelRect tab = c.rect(box.left, box.top, box.width, box.height);
        const bool on = i == selected;
        if (!on) {
            tab.y += 2 * u;
            tab.h -= 2 * u;
        } else {
            tab.h += u;  // joins the page below it
        }
        e.fill(tab, kFace);
        e.fill(PixelRect { tab.x, tab.y, tab.w, u }, kHighlight);
        e.fill(PixelRect { tab.x, tab.y, u, tab.h }, kHighlight);
        e.fill(PixelRect { tab.x + tab.w - u, tab.y, u, tab.h }, kDarkShadow);
        e.fill(PixelRect { tab.x + tab.w - 2 * u, tab.y + u, u, tab.h - u }, kShadow);
        centred_text(e, p.font, captions[i], shrink(tab, 2 * u), kButtonText, tab);
        if (on && focused)
            e.push(draw::DottedFrame { shrink(tab, 3 * u), kBlack });
    }
}

} // namespace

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

void draw_button(DisplayList& out, const DrawContext& context, const PixelRect& r, std::string_view caption,
    const Font& font, ButtonLook look)
{
    Emitter e(out, context);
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
    if (pressed) {
        e.frame(face, to_rgb(kShadow));
    } else {
        e.bevel(face, kHighlight, kDarkShadow);
        e.bevel(shrink(face, u), kLight, kShadow);
    }
    const PixelRect text_area = shrink(face, 2 * u);
    const int offset = pressed ? u : 0;
    if (enabled) {
        centred_text(e, font, caption, text_area, kButtonText, r, offset, offset);
    } else {
        centred_text(e, font, caption, text_area, kHighlight, r, u, u);
        centred_text(e, font, caption, text_area, kGrayText, r);
    }
    if (focused)
        e.push(draw::DottedFrame { shrink(face, 3 * u), kBlack });
}

DisplayList draw_screen(Screen& screen, const DrawContext& context)
{
    DisplayList out;
    Emitter e(out, context);
    e.push(draw::Clear { to_rgb(screen.window().back_color) });
    const int focus = screen.focus();
    const Widget* focused = focus >= 0 ? &screen.widgets()[focus] : nullptr;
    for (const Widget* shown : screen.stacking_order()) {
        if (!shown->props.visible || !screen.on_shown_page(*shown))
            continue;
        const Widget& w = *shown;
        switch (w.kind) {
        case WidgetKind::Label: draw_label(e, w); break;
        case WidgetKind::Image: draw_image(e, w); break;
        case WidgetKind::Line: draw_line(e, w); break;
        case WidgetKind::CommandButton: {
            ButtonLook look = w.props.enabled ? ButtonLook::Normal : ButtonLook::Disabled;
            if (&w == focused && w.takes_focus())
                look = look | ButtonLook::Focused;
            if (screen.pressed() == w.name && w.props.enabled)
                look = look | ButtonLook::Pressed;
            draw_button(out, context, context.rect(w.props.left, w.props.top, w.props.width, w.props.height),
                w.props.caption, w.props.font, look);
            break;
        }
        case WidgetKind::TextBox:
            // The one widget drawing changes: its scroll.
            draw_text_box(e, screen.widgets()[std::size_t(&w - screen.widgets().data())], &w == focused);
            break;
        case WidgetKind::TabStrip: draw_tab_strip(e, w, screen.tab_page(), &w == focused); break;
        case WidgetKind::Timer:
        case WidgetKind::MediaPlayer: break;
        }
    }
    return out;
}

std::size_t text_box_offset_at(const Widget& box, const DrawContext& context, int x)
{
    const BoxText text(box, context);
    const TextBoxView v = text.view(box.first_shown);
    if (x < v.inner.x)
        return text_box::char_before(v.text, v.first);
    if (x >= v.inner.x + v.inner.w)
        return text_box::char_after(v.text, text.fit_after(v, v.first, v.inner.w - 2 * context.unit()));
    // The boundary nearest to x: the last one left of it, or the next.
    const std::size_t left = text.fit_after(v, v.first, x - v.x);
    const std::size_t right = text_box::char_after(v.text, left);
    if (right == left)
        return left;
    return x - text.x_of(v, left) <= text.x_of(v, right) - x ? left : right;
}

} // namespace valdrin
