#include "event_loop.h"

#include "painter.h"

#include <algorithm>
#include <climits>

namespace valdrin::sdl {

int wait_timeout(std::optional<Millis> deadline, std::int64_t now_micros)
{
    if (!deadline)
        return -1;
    const std::int64_t left = *deadline * 1000 - now_micros;
    if (left <= 0)
        return 0;
    return int(std::min<std::int64_t>((left + 999) / 1000, INT_MAX));
}

SdlEventLoop::SdlEventLoop(Runtime& runtime, SdlWindows& windows, const SteadyClock& clock)
    : m_runtime(runtime)
    , m_windows(windows)
    , m_clock(clock)
{
}

void SdlEventLoop::run()
{
    while (!m_runtime.ended()) {
        if (m_windows.quit_requested()) {
            m_runtime.perform([&] { m_runtime.end_program(); });
            break;
        }
        const int timeout = wait_timeout(m_runtime.next_deadline(), m_clock.micros());
        if (timeout == 0) {
            m_runtime.deliver_due_timers();
            // Input waiting meanwhile still gets its turn between ticks. When
            // the next tick is not due yet, the wait below gives it that turn
            // without a second look at the display on every tick.
            if (wait_timeout(m_runtime.next_deadline(), m_clock.micros()) == 0) {
                SDL_Event ev;
                if (SDL_PollEvent(&ev))
                    handle(ev);
            }
            continue;
        }
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, timeout))
            handle(ev);
    }
}

SdlEventLoop::Point SdlEventLoop::to_twips(int x, int y) const
{
    // The centre of the pixel, in the game's own coordinates.
    const float per_pixel = kTwipsPerPixel / m_windows.scale();
    return Point { (float(x) + 0.5f) * per_pixel, (float(y) + 0.5f) * per_pixel };
}

const Screen* SdlEventLoop::keyboard_screen(Uint32 window_id) const
{
    if (const Screen* s = m_windows.screen_of(window_id))
        return s;
    return m_windows.active_screen();
}

void SdlEventLoop::release()
{
    if (m_press_widget.empty())
        return;
    if (const Screen* s = m_windows.screen_of(m_press_window))
        m_windows.set_pressed(*s, "");
    m_press_widget.clear();
    m_press_window = 0;
}

void SdlEventLoop::mouse_down(const Screen& screen, int x, int y, int clicks)
{
    const Point p = to_twips(x, y);
    const Widget* w = screen.widget_at(p.x, p.y);
    if (!w || !w->props.enabled)
        return;
    // A tab strip changes its page as the button goes down on a tab.
    if (w->kind == WidgetKind::TabStrip) {
        m_runtime.click_at(screen.name(), p.x, p.y);
        return;
    }
    if (w->takes_focus())
        m_runtime.set_focus(screen.name(), w->name);
    if (w->kind == WidgetKind::TextBox) {
        const TextPointer how = clicks == 2 ? TextPointer::DoubleClick
            : (SDL_GetModState() & KMOD_SHIFT) ? TextPointer::Drag
                                                : TextPointer::Press;
        m_runtime.point_text_box(screen.name(), w->name, m_windows.text_offset_at(screen, *w, x), how);
    } else if (w->kind != WidgetKind::CommandButton && w->kind != WidgetKind::Image) {
        return;
    }
    m_press_window = SDL_GetWindowID(m_windows.sdl_window(screen));
    m_press_widget = w->name;
    if (w->kind == WidgetKind::CommandButton)
        m_windows.set_pressed(screen, w->name);
}

void SdlEventLoop::mouse_up(const Screen& screen, int x, int y)
{
    if (m_press_widget.empty())
        return;
    const std::string widget = m_press_widget;
    const bool same_window = m_windows.screen_of(m_press_window) == &screen;
    release();
    if (!same_window)
        return;
    const Point p = to_twips(x, y);
    const Widget* w = screen.widget_at(p.x, p.y);
    // A click is a press and a release over the same widget.
    if (w && w->name == widget)
        m_runtime.click_at(screen.name(), p.x, p.y);
}

void SdlEventLoop::mouse_motion(const Screen& screen, int x, int y)
{
    const Point p = to_twips(x, y);
    if (!m_press_widget.empty() && m_windows.screen_of(m_press_window) == &screen) {
        const Widget* w = screen.widget_at(p.x, p.y);
        const Widget* pressed = screen.find(m_press_widget);
        if (pressed && pressed->kind == WidgetKind::CommandButton)
            m_windows.set_pressed(screen, w == pressed ? m_press_widget : std::string());
        // Dragging in a text box selects, past its ends too.
        if (pressed && pressed->kind == WidgetKind::TextBox)
            m_runtime.point_text_box(
                screen.name(), pressed->name, m_windows.text_offset_at(screen, *pressed, x), TextPointer::Drag);
    }
    m_runtime.mouse_move_at(screen.name(), p.x, p.y);
}

void SdlEventLoop::key_down(const SDL_KeyboardEvent& key)
{
    const Screen* screen = keyboard_screen(key.windowID);
    if (!screen)
        return;
    const std::string name(screen->name());
    const SDL_Keycode sym = key.keysym.sym;
    const bool ctrl = key.keysym.mod & KMOD_CTRL;
    std::optional<Key> k;
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k = Key::Return; break;
    case SDLK_ESCAPE: k = Key::Escape; break;
    case SDLK_TAB: k = Key::Tab; break;
    case SDLK_SPACE: k = Key::Space; break;
    case SDLK_BACKSPACE: k = Key::BackSpace; break;
    case SDLK_DELETE: k = Key::Delete; break;
    case SDLK_LEFT: k = Key::Left; break;
    case SDLK_RIGHT: k = Key::Right; break;
    case SDLK_HOME: k = Key::Home; break;
    case SDLK_END: k = Key::End; break;
    case SDLK_INSERT: k = Key::Insert; break;
    // Without Ctrl, letters arrive as text.
    case SDLK_a: if (ctrl) k = Key::A; break;
    case SDLK_c: if (ctrl) k = Key::C; break;
    case SDLK_v: if (ctrl) k = Key::V; break;
    case SDLK_x: if (ctrl) k = Key::X; break;
    default: break;
    }
    if (!k)
        return;
    // Holding a key repeats editing, not clicks: a held space bar types
    // spaces into a text box but clicks a button only once.
    const bool in_text_box = screen->focus() >= 0
        && screen->widgets()[std::size_t(screen->focus())].kind == WidgetKind::TextBox;
    if (key.repeat && (*k == Key::Return || *k == Key::Escape || (*k == Key::Space && !in_text_box)))
        return;
    const KeyMods mods = ((key.keysym.mod & KMOD_SHIFT) ? KeyMods::Shift : KeyMods::None)
        | (ctrl ? KeyMods::Ctrl : KeyMods::None);
    m_runtime.press_key(name, *k, mods);
}

void SdlEventLoop::handle(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_QUIT:
        m_runtime.perform([&] { m_runtime.end_program(); });
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (const Screen* s = m_windows.screen_of(ev.window.windowID)) {
                release();
                m_runtime.close_window(std::string(s->name()));
            }
        } else {
            m_windows.window_event(ev.window);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            if (const Screen* s = m_windows.screen_of(ev.button.windowID))
                mouse_down(*s, ev.button.x, ev.button.y, ev.button.clicks);
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) {
            if (const Screen* s = m_windows.screen_of(ev.button.windowID))
                mouse_up(*s, ev.button.x, ev.button.y);
            else
                release();
        }
        break;
    case SDL_MOUSEMOTION:
        if (const Screen* s = m_windows.screen_of(ev.motion.windowID))
            mouse_motion(*s, ev.motion.x, ev.motion.y);
        break;
    case SDL_KEYDOWN:
        key_down(ev.key);
        break;
    case SDL_TEXTINPUT:
        // The space bar arrives as a key too, which also clicks buttons.
        if (std::string_view(ev.text.text) != " ")
            if (const Screen* s = keyboard_screen(ev.text.windowID))
                m_runtime.type_text(std::string(s->name()), ev.text.text);
        break;
    default: break;
    }
}

} // namespace valdrin::sdl
