// TextBox: one line of text the player types, edits, selects and pastes
// (the editing rules are in text_box.h). It scrolls to keep its caret in
// view; a press puts the caret under the pointer, a drag or a Shift press
// selects, a double-click selects a word.
#include "runtime/text_box.h"
#include "runtime/screen.h"
#include "runtime/widget_painter.h"
#include "runtime/widgets/properties.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace valdrin {

namespace {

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

void paint(WidgetPainter& e, Widget& w, const WidgetLook& look)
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
    const text_box::Range selected = look.focused ? text_box::selection(w) : text_box::Range { caret, caret };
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
    if (look.focused && caret >= v.first && caret <= v.last) {
        const bool on_selection = begin != end && caret == begin;
        e.fill(PixelRect { box.x_of(v, caret), v.y, u, height }, on_selection ? kSelectionText : kWindowText);
    }
    e.push(draw::ClipClear {});
}

Hold press(WidgetInput& input, Screen& screen, Widget& box, const PointerAt& at)
{
    screen.set_focus(int(&box - screen.widgets().data()));
    const std::size_t offset = input.text_offset(box, at.x);
    const text_box::Pointing how = at.clicks == 2 ? text_box::Pointing::DoubleClick
        : held(at.mods, KeyMods::Shift)            ? text_box::Pointing::Drag
                                                   : text_box::Pointing::Press;
    text_box::point(box, offset, how);
    screen.set_dirty(true);
    return Hold::Yes;
}

// Dragging selects, past the box's ends too.
void drag(WidgetInput& input, Screen& screen, Widget& box, const PointerAt& at, bool)
{
    text_box::point(box, input.text_offset(box, at.x), text_box::Pointing::Drag);
    screen.set_dirty(true);
}

void key(WidgetInput& input, Screen& screen, Widget& box, Key key, KeyMods mods)
{
    using namespace text_box;
    const bool shift = held(mods, KeyMods::Shift);
    const bool ctrl = held(mods, KeyMods::Ctrl);
    const Selecting how = shift ? Selecting::Extend : Selecting::Collapse;
    clamp(box);
    const std::string_view text = box.props.text;
    const Range selected = selection(box);
    const bool letter = key == Key::A || key == Key::C || key == Key::V || key == Key::X;
    if (letter && !ctrl)
        return;  // letters come as typed text
    const auto copy = [&] {
        if (!selected.empty())
            input.set_clipboard_text(selected_text(box));
    };
    const auto paste = [&] { replace_selection(box, one_line(input.clipboard_text())); };
    switch (key) {
    case Key::Left:
    case Key::Right: {
        const bool back = key == Key::Left;
        std::size_t to = back ? char_before(text, box.caret) : char_after(text, box.caret);
        if (ctrl)
            to = back ? word_before(text, box.caret) : word_after(text, box.caret);
        else if (!shift && !selected.empty())
            to = back ? selected.begin : selected.end;  // an arrow ends a selection on its side
        move_caret(box, to, how);
        break;
    }
    case Key::Home: move_caret(box, 0, how); break;
    case Key::End: move_caret(box, text.size(), how); break;
    case Key::BackSpace: erase(box, Side::Before); break;
    case Key::Delete:
        if (shift && !ctrl)
            copy();  // Shift+Delete cuts
        erase(box, Side::After);
        break;
    case Key::Insert:
        if (ctrl)
            copy();
        else if (shift)
            paste();
        break;
    case Key::Space: replace_selection(box, " "); break;
    case Key::A: select(box, Range { 0, text.size() }); break;
    case Key::C: copy(); break;
    case Key::X:
        if (!selected.empty()) {
            copy();
            erase(box, Side::After);
        }
        break;
    case Key::V: paste(); break;
    case Key::Return:
    case Key::Escape:
    case Key::Tab: return;
    }
    screen.set_dirty(true);
}

void type(Screen& screen, Widget& box, std::string_view typed)
{
    text_box::clamp(box);
    text_box::replace_selection(box, typed);
    screen.set_dirty(true);
}

const PropertyRule kProperties[] = {
    { "Text", PropertyRule::Access::Read, Trace::Form::String,
        [](const Screen&, const Widget& w) { return w.props.text; } },
    // What is selected.
    { "SelText", PropertyRule::Access::Read, Trace::Form::String,
        [](const Screen&, const Widget& w) { return std::string(text_box::selected_text(w)); } },
    widgets::kVisible,
    widgets::kEnabled,
    widgets::kLeft,
    widgets::kTop,
};

} // namespace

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

extern const WidgetClass kTextBoxClass {
    .name = "TextBox",
    .properties = kProperties,
    .events = {},
    .layer = Layer::Controls,
    .takes_pointer = true,
    .takes_focus = true,
    .draw = paint,
    .press = press,
    .drag = drag,
    .key = key,
    .type = type,
};

} // namespace valdrin
