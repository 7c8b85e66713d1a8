// The player's input: clicks and pointer movement on widgets, the close
// button, the keyboard focus and the editing keys of a text box.
#include "runtime.h"

#include <algorithm>
#include <optional>

namespace valdrin {

namespace {

std::size_t utf8_prev(const std::string& s, std::size_t pos)
{
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

std::size_t utf8_next(const std::string& s, std::size_t pos)
{
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
        ++pos;
    return pos;
}

} // namespace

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
    if (const auto centre = centre_of(find(screen), screen, widget, "to click"))
        click_at(screen, centre->first, centre->second);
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

void Runtime::type_text(std::string_view screen_name, std::string_view text)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible() || s->focus() < 0)
            return;
        Widget& box = s->widgets()[s->focus()];
        if (box.kind != WidgetKind::TextBox || !box.takes_focus())
            return;
        box.caret = std::min(box.caret, box.props.text.size());
        box.props.text.insert(box.caret, text);
        box.caret += text.size();
        s->set_dirty(true);
    });
}

void Runtime::edit_text(Screen& screen, Widget& box, Key key)
{
    std::string& text = box.props.text;
    std::size_t& caret = box.caret;
    caret = std::min(caret, text.size());
    switch (key) {
    case Key::BackSpace:
        if (caret > 0) {
            const std::size_t from = utf8_prev(text, caret);
            text.erase(from, caret - from);
            caret = from;
        }
        break;
    case Key::Delete:
        text.erase(caret, utf8_next(text, caret) - caret);
        break;
    case Key::Left: caret = utf8_prev(text, caret); break;
    case Key::Right: caret = utf8_next(text, caret); break;
    case Key::Home: caret = 0; break;
    case Key::End: caret = text.size(); break;
    case Key::Space:
        text.insert(caret, " ");
        caret += 1;
        break;
    default: return;
    }
    screen.set_dirty(true);
}

void Runtime::press_key(std::string_view screen_name, Key key)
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
        edit_text(*s, focused, key);
    });
}

} // namespace valdrin
