#include "runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace valdrin {

std::string twips_text(Twips v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

namespace {

// Thrown by end_program and caught by the event that ran the handler.
struct ProgramEnd { };

constexpr int kMaxInterval = 65535;

std::string bool_text(bool b) { return b ? "true" : "false"; }

bool is_visual(WidgetKind kind)
{
    return kind != WidgetKind::Timer && kind != WidgetKind::MediaPlayer;
}

// Keeps the handler depth right when a handler throws.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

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

std::string_view to_string(ScreenState state)
{
    switch (state) {
    case ScreenState::Absent: return "absent";
    case ScreenState::Hidden: return "hidden";
    case ScreenState::Visible: return "visible";
    }
    return "?";
}

// --- NumericCaption ---------------------------------------------------------

double parse_numeric_caption(std::string_view text)
{
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw RunTimeFault("Type mismatch: the caption \"" + std::string(text) + "\" is not a number");
    return value;
}

std::string format_numeric_caption(double value)
{
    if (!std::isfinite(value))
        throw RunTimeFault("Overflow: a number in a caption is not finite");
    if (value == std::trunc(value)) {
        if (value == 0)
            return "0";  // also for -0
        // Every digit, never an exponent, however large the number grows.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

// --- Runtime ----------------------------------------------------------------

Runtime::Runtime(const ScreenCatalog& catalog, Platform platform, Trace* trace)
    : m_catalog(catalog)
    , m_platform(platform)
    , m_trace(trace)
    , m_start_time(platform.clock.now())
{
}

Runtime::~Runtime()
{
    // Whatever is still open goes quietly: no Unload handlers at shutdown.
    for (auto& screen : m_screens) {
        for (Widget& w : screen->widgets())
            if (w.player.sound)
                m_platform.audio.close(w.player.sound);
        m_platform.windows.destroy_window(*screen);
    }
}

void Runtime::trace(std::string_view ev, std::vector<Trace::Field> fields)
{
    if (m_trace && m_trace->enabled())
        m_trace->write(now() - m_start_time, ev, fields);
}

void Runtime::start(std::string_view first_screen)
{
    dispatch([&] { show(first_screen); });
}

std::vector<const Screen*> Runtime::screens() const
{
    std::vector<const Screen*> out;
    for (const auto& s : m_screens)
        out.push_back(s.get());
    return out;
}

const Screen* Runtime::find(std::string_view screen) const
{
    for (const auto& s : m_screens)
        if (s->name() == screen)
            return s.get();
    return nullptr;
}

Screen* Runtime::find(std::string_view screen)
{
    return const_cast<Screen*>(std::as_const(*this).find(screen));
}

ScreenState Runtime::state(std::string_view screen) const
{
    const Screen* s = find(screen);
    if (!s)
        return ScreenState::Absent;
    return s->visible() ? ScreenState::Visible : ScreenState::Hidden;
}

void Runtime::report_missing_screen(std::string_view screen)
{
    if (m_reported_missing.insert(std::string(screen)).second)
        std::cerr << "valdrin: the screen '" << screen << "' is not built yet; nothing happens\n";
}

Screen* Runtime::touch(std::string_view name)
{
    if (!is_screen_name(name))
        throw ProgrammingError("no screen named '" + std::string(name) + "'");
    if (Screen* s = find(name))
        return s;
    const ScreenDefinition* def = m_catalog.find(name);
    if (!def) {
        report_missing_screen(name);
        return nullptr;
    }
    create(*def);
    return find(name);
}

void Runtime::create(const ScreenDefinition& definition)
{
    m_screens.push_back(std::make_unique<Screen>(definition));
    Screen& screen = *m_screens.back();
    trace("create", { { "screen", std::string(definition.name) } });
    m_platform.windows.create_window(screen);
    for (Widget& w : screen.widgets())
        if (w.kind == WidgetKind::Timer && w.props.enabled && w.props.interval > 0)
            start_counting(w);
    run_handler(screen, kForm, Event::Load);
}

void Runtime::destroy(std::string_view name)
{
    const auto it = std::find_if(m_screens.begin(), m_screens.end(), [&](const auto& s) { return s->name() == name; });
    if (it == m_screens.end())
        return;
    std::unique_ptr<Screen> screen = std::move(*it);
    m_screens.erase(it);
    trace("unload", { { "screen", std::string(name) } });
    // A player destroyed while it holds a sound stops it.
    for (Widget& w : screen->widgets())
        if (w.player.sound)
            m_platform.audio.close(w.player.sound);
    m_platform.windows.destroy_window(*screen);
}

void Runtime::run_handler(Screen& screen, std::string_view widget, Event event)
{
    const auto& bindings = screen.definition().handlers;
    const auto it = std::find_if(bindings.begin(), bindings.end(),
        [&](const HandlerBinding& h) { return h.widget == widget && h.event == event; });
    if (it == bindings.end())
        return;
    trace("event", { { "screen", std::string(screen.name()) }, { "widget", std::string(widget) },
                       { "event", std::string(to_string(event)) } });
    DepthGuard guard(m_handler_depth);
    m_handler_screens.emplace_back(screen.name());
    struct PopScreen {
        std::vector<std::string>& screens;
        ~PopScreen() { screens.pop_back(); }
    } pop { m_handler_screens };
    // The handler may unload this very screen: nothing below may use `screen`.
    it->handler(*this);
}

template <typename Body> void Runtime::dispatch(Body&& body)
{
    if (m_ended || busy() || in_modal())
        return;
    try {
        DepthGuard guard(m_handler_depth);
        body();
    } catch (const ProgramEnd&) {
        finish_program();
        return;
    } catch (const RunTimeFault& fault) {
        std::cerr << "valdrin: run-time error: " << fault.what() << '\n';
        trace("fault", { { "message", fault.what() } });
        ++m_modal_depth;
        m_platform.windows.message_box(nullptr, "Valdrin", std::string("Run-time error:\n") + fault.what(),
            MsgBoxStyle::Plain);
        --m_modal_depth;
        finish_program();
        return;
    }
    after_event();
}

void Runtime::after_event()
{
    bool any_visible = false;
    for (auto& s : m_screens) {
        if (s->dirty()) {
            s->set_dirty(false);
            m_platform.windows.redraw(*s);
        }
        any_visible = any_visible || s->visible();
    }
    if (!any_visible)
        finish_program();
}

void Runtime::finish_program()
{
    if (m_ended)
        return;
    m_ended = true;
    trace("end", {});
    while (!m_screens.empty()) {
        std::unique_ptr<Screen> screen = std::move(m_screens.back());
        m_screens.pop_back();
        for (Widget& w : screen->widgets())
            if (w.player.sound)
                m_platform.audio.close(w.player.sound);
        m_platform.windows.destroy_window(*screen);
    }
}

void Runtime::end_program()
{
    throw ProgramEnd {};
}

// --- Operations for handlers ------------------------------------------------

void Runtime::show(std::string_view name)
{
    Screen* s = touch(name);
    if (!s)
        return;
    s->set_visible();
    trace("show", { { "screen", std::string(name) } });
    m_platform.windows.show_window(*s);
}

void Runtime::unload(std::string_view name)
{
    if (!is_screen_name(name))
        throw ProgrammingError("no screen named '" + std::string(name) + "'");
    Screen* s = find(name);
    if (!s)
        return;
    run_handler(*s, kForm, Event::Unload);
    destroy(name);
}

void Runtime::set_pointer_from_file(std::string_view name, const std::string& file)
{
    Screen* s = touch(name);
    if (!s)
        return;
    if (!m_platform.windows.pointer_file_usable(file)) {
        // The handlers do not check; keeping the current pointer lets the game go on.
        if (m_reported_missing.insert("pointer:" + file).second)
            std::cerr << "valdrin: cannot use the pointer file '" << file << "'; the pointer stays as it was\n";
        return;
    }
    s->set_mouse_icon_file(file);
    s->set_mouse_pointer(99);
    trace("pointer", { { "screen", std::string(name) }, { "file", file } });
    m_platform.windows.pointer_changed(*s);
}

void Runtime::msg_box(std::string_view prompt, MsgBoxStyle style, std::string_view title)
{
    trace("msgbox", { { "style", std::to_string(int(style)), true }, { "title", std::string(title) },
                        { "prompt", std::string(prompt) } });
    // Let the player see what the handler has changed so far behind the box.
    for (auto& s : m_screens)
        if (s->dirty()) {
            s->set_dirty(false);
            m_platform.windows.redraw(*s);
        }
    ++m_modal_depth;
    // The box stands over the screen whose handler opened it; should that
    // screen be gone or hidden, over the screen shown last.
    const Screen* owner = nullptr;
    for (auto it = m_handler_screens.rbegin(); it != m_handler_screens.rend() && !owner; ++it)
        if (const Screen* s = find(*it); s && s->visible())
            owner = s;
    for (auto it = m_screens.rbegin(); it != m_screens.rend() && !owner; ++it)
        if ((*it)->visible())
            owner = it->get();
    try {
        m_platform.windows.message_box(owner, title, prompt, style);
    } catch (...) {
        --m_modal_depth;
        throw;
    }
    --m_modal_depth;
    trace("msgbox-closed", {});
}

// --- Timers -------------------------------------------------------------------

void Runtime::start_counting(Widget& timer)
{
    timer.next_tick = now() + timer.props.interval;
    timer.tick_order = m_next_tick_order++;
}

std::optional<Millis> Runtime::next_deadline() const
{
    std::optional<Millis> best;
    for (const auto& s : m_screens)
        for (const Widget& w : s->widgets())
            if (w.next_tick && (!best || *w.next_tick < *best))
                best = w.next_tick;
    return best;
}

void Runtime::deliver_due_timers()
{
    const Millis t = now();
    while (!m_ended && !busy() && !in_modal()) {
        Screen* due_screen = nullptr;
        Widget* due = nullptr;
        for (auto& s : m_screens)
            for (Widget& w : s->widgets())
                if (w.next_tick && *w.next_tick <= t
                    && (!due || std::tie(*w.next_tick, w.tick_order) < std::tie(*due->next_tick, due->tick_order))) {
                    due = &w;
                    due_screen = s.get();
                }
        if (!due)
            return;
        // Ticks that fell due more than once while the program was busy merge
        // into this one; the next comes a full interval after it. A message
        // box opened by an earlier tick of this round may have held the clock
        // far beyond `t`: measure from the time it is now.
        const Millis ticked_at = now();
        Millis next = *due->next_tick + due->props.interval;
        if (next <= ticked_at)
            next = ticked_at + due->props.interval;
        due->next_tick = next;
        due->tick_order = m_next_tick_order++;
        const std::string widget = due->name;
        dispatch([&] { run_handler(*due_screen, widget, Event::Timer); });
    }
}

// --- Input --------------------------------------------------------------------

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

static std::pair<Twips, Twips> centre_of(const Widget& w)
{
    return { w.props.left + w.props.width / 2, w.props.top + w.props.height / 2 };
}

void Runtime::click(std::string_view screen, std::string_view widget)
{
    const Screen* s = find(screen);
    const Widget* w = s ? s->find(widget) : nullptr;
    if (s && !w)
        throw ProgrammingError(std::string(screen) + ": no widget '" + std::string(widget) + "' to click");
    if (!w)
        return;
    const auto [x, y] = centre_of(*w);
    click_at(screen, x, y);
}

void Runtime::mouse_move(std::string_view screen, std::string_view widget)
{
    const Screen* s = find(screen);
    const Widget* w = s ? s->find(widget) : nullptr;
    if (s && !w)
        throw ProgrammingError(std::string(screen) + ": no widget '" + std::string(widget) + "' to point at");
    if (!w)
        return;
    const auto [x, y] = centre_of(*w);
    mouse_move_at(screen, x, y);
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
        if (focused.kind == WidgetKind::CommandButton) {
            if (key == Key::Return || key == Key::Space)
                run_handler(*s, std::string(focused.name), Event::Click);
            return;
        }
        edit_text(*s, focused, key);
    });
}

// --- Widget properties --------------------------------------------------------

void Runtime::written(const Screen& screen, const Widget& widget, std::string_view prop, std::string value, bool raw)
{
    const_cast<Screen&>(screen).set_dirty(true);
    trace("set", { { "screen", std::string(screen.name()) }, { "widget", widget.name },
                     { "prop", std::string(prop) }, { "value", std::move(value), raw } });
}

Widget* WidgetRef::resolve_any(std::string_view property)
{
    Screen* s = m_runtime.touch(m_screen);
    if (!s)
        return nullptr;
    Widget* w = s->find(m_widget);
    if (!w)
        throw ProgrammingError(std::string(m_screen) + ": no widget '" + std::string(m_widget) + "' (for "
            + std::string(property) + ")");
    return w;
}

void WidgetRef::require(const Widget& w, bool has_property, std::string_view property) const
{
    if (!has_property)
        throw ProgrammingError(std::string(m_screen) + "." + std::string(m_widget) + " is a "
            + std::string(to_string(w.kind)) + ", which has no " + std::string(property));
}

Widget* WidgetRef::resolve(WidgetKind expected, std::string_view property)
{
    Widget* w = resolve_any(property);
    if (w)
        require(*w, w->kind == expected, property);
    return w;
}

Screen& WidgetRef::screen() const
{
    return *m_runtime.find(m_screen);
}

std::string WidgetRef::caption()
{
    const Widget* w = resolve_any("Caption");
    return w ? w->props.caption : std::string();
}

void WidgetRef::set_caption(std::string_view caption)
{
    Widget* w = resolve_any("Caption");
    if (!w)
        return;
    require(*w, w->kind == WidgetKind::Label || w->kind == WidgetKind::CommandButton, "Caption");
    w->props.caption = caption;
    m_runtime.written(screen(), *w, "Caption", std::string(caption));
}

bool WidgetRef::visible()
{
    const Widget* w = resolve_any("Visible");
    return w && w->props.visible;
}

void WidgetRef::set_visible(bool visible)
{
    Widget* w = resolve_any("Visible");
    if (!w)
        return;
    require(*w, is_visual(w->kind), "Visible");
    w->props.visible = visible;
    m_runtime.written(screen(), *w, "Visible", bool_text(visible), true);
}

bool WidgetRef::enabled()
{
    const Widget* w = resolve_any("Enabled");
    return w && w->props.enabled;
}

void WidgetRef::set_enabled(bool enabled)
{
    Widget* w = resolve_any("Enabled");
    if (!w)
        return;
    if (w->kind == WidgetKind::Timer) {
        // Enabling a running timer leaves its next tick where it was.
        if (enabled && !w->props.enabled) {
            w->props.enabled = true;
            if (w->props.interval > 0)
                m_runtime.start_counting(*w);
        } else if (!enabled) {
            w->props.enabled = false;
            w->next_tick.reset();
        }
    } else {
        w->props.enabled = enabled;
    }
    m_runtime.written(screen(), *w, "Enabled", bool_text(enabled), true);
}

int WidgetRef::interval()
{
    const Widget* w = resolve(WidgetKind::Timer, "Interval");
    return w ? w->props.interval : 0;
}

void WidgetRef::set_interval(long long interval)
{
    Widget* w = resolve(WidgetKind::Timer, "Interval");
    if (!w)
        return;
    // The shop can raise a world's time limit past the largest interval a
    // timer holds; the player keeps the longest limit instead of a crash.
    w->props.interval = static_cast<int>(std::clamp<long long>(interval, 0, kMaxInterval));
    if (w->props.enabled && w->props.interval > 0)
        m_runtime.start_counting(*w);
    else
        w->next_tick.reset();
    m_runtime.written(screen(), *w, "Interval", std::to_string(w->props.interval), true);
}

Twips WidgetRef::left()
{
    const Widget* w = resolve_any("Left");
    return w ? w->props.left : 0;
}

Twips WidgetRef::top()
{
    const Widget* w = resolve_any("Top");
    return w ? w->props.top : 0;
}

void WidgetRef::move(Twips left)
{
    Widget* w = resolve_any("Move");
    if (!w)
        return;
    w->props.left = left;
    m_runtime.written(screen(), *w, "Left", twips_text(left), true);
}

void WidgetRef::move(Twips left, Twips top)
{
    Widget* w = resolve_any("Move");
    if (!w)
        return;
    w->props.left = left;
    w->props.top = top;
    m_runtime.written(screen(), *w, "Left", twips_text(left), true);
    m_runtime.written(screen(), *w, "Top", twips_text(top), true);
}

void WidgetRef::set_border_style(int style)
{
    Widget* w = resolve(WidgetKind::Image, "BorderStyle");
    if (!w)
        return;
    w->props.border_style = style;
    m_runtime.written(screen(), *w, "BorderStyle", std::to_string(style), true);
}

std::string WidgetRef::text()
{
    const Widget* w = resolve(WidgetKind::TextBox, "Text");
    return w ? w->props.text : std::string();
}

double WidgetRef::number()
{
    const Widget* w = resolve(WidgetKind::Label, "Caption");
    return w ? parse_numeric_caption(w->props.caption) : 0.0;
}

void WidgetRef::set_number(double value)
{
    set_caption(format_numeric_caption(value));
}

// --- MediaPlayer --------------------------------------------------------------

void WidgetRef::set_notify(bool notify)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "Notify")) {
        w->player.notify = notify;
        m_runtime.written(screen(), *w, "Notify", bool_text(notify), true);
    }
}

void WidgetRef::set_wait(bool wait)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "Wait")) {
        w->player.wait = wait;
        m_runtime.written(screen(), *w, "Wait", bool_text(wait), true);
    }
}

void WidgetRef::set_shareable(bool shareable)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "Shareable")) {
        w->player.shareable = shareable;
        m_runtime.written(screen(), *w, "Shareable", bool_text(shareable), true);
    }
}

void WidgetRef::set_device_type(std::string_view type)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "DeviceType")) {
        w->player.device_type = type;
        m_runtime.written(screen(), *w, "DeviceType", std::string(type));
    }
}

void WidgetRef::set_file_name(std::string_view file)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "FileName")) {
        w->player.file_name = file;
        m_runtime.written(screen(), *w, "FileName", std::string(file));
    }
}

void WidgetRef::set_command(std::string_view command)
{
    if (Widget* w = resolve(WidgetKind::MediaPlayer, "Command"))
        m_runtime.media_command(screen(), *w, command);
}


void Runtime::media_command(Screen& screen, Widget& player, std::string_view command)
{
    MediaPlayerState& p = player.player;
    std::vector<Trace::Field> fields { { "screen", std::string(screen.name()) }, { "player", player.name },
        { "command", std::string(command) } };
    if (command == "Open") {
        fields.push_back({ "file", p.file_name });
        trace("sound", std::move(fields));
        if (p.sound)
            m_platform.audio.close(p.sound);
        p.open_file = p.file_name;
        p.sound = m_platform.audio.open(p.file_name, p.device_type);
    } else if (command == "Play") {
        trace("sound", std::move(fields));
        if (p.sound)
            m_platform.audio.play(p.sound);
    } else if (command == "Close") {
        trace("sound", std::move(fields));
        if (p.sound)
            m_platform.audio.close(p.sound);
        p.sound = 0;
        p.open_file.reset();
    } else {
        throw ProgrammingError(std::string(screen.name()) + "." + player.name + ": unknown command '"
            + std::string(command) + "'");
    }
    // Notify and Wait apply to one command only.
    p.notify = false;
    p.wait = false;
}

} // namespace valdrin

namespace valdrin {

void Runtime::perform(const std::function<void()>& body)
{
    dispatch(body);
}

} // namespace valdrin
