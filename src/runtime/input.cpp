// The player's input: what the pointer going down, up and moving means
// (a click is a press and a release over the same enabled widget), keys and
// typed text for the widget with the focus, Tab between widgets, and the
// close button. What a press, a drag or a key does to a widget is its
// class's (widget_class.h); this file decides which widget gets it.
#include "runtime.h"
#include "text_box.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace valdrin {

// What the widgets' own input may do, and no more.
class Runtime::PlayerInput final : public WidgetInput {
public:
    explicit PlayerInput(Runtime& runtime) : m_runtime(runtime) { }
    void click(Screen& screen, const Widget& widget) override
    {
        // The handler may unload the screen and its widgets with it.
        const std::string name = widget.name;
        m_runtime.run_handler(screen, name, Event::Click);
    }
    void change_tab(Screen& screen, const Widget& strip, int page) override
    {
        m_runtime.change_tab(screen, strip, page);
    }
    std::size_t text_offset(const Widget& box, Twips x) override { return m_runtime.text_offset_at(box, x); }
    std::string clipboard_text() override { return m_runtime.m_platform.windows.clipboard_text(); }
    void set_clipboard_text(std::string_view text) override { m_runtime.m_platform.windows.set_clipboard_text(text); }

private:
    Runtime& m_runtime;
};

// A visible, enabled widget that raises this event.
static bool raises(const Widget& w, Event event)
{
    return widget_class(w.kind).raises(event) && w.props.visible && w.props.enabled;
}

void Runtime::release_click(std::string_view screen_name, Twips x, Twips y, std::string_view held)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        const Widget* w = s->widget_at(x, y);
        // A click is a press and a release over the same widget.
        if (!w || w->name != held || !raises(*w, Event::Click))
            return;
        if (w->takes_focus())
            s->set_focus(int(w - s->widgets().data()));
        PlayerInput(*this).click(*s, *w);
    });
}

void Runtime::click_at(std::string_view screen, Twips x, Twips y)
{
    pointer_down(screen, x, y);
    pointer_up(screen, x, y);
}

void Runtime::mouse_move_at(std::string_view screen_name, Twips x, Twips y)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        const Widget* w = s->widget_at(x, y);
        if (!w || !raises(*w, Event::MouseMove))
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
    if (paused())
        return;
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Down, x, y);
    if (m_ended || busy() || in_modal())
        return;
    Screen* s = find(window);
    if (!s || !s->visible())
        return;
    const Widget* found = s->widget_at(x, y);
    if (!found || !found->props.enabled)
        return;
    const WidgetClass& kind = widget_class(found->kind);
    if (!kind.press)
        return;
    const std::string name = found->name;
    dispatch([&] {
        Widget& w = *s->find(name);
        PlayerInput input(*this);
        if (kind.press(input, *s, w, PointerAt { x, y, mods, clicks }) == Hold::Yes)
            m_press = Press { std::string(window), name };
    });
}

void Runtime::pointer_up(std::string_view window, Twips x, Twips y)
{
    if (paused())
        return;
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Up, x, y);
    if (!m_press)
        return;
    const Press press = *m_press;
    release_pointer();
    redraw_changed();
    if (press.window == window)
        as_action({ window, press.widget }, [&] { release_click(window, x, y, press.widget); });
}

void Runtime::as_action(const PlayerAction& action, const std::function<void()>& body)
{
    if (!m_keeper || m_actions > 0 || m_ended)
        return body();
    ++m_actions;
    struct Done {
        int& actions;
        ~Done() { --actions; }
    } done { m_actions };
    m_keeper->before_action(*this, action);
    body();
    m_keeper->after_action(*this, action);
}

void Runtime::pointer_move(std::string_view window, Twips x, Twips y)
{
    if (paused())
        return;
    if (window == kMessageBoxWindow)
        return point_at_box(BoxPointer::Move, x, y);
    if (m_ended || busy() || in_modal())
        return;
    Screen* s = find(window);
    if (!s)
        return;
    if (m_press && m_press->window == window)
        if (Widget* held = s->find(m_press->widget); held && widget_class(held->kind).drag) {
            const bool over = s->widget_at(x, y) == held;
            dispatch([&] {
                PlayerInput input(*this);
                widget_class(held->kind).drag(input, *s, *held, PointerAt { x, y }, over);
            });
        }
    mouse_move_at(window, x, y);
}

bool Runtime::typing_in(std::string_view window) const
{
    const Screen* s = find(window);
    return s && s->focus() >= 0 && widget_class(s->widgets()[std::size_t(s->focus())].kind).type != nullptr;
}

Runtime::LetterKey Runtime::letter_key(std::string_view window, char letter) const
{
    const bool pause = letter == 'p' || letter == 'P';
    const bool mute = letter == 'm' || letter == 'M';
    if ((!pause && !mute) || (!m_box && typing_in(window)))
        return LetterKey::Text;
    return pause ? LetterKey::Pause : LetterKey::Mute;
}

void Runtime::key_down(std::string_view window, Key key, KeyMods mods, KeyRepeat repeat)
{
    if (paused())
        return;
    if (m_box) {
        if (repeat == KeyRepeat::No && (key == Key::Return || key == Key::Escape || key == Key::Space))
            as_action({ kMessageBoxWindow, "" }, [&] { close_message_box(); });
        return;
    }
    // Holding a key repeats editing, not clicks: a held space bar types
    // spaces into a text box but clicks a button only once.
    if (repeat == KeyRepeat::Yes && (key == Key::Return || key == Key::Escape || (key == Key::Space && !typing_in(window))))
        return;
    const Screen* s = find(window);
    const std::string focused = s && s->focus() >= 0 ? s->widgets()[std::size_t(s->focus())].name : std::string();
    as_action({ window, focused }, [&] { press_key(window, key, mods); });
}

void Runtime::text_typed(std::string_view window, std::string_view text)
{
    // The space bar arrives as a key too, which also clicks buttons.
    if (text != " " && !paused())
        type_text(window, text);
}

void Runtime::close_requested(std::string_view window)
{
    if (window == kMessageBoxWindow)
        return as_action({ window, "" }, [&] { close_message_box(); });
    if (in_modal())
        return;
    release_pointer();
    as_action({ window, "" }, [&] { close_window(window); });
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

// The widget with the keyboard focus of a visible screen, if it can take it.
static Widget* focused_widget(Screen* s)
{
    if (!s || !s->visible() || s->focus() < 0)
        return nullptr;
    Widget& w = s->widgets()[std::size_t(s->focus())];
    return w.takes_focus() ? &w : nullptr;
}

void Runtime::type_text(std::string_view screen_name, std::string_view text)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        Widget* w = focused_widget(s);
        if (w && widget_class(w->kind).type)
            widget_class(w->kind).type(*s, *w, text);
    });
}

void Runtime::point_text_box(std::string_view screen_name, std::string_view widget, std::size_t offset, TextPointer how)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        Widget* box = s->find(widget);
        if (!box || !widget_class(box->kind).type || !box->takes_focus() || !s->on_shown_page(*box))
            return;
        s->set_focus(int(box - s->widgets().data()));
        text_box::point(*box, offset, how);
        s->set_dirty(true);
    });
}

void Runtime::press_key(std::string_view screen_name, Key key, KeyMods mods)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        if (!s || !s->visible())
            return;
        if (key == Key::Tab) {
            const auto order = s->tab_order();
            if (order.empty())
                return;
            const auto it = std::find(order.begin(), order.end(), s->focus());
            s->set_focus(it == order.end() || std::next(it) == order.end() ? order.front() : *std::next(it));
            s->set_dirty(true);
            return;
        }
        Widget* w = focused_widget(s);
        if (!w || !widget_class(w->kind).key)
            return;
        PlayerInput input(*this);
        widget_class(w->kind).key(input, *s, *w, key, mods);
    });
}

} // namespace valdrin
