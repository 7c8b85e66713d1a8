// The player's input: what the pointer going down, up and moving means
// (clicks, the pressed look of a button, selecting in a text box), the close
// button, the keyboard focus and the editing keys of a text box.
#include "runtime.h"
#include "text_box.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace valdrin {

static bool clickable(const Widget& w)
{
    return (w.kind == WidgetKind::Image || w.kind == WidgetKind::CommandButton) && w.props.visible
        && w.props.enabled;
}

void Runtime::click_at(std::string_view screen_name, Twips x, Twips y)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        const Widget* w = s->widget_at(x, y);
        if (w && w->kind == WidgetKind::TabStrip)
            return click_tab(*s, *w, x, y);
        if (!w || !clickable(*w))
            return;
        if (w->takes_focus())
            s->set_focus(int(w - s->widgets().data()));
        run_handler(*s, w->name, Event::Click);
    });
}

void Runtime::mouse_move_at(std::string_view screen_name, Twips x, Twips y)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        const Widget* w = s->widget_at(x, y);
        if (!w || !clickable(*w))
            return;
        run_handler(*s, w->name, Event::MouseMove);
    });
}

void Runtime::release_pointer()
{
    if (!m_press)
        return;
    if (Screen* s = find(m_press->window))
        s->set_pressed("");
    m_press.reset();
}

std::size_t Runtime::text_offset_at(const Widget& box, Twips x)
{
    const DrawContext context = m_platform.windows.drawing();
    // The pixel column whose centre the point is.
    return text_box_offset_at(box, context, int(std::floor(x * context.scale / kTwipsPerPixel)));
}

void Runtime::pointer_down(std::string_view window, Twips x, Twips y, KeyMods mods, int clicks)
{
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Down, x, y);
    if (m_ended || busy() || in_modal())
        return;
    Screen* s = find(window);
    if (!s || !s->visible())
        return;
    const Widget* w = s->widget_at(x, y);
    if (!w || !w->props.enabled)
        return;
    // A tab strip changes its page as the button goes down on a tab.
    if (w->kind == WidgetKind::TabStrip)
        return click_at(window, x, y);
    if (w->takes_focus())
        set_focus(window, w->name);
    if (w->kind == WidgetKind::TextBox) {
        const TextPointer how = clicks == 2 ? TextPointer::DoubleClick
            : held(mods, KeyMods::Shift)     ? TextPointer::Drag
                                             : TextPointer::Press;
        point_text_box(window, w->name, text_offset_at(*w, x), how);
    } else if (w->kind != WidgetKind::CommandButton && w->kind != WidgetKind::Image) {
        return;
    }
    m_press = Press { std::string(window), w->name };
    if (w->kind == WidgetKind::CommandButton) {
        s->set_pressed(w->name);
        redraw_changed();
    }
}

void Runtime::pointer_up(std::string_view window, Twips x, Twips y)
{
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Up, x, y);
    if (!m_press)
        return;
    const Press press = *m_press;
    release_pointer();
    redraw_changed();
    if (press.window != window)
        return;
    const Screen* s = find(window);
    const Widget* w = s ? s->widget_at(x, y) : nullptr;
    // A click is a press and a release over the same widget.
    if (w && w->name == press.widget)
        click_at(window, x, y);
}

void Runtime::pointer_move(std::string_view window, Twips x, Twips y)
{
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Move, x, y);
    if (m_ended || busy() || in_modal())
        return;
    Screen* s = find(window);
    if (!s)
        return;
    if (m_press && m_press->window == window) {
        const Widget* over = s->widget_at(x, y);
        const Widget* pressed = s->find(m_press->widget);
        if (pressed && pressed->kind == WidgetKind::CommandButton) {
            s->set_pressed(over == pressed ? pressed->name : std::string());
            redraw_changed();
        }
        // Dragging in a text box selects, past its ends too.
        if (pressed && pressed->kind == WidgetKind::TextBox)
            point_text_box(window, pressed->name, text_offset_at(*pressed, x), TextPointer::Drag);
    }
    mouse_move_at(window, x, y);
}

void Runtime::key_down(std::string_view window, Key key, KeyMods mods, KeyRepeat repeat)
{
    if (m_box) {
        if (repeat == KeyRepeat::No && (key == Key::Return || key == Key::Escape || key == Key::Space))
            close_message_box();
        return;
    }
    // Holding a key repeats editing, not clicks: a held space bar types
    // spaces into a text box but clicks a button only once.
    if (repeat == KeyRepeat::Yes) {
        const Screen* s = find(window);
        const bool in_text_box = s && s->focus() >= 0
            && s->widgets()[std::size_t(s->focus())].kind == WidgetKind::TextBox;
        if (key == Key::Return || key == Key::Escape || (key == Key::Space && !in_text_box))
            return;
    }
    press_key(window, key, mods);
}

void Runtime::text_typed(std::string_view window, std::string_view text)
{
    // The space bar arrives as a key too, which also clicks buttons.
    if (text != " ")
        type_text(window, text);
}

void Runtime::close_requested(std::string_view window)
{
    if (window == kMessageBoxWindow)
        return close_message_box();
    if (in_modal())
        return;
    release_pointer();
    close_window(window);
}

// The centre of a widget of a present screen; nothing while the screen is
// absent. A name the screen does not have is a programming error.
static std::optional<std::pair<Twips, Twips>> centre_of(
    const Screen* s, std::string_view screen, std::string_view widget, std::string_view purpose)
{
    if (!s)
        return std::nullopt;
    const Widget* w = s->find(widget);
    if (!w)
        throw ProgrammingError(std::string(screen) + ": no widget '" + std::string(widget) + "' " + std::string(purpose));
    return std::pair { w->props.left + w->props.width / 2, w->props.top + w->props.height / 2 };
}

void Runtime::click(std::string_view screen, std::string_view widget)
{
    if (const auto centre = centre_of(find(screen), screen, widget, "to click")) {
        pointer_down(screen, centre->first, centre->second);
        pointer_up(screen, centre->first, centre->second);
    }
}

void Runtime::mouse_move(std::string_view screen, std::string_view widget)
{
    if (const auto centre = centre_of(find(screen), screen, widget, "to point at"))
        mouse_move_at(screen, centre->first, centre->second);
}

void Runtime::close_window(std::string_view screen)
{
    const Screen* s = find(screen);
    if (!s || s->window().border == Border::None)
        return;  // a borderless window has no close button
    dispatch([&] { unload(screen); });
}

void Runtime::set_focus(std::string_view screen_name, std::string_view widget)
{
    Screen* s = find(screen_name);
    if (!s || busy() || in_modal())
        return;
    const Widget* w = s->find(widget);
    if (w && w->takes_focus()) {
        s->set_focus(int(w - s->widgets().data()));
        s->set_dirty(true);
        m_platform.windows.redraw(*s);
    }
}

// The text box with the keyboard focus of a visible screen, or null.
static Widget* focused_text_box(Screen* s)
{
    if (!s || !s->visible() || s->focus() < 0)
        return nullptr;
    Widget& box = s->widgets()[std::size_t(s->focus())];
    return box.kind == WidgetKind::TextBox && box.takes_focus() ? &box : nullptr;
}

void Runtime::type_text(std::string_view screen_name, std::string_view text)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        Widget* box = focused_text_box(s);
        if (!box)
            return;
        text_box::clamp(*box);
        text_box::replace_selection(*box, text);
        s->set_dirty(true);
    });
}

void Runtime::edit_text(Screen& screen, Widget& box, Key key, KeyMods mods)
{
    using namespace text_box;
    const bool shift = held(mods, KeyMods::Shift);
    const bool ctrl = held(mods, KeyMods::Ctrl);
    const Selecting how = shift ? Selecting::Extend : Selecting::Collapse;
    const std::string_view text = box.props.text;
    clamp(box);
    const Range selected = selection(box);
    const bool letter = key == Key::A || key == Key::C || key == Key::V || key == Key::X;
    if (letter && !ctrl)
        return;  // letters come as typed text
    const auto copy = [&] {
        if (!selected.empty())
            m_platform.windows.set_clipboard_text(selected_text(box));
    };
    const auto paste = [&] { replace_selection(box, one_line(m_platform.windows.clipboard_text())); };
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

void Runtime::point_text_box(std::string_view screen_name, std::string_view widget, std::size_t offset, TextPointer how)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        Widget* box = s->find(widget);
        if (!box || box->kind != WidgetKind::TextBox || !box->takes_focus() || !s->on_shown_page(*box))
            return;
        s->set_focus(int(box - s->widgets().data()));
        text_box::clamp(*box);
        switch (how) {
        case TextPointer::Press: text_box::move_caret(*box, offset, text_box::Selecting::Collapse); break;
        case TextPointer::Drag: text_box::move_caret(*box, offset, text_box::Selecting::Extend); break;
        case TextPointer::DoubleClick: text_box::select(*box, text_box::word_at(box->props.text, offset)); break;
        }
        s->set_dirty(true);
    });
}

void Runtime::press_key(std::string_view screen_name, Key key, KeyMods mods)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        const auto order = s->tab_order();
        if (key == Key::Tab) {
            if (order.empty())
                return;
            const auto it = std::find(order.begin(), order.end(), s->focus());
            s->set_focus(it == order.end() || std::next(it) == order.end() ? order.front() : *std::next(it));
            s->set_dirty(true);
            return;
        }
        if (s->focus() < 0)
            return;
        Widget& focused = s->widgets()[s->focus()];
        if (!focused.takes_focus())
            return;
        if (focused.kind == WidgetKind::TabStrip)
            return tab_key(*s, focused, key);
        if (focused.kind == WidgetKind::CommandButton) {
            if (key == Key::Return || key == Key::Space)
                run_handler(*s, std::string(focused.name), Event::Click);
            return;
        }
        edit_text(*s, focused, key, mods);
    });
}

} // namespace valdrin
