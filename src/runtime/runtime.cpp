#include "runtime.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace valdrin {

namespace {

// Thrown by end_program and caught by the event that ran the handler.
struct ProgramEnd { };

// Counts one level of nesting (a handler, a message box) for as long as it
// lives, also when a handler throws through it.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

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
    for (auto& screen : m_screens)
        dispose(*screen);
}

void Runtime::dispose(Screen& screen)
{
    // A player destroyed while it holds a sound stops it.
    for (Widget& w : screen.widgets())
        if (w.player.sound)
            m_platform.audio.close(w.player.sound);
    m_platform.windows.destroy_window(screen);
}

void Runtime::redraw_changed()
{
    for (auto& s : m_screens)
        if (s->dirty()) {
            s->set_dirty(false);
            m_platform.windows.redraw(*s);
        }
}

bool Runtime::tracing() const
{
    return m_trace && m_trace->enabled();
}

void Runtime::trace(std::string_view ev, std::vector<Trace::Field> fields)
{
    if (tracing())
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

const ScreenDefinition& Runtime::definition_of(std::string_view name) const
{
    const ScreenDefinition* definition = m_catalog.find(name);
    if (!definition)
        throw ProgrammingError("no screen named '" + std::string(name) + "'");
    return *definition;
}

void Runtime::require_no_box_open() const
{
    // The rest of a handler after its box belongs in the box's `after`.
    if (m_box && busy())
        throw ProgrammingError("a handler went on after opening a message box");
}

Screen& Runtime::touch(std::string_view name)
{
    require_no_box_open();
    if (Screen* s = find(name))
        return *s;
    create(definition_of(name));
    return *find(name);
}

void Runtime::create(const ScreenDefinition& definition)
{
    m_screens.push_back(std::make_unique<Screen>(definition));
    Screen& screen = *m_screens.back();
    trace("create", { { "screen", std::string(definition.name) } });
    m_platform.windows.create_window(screen);
    for (const int timer : screen.timers())
        if (Widget& w = screen.widgets()[std::size_t(timer)]; w.props.enabled && w.props.interval > 0)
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
    dispose(*screen);
}

void Runtime::run_handler(Screen& screen, std::string_view widget, Event event)
{
    const auto& bindings = screen.definition().handlers;
    const auto it = std::find_if(bindings.begin(), bindings.end(),
        [&](const HandlerBinding& h) { return h.event == event && h.widget == widget; });
    if (it == bindings.end())
        return;
    if (tracing())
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

void Runtime::dispatch(const std::function<void()>& body)
{
    if (m_ended || busy() || in_modal())
        return;
    run_event(body);
}

void Runtime::run_event(const std::function<void()>& body)
{
    try {
        DepthGuard guard(m_handler_depth);
        body();
    } catch (const ProgramEnd&) {
        finish_program();
        return;
    } catch (const RunTimeFault& fault) {
        std::cerr << "valdrin: run-time error: " << fault.what() << '\n';
        trace("fault", { { "message", fault.what() } });
        // Whatever box the handler had open gives way to the fault's.
        if (m_box) {
            m_box.reset();
            m_platform.windows.close_message_box();
        }
        open_box(nullptr, "Valdrin", std::string("Run-time error:\n") + fault.what(), MsgBoxStyle::Plain,
            { "", std::string(kRunTimeErrorBox), [](Runtime& rt) { rt.finish_program(); } });
        if (!m_box)
            finish_program();
        return;
    }
    after_event();
}

void Runtime::after_event()
{
    redraw_changed();
    // The game ends once the player has closed the box, not under it.
    if (m_box)
        return;
    if (std::none_of(m_screens.begin(), m_screens.end(), [](const auto& s) { return s->visible(); }))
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
        dispose(*screen);
    }
}

void Runtime::end_program()
{
    throw ProgramEnd {};
}

// --- Operations for handlers ------------------------------------------------

void Runtime::show(std::string_view name)
{
    Screen& s = touch(name);
    s.set_visible();
    s.set_shown(++m_shows);
    trace("show", { { "screen", std::string(name) } });
    m_platform.windows.show_window(s);
}

void Runtime::unload(std::string_view name)
{
    require_no_box_open();
    definition_of(name);
    Screen* s = find(name);
    if (!s)
        return;
    run_handler(*s, kForm, Event::Unload);
    destroy(name);
}

void Runtime::set_pointer_from_file(std::string_view name, const std::string& file)
{
    Screen& s = touch(name);
    if (!m_platform.windows.pointer_file_usable(file)) {
        // The handlers do not check; keeping the current pointer lets the game go on.
        if (m_reported_pointers.insert(file).second)
            std::cerr << "valdrin: cannot use the pointer file '" << file << "'; the pointer stays as it was\n";
        return;
    }
    s.set_mouse_icon_file(file);
    s.set_mouse_pointer(99);
    trace("pointer", { { "screen", std::string(name) }, { "file", file } });
    m_platform.windows.pointer_changed(s);
}

void Runtime::msg_box(std::string_view prompt, MsgBoxStyle style, std::string_view title, std::string_view after)
{
    if (m_box)
        throw ProgrammingError("a message box opened while another is open");
    BoxSequel sequel;
    if (!after.empty()) {
        const std::string screen = m_handler_screens.empty() ? std::string() : m_handler_screens.back();
        const AfterBoxBinding* binding = screen.empty() ? nullptr : find_after_box(definition_of(screen), after);
        if (!binding)
            throw ProgrammingError("no sequel '" + std::string(after) + "' to a message box on screen '" + screen + "'");
        sequel = { screen, std::string(after), binding->after };
    }
    trace("msgbox", { { "style", std::to_string(int(style)), Trace::Form::Literal }, { "title", std::string(title) },
                        { "prompt", std::string(prompt) } });
    // The box stands over the screen whose handler opened it; should that
    // screen be gone or hidden, over the screen shown last.
    const Screen* owner = nullptr;
    for (auto it = m_handler_screens.rbegin(); it != m_handler_screens.rend() && !owner; ++it)
        if (const Screen* s = find(*it); s && s->visible())
            owner = s;
    for (auto it = m_screens.rbegin(); it != m_screens.rend() && !owner; ++it)
        if ((*it)->visible())
            owner = it->get();
    open_box(owner, title, prompt, style, std::move(sequel));
}

void Runtime::open_box(const Screen* owner, std::string_view title, std::string_view prompt, MsgBoxStyle style,
    BoxSequel sequel)
{
    // Let the player see what the handler has changed so far behind the box.
    redraw_changed();
    release_pointer();
    m_box = OpenBox { std::move(sequel.after), std::move(sequel.screen), std::move(sequel.name), m_handler_screens,
        std::string(title), std::string(prompt), style, owner ? std::string(owner->name()) : std::string() };
    m_box->layout = layout_message_box(title, prompt, style, m_platform.windows.drawing());
    const MessageBoxView view { owner, title, prompt, style, m_box->layout.width, m_box->layout.height };
    if (m_platform.windows.open_message_box(view) == BoxAnswer::Open) {
        draw_box();
        return;
    }
    // Read and closed at once: the rest of the handler runs inside it.
    OpenBox box = std::move(*m_box);
    m_box.reset();
    trace("msgbox-closed", {});
    if (box.after)
        box.after(*this);
}

void Runtime::draw_box()
{
    if (m_box)
        m_platform.windows.draw_message_box(draw_message_box(
            m_box->layout, m_box->pressed && m_box->over ? OkButton::Held : OkButton::Raised,
            m_platform.windows.drawing()));
}

void Runtime::point_at_box(BoxPointer what, Twips x, Twips y)
{
    if (!m_box)
        return;
    const float scale = m_platform.windows.drawing().scale;
    const int px = int(std::floor(x * scale / kTwipsPerPixel));
    const int py = int(std::floor(y * scale / kTwipsPerPixel));
    const bool inside = m_box->layout.button.contains(px, py);
    OpenBox& box = *m_box;
    const bool held_before = box.pressed && box.over;
    switch (what) {
    case BoxPointer::Down:
        if (inside)
            box.pressed = box.over = true;
        break;
    case BoxPointer::Move:
        box.over = inside;
        break;
    case BoxPointer::Up:
        if (box.pressed && inside)
            return as_action({ kMessageBoxWindow, "" }, [&] { close_message_box(); });
        box.pressed = false;
        break;
    }
    if ((box.pressed && box.over) != held_before)
        draw_box();
}

void Runtime::close_message_box()
{
    if (!m_box || m_ended)
        return;
    OpenBox box = std::move(*m_box);
    m_box.reset();
    m_platform.windows.close_message_box();
    trace("msgbox-closed", {});
    run_event([&] {
        m_handler_screens = std::move(box.handler_screens);
        struct Forget {
            std::vector<std::string>& screens;
            ~Forget() { screens.clear(); }
        } forget { m_handler_screens };
        if (box.after)
            box.after(*this);
    });
}

void Runtime::quit_requested()
{
    as_action({ "", "" }, [&] {
        // A box the player was reading closes first, as it would by its button.
        close_message_box();
        if (!m_ended)
            run_event([&] { end_program(); });
    });
}

// --- Timers -------------------------------------------------------------------

void Runtime::start_counting(Widget& timer)
{
    timer.next_tick = now() + timer.props.interval;
    timer.tick_order = m_next_tick_order++;
}

void Runtime::set_paused(bool pause)
{
    if (pause == paused() || m_ended)
        return;
    if (pause) {
        release_pointer();
        m_paused_at = now();
        m_platform.audio.set_paused(true);
        trace("pause", {});
        return;
    }
    // The time spent paused never happened, for the timers and the trace.
    const Millis held = now() - *m_paused_at;
    m_paused_at.reset();
    for (auto& s : m_screens)
        for (const int timer : s->timers())
            if (Widget& w = s->widgets()[std::size_t(timer)]; w.next_tick)
                *w.next_tick += held;
    m_start_time += held;
    m_platform.audio.set_paused(false);
    trace("resume", {});
}

std::optional<Millis> Runtime::between_events()
{
    std::optional<Millis> deadline = next_deadline();
    if (m_keeper && !m_ended && !busy())
        if (const auto wait = m_keeper->between_events(*this)) {
            const Millis keep_at = now() + std::max<Millis>(*wait, 0);
            deadline = deadline ? std::min(*deadline, keep_at) : keep_at;
        }
    return deadline;
}

std::optional<Millis> Runtime::next_deadline() const
{
    // Under a message box no tick is delivered: only input can end the wait.
    if (in_modal() || paused())
        return std::nullopt;
    std::optional<Millis> best;
    for (const auto& s : m_screens)
        for (const int timer : s->timers())
            if (const Widget& w = s->widgets()[std::size_t(timer)]; w.next_tick && (!best || *w.next_tick < *best))
                best = w.next_tick;
    return best;
}

void Runtime::deliver_due_timers()
{
    const Millis t = now();
    while (!m_ended && !busy() && !in_modal() && !paused()) {
        Screen* due_screen = nullptr;
        Widget* due = nullptr;
        for (auto& s : m_screens)
            for (const int timer : s->timers())
                if (Widget& w = s->widgets()[std::size_t(timer)]; w.next_tick && *w.next_tick <= t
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
        // The tick is held by one reference, small enough for the event to
        // carry it without an allocation.
        const struct {
            Screen& screen;
            std::string widget;
        } tick { *due_screen, due->name };
        dispatch([this, &tick] { run_handler(tick.screen, tick.widget, Event::Timer); });
    }
}

void Runtime::perform(const std::function<void()>& body)
{
    dispatch(body);
}

} // namespace valdrin
