/*
 * Turns SDL's events into calls on the runtime and runs its timers, in one of two modes set by the
 * constructor: several windows through SdlWindows, or the whole game in one window through
 * SdlSurface and its compositor. run() alternates step() with a sleep in SDL. step() takes at most
 * kEventsPerStep queued events through handle(), delivers the timers that are due, presents the
 * one-window surface and returns how long to sleep. handle() sends each event to
 * handle_in_one_window() or, with several windows, first past to_message_box(). Key presses go
 * through player_key() before key_down() maps them, and m_swallow_text carries a key press's
 * verdict over to the text event that follows it.
 */
#include "event_loop.h"

#include "painter.h"
#include "player_keys.h"

#include <algorithm>
#include <climits>
#include <iostream>

namespace valdrin::sdl {

// The deadline is in milliseconds and the clock in microseconds, so the gap is taken in
// microseconds and rounded up. For example, a deadline of 5 ms at 4200 µs leaves 800 µs, and (800
// + 999) / 1000 gives 1 ms, so the sleep cannot end early. The result is clamped because SDL takes
// an int.
int wait_timeout(std::optional<Millis> deadline, std::int64_t now_micros)
{
    if (!deadline)
        return -1;
    const std::int64_t left = *deadline * 1000 - now_micros;
    if (left <= 0)
        return 0;
    return int(std::min<std::int64_t>((left + 999) / 1000, INT_MAX));
}

// Several windows: m_surface stays null, and every mode test checks it.
SdlEventLoop::SdlEventLoop(Runtime& runtime, SdlWindows& windows, const SteadyClock& clock, PlayerKeys keys)
    : m_runtime(runtime)
    , m_windows(&windows)
    , m_clock(clock)
    , m_keys(std::move(keys))
{
}

// One window: m_windows stays null, so to_twips() and keyboard_screen() are reached only in the
// other mode.
SdlEventLoop::SdlEventLoop(Runtime& runtime, SdlSurface& surface, const SteadyClock& clock, PlayerKeys keys)
    : m_runtime(runtime)
    , m_surface(&surface)
    , m_clock(clock)
    , m_keys(std::move(keys))
{
}

void SdlEventLoop::run()
{
    while (!m_runtime.ended()) {
        // step() may end the game, and then the loop must not sleep.
        const int timeout = step();
        if (m_runtime.ended())
            break;
        // Asks the display for input and sleeps until some arrives or the
        // next tick is due; the input stays queued for the next step.
        SDL_WaitEventTimeout(nullptr, timeout);
    }
}

int SdlEventLoop::step()
{
    SDL_Event ev;
    // The waiting input, without asking the display for more: the wait in
    // run() has just done that.
    for (int taken = 0; taken < kEventsPerStep && !m_runtime.ended(); ++taken) {
        // SDL_GETEVENT removes the event from the queue. A count of 0 means the queue is empty,
        // and a negative count is an error; either one ends the batch.
        if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
            break;
        handle(ev);
    }
    // Timers run only when wait_timeout() returns 0, that is, when the deadline times 1000 is at
    // or before now. With no deadline it returns -1 and nothing is delivered.
    if (!m_runtime.ended() && wait_timeout(m_runtime.next_deadline(), m_clock.micros()) == 0)
        m_runtime.deliver_due_timers();
    if (m_runtime.ended())
        return 0;
    // One window is drawn once a step, whatever changed on it.
    if (m_surface)
        m_surface->present_changes();
    // A result of -1, when between_events() gives nothing, makes run() sleep until input comes.
    return wait_timeout(m_runtime.between_events(), m_clock.micros());
}

// At scale 2, pixel 10 maps to the twips of 5.25 unscaled pixels: (10 + 0.5) / 2.
Twips SdlEventLoop::to_twips(int pixels) const
{
    // The centre of the pixel, in the game's own coordinates.
    return (float(pixels) + 0.5f) * kTwipsPerPixel / m_windows->scale();
}

const Screen* SdlEventLoop::keyboard_screen(Uint32 window_id) const
{
    // A window ID that belongs to none of the screens falls back to the active screen.
    if (const Screen* s = m_windows->screen_of(window_id))
        return s;
    return m_windows->active_screen();
}

bool SdlEventLoop::player_key(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    const bool ctrl = key.keysym.mod & KMOD_CTRL;
    const bool alt = key.keysym.mod & KMOD_ALT;
    // Full screen exists only in one-window mode and is checked first. A held key still returns
    // true, so its repeats never reach the runtime.
    if (m_surface
        && (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt))) {
        if (!key.repeat) {
            m_surface->toggle_full_screen();
            if (m_keys.full_screen_changed)
                m_keys.full_screen_changed(m_surface->full_screen());
        }
        return true;
    }
    // Letters are the game's only where they would type nothing: in a text
    // box every letter belongs to the text (passwords hold P and M).
    Runtime::LetterKey letter = Runtime::LetterKey::Text;
    // Only a bare P or M asks the runtime. char(sym) works because SDL's keycodes for letters are
    // their lowercase ASCII codes. The screen name is empty when no screen is found.
    if (!ctrl && !alt && (sym == SDLK_p || sym == SDLK_m)) {
        const Screen* screen = m_surface ? m_runtime.find(m_surface->compositor().key_window())
                                         : keyboard_screen(key.windowID);
        letter = m_runtime.letter_key(screen ? screen->name() : std::string_view(), char(sym));
    }
    const bool pause = sym == SDLK_PAUSE || letter == Runtime::LetterKey::Pause;
    const bool mute = letter == Runtime::LetterKey::Mute;
    const bool screenshot = sym == SDLK_F12;
    const bool quit = sym == SDLK_q && ctrl && !alt;
    if (!pause && !mute && !screenshot && !quit)
        return false;
    // This is set before the repeat check, so the text typed by a repeated P or M is dropped too.
    // F12 and Ctrl+Q type no text.
    m_swallow_text = pause || mute;
    // A held key does it once.
    if (key.repeat)
        return true;
    if (pause) {
        const bool paused = !m_runtime.paused();
        m_runtime.set_paused(paused);
        // The paused look changes only if the runtime took the new state.
        if (m_runtime.paused() == paused) {
            if (m_surface)
                m_surface->show_paused(paused);
            else
                m_windows->show_paused(paused);
        }
    } else if (mute) {
        // The flag starts from the value passed in PlayerKeys. The audio device may be absent, and
        // then only the flag and the callbacks change.
        m_keys.muted = !m_keys.muted;
        if (m_keys.audio)
            m_keys.audio->set_muted(m_keys.muted);
        // Said where the game was started from, as the screenshots are.
        std::cout << "valdrin: music and sound " << (m_keys.muted ? "off" : "on") << std::endl;
        if (m_keys.mute_changed)
            m_keys.mute_changed(m_keys.muted);
    } else if (screenshot) {
        take_screenshot();
    } else {
        m_runtime.quit_requested();
    }
    return true;
}

void SdlEventLoop::take_screenshot()
{
    const SurfacePtr picture = m_surface ? m_surface->screenshot() : m_windows->screenshot();
    std::string error;
    // An empty path means the save failed, with the reason left in error.
    const std::string path = save_screenshot(picture.get(), m_keys.screenshot_dir, error);
    if (path.empty())
        std::cerr << "valdrin: no screenshot: " << error << '\n';
    else
        std::cout << "valdrin: screenshot saved in " << path << std::endl;
}

void SdlEventLoop::key_down(const SDL_KeyboardEvent& key)
{
    // This is cleared on every key press, so only the text from this very press can be dropped.
    m_swallow_text = false;
    if (player_key(key))
        return;
    const SDL_Keycode sym = key.keysym.sym;
    const bool ctrl = key.keysym.mod & KMOD_CTRL;
    std::optional<Key> k;
    // Any key missing from this switch goes nowhere.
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
    const KeyMods mods = ((key.keysym.mod & KMOD_SHIFT) ? KeyMods::Shift : KeyMods::None)
        | (ctrl ? KeyMods::Ctrl : KeyMods::None);
    const KeyRepeat repeat = key.repeat ? KeyRepeat::Yes : KeyRepeat::No;
    if (m_surface)
        return m_runtime.key_down(m_surface->compositor().key_window(), *k, mods, repeat);
    // Keys may come without a window when nothing manages focus; the open
    // message box takes them wherever they come from.
    if (m_windows->message_box())
        return m_runtime.key_down(kMessageBoxWindow, *k, mods, repeat);
    if (const Screen* screen = keyboard_screen(key.windowID))
        m_runtime.key_down(std::string(screen->name()), *k, mods, repeat);
}

// While a message box is open the game's windows go on repainting but take
// no input, and a window the player brings forward must not bury the box.
// Returns whether the event was the box's business.
bool SdlEventLoop::to_message_box(const SDL_Event& ev)
{
    SdlMessageBox* box = m_windows->message_box();
    if (!box)
        return false;
    // Keys and text carry no window here. They fall through to handle(), which drops text while a
    // box is open and sends keys to the box in key_down().
    Uint32 window = 0;
    switch (ev.type) {
    case SDL_WINDOWEVENT: window = ev.window.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: window = ev.button.windowID; break;
    case SDL_MOUSEMOTION: window = ev.motion.windowID; break;
    default: return false;
    }
    // Events on the box window itself use the same twips conversion as the screens.
    if (window == box->id()) {
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                m_runtime.close_requested(kMessageBoxWindow);
            else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                box->draw();
            else if (ev.window.event == SDL_WINDOWEVENT_ENTER)
                SDL_SetCursor(SDL_GetDefaultCursor());
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
                m_runtime.pointer_down(kMessageBoxWindow, to_twips(ev.button.x), to_twips(ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT)
                m_runtime.pointer_up(kMessageBoxWindow, to_twips(ev.button.x), to_twips(ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            m_runtime.pointer_move(kMessageBoxWindow, to_twips(ev.motion.x), to_twips(ev.motion.y));
            break;
        default: break;
        }
        return true;
    }
    // On the other windows, window events other than close still reach SdlWindows, so those
    // windows keep repainting. Close is dropped, and any mouse event is swallowed. Focus gained or
    // a press brings the box back on top.
    if (ev.type == SDL_WINDOWEVENT) {
        if (ev.window.event != SDL_WINDOWEVENT_CLOSE)
            m_windows->window_event(ev.window);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            SDL_RaiseWindow(box->window());
    } else if (ev.type == SDL_MOUSEBUTTONDOWN) {
        SDL_RaiseWindow(box->window());
    }
    return true;
}

void SdlEventLoop::handle_in_one_window(const SDL_Event& ev)
{
    // The compositor works in window pixels and is given no twips.
    Compositor& compositor = m_surface->compositor();
    switch (ev.type) {
    case SDL_QUIT:
        m_runtime.quit_requested();
        break;
    case SDL_WINDOWEVENT:
        // Closing the one window closes the game.
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            m_runtime.quit_requested();
        else
            m_surface->window_event(ev.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
            const KeyMods mods = (SDL_GetModState() & KMOD_SHIFT) ? KeyMods::Shift : KeyMods::None;
            compositor.pointer_down(ev.button.x, ev.button.y, mods, ev.button.clicks);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
            compositor.pointer_up(ev.button.x, ev.button.y);
        break;
    case SDL_MOUSEMOTION:
        compositor.pointer_move(ev.motion.x, ev.motion.y);
        // The surface is also told where the pointer is.
        m_surface->update_pointer(ev.motion.x, ev.motion.y);
        break;
    case SDL_KEYDOWN:
        key_down(ev.key);
        break;
    case SDL_TEXTINPUT:
        // std::exchange reads the flag and clears it, so at most one text event is dropped after
        // each game key.
        if (std::exchange(m_swallow_text, false))
            break;
        // While a message box is open, typed text goes nowhere.
        if (!m_runtime.message_box_open())
            m_runtime.text_typed(compositor.key_window(), ev.text.text);
        break;
    default: break;
    }
}

void SdlEventLoop::handle(const SDL_Event& ev)
{
    if (m_surface)
        return handle_in_one_window(ev);
    if (to_message_box(ev))
        return;
    switch (ev.type) {
    case SDL_QUIT:
        m_runtime.quit_requested();
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
            // A close on a window that no screen owns is ignored.
            if (const Screen* s = m_windows->screen_of(ev.window.windowID))
                m_runtime.close_requested(std::string(s->name()));
        } else {
            m_windows->window_event(ev.window);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            if (const Screen* s = m_windows->screen_of(ev.button.windowID)) {
                // The Shift state is read from SDL's global modifier state. The click count lets
                // the runtime see double clicks.
                const KeyMods mods = (SDL_GetModState() & KMOD_SHIFT) ? KeyMods::Shift : KeyMods::None;
                m_runtime.pointer_down(std::string(s->name()), to_twips(ev.button.x), to_twips(ev.button.y), mods,
                    ev.button.clicks);
            }
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) {
            // The release is sent even when no screen owns the window, with an empty name, so that
            // a press begun on a screen still gets its end.
            const Screen* s = m_windows->screen_of(ev.button.windowID);
            // Let go outside the game's windows: no click anywhere.
            m_runtime.pointer_up(s ? std::string(s->name()) : std::string(), to_twips(ev.button.x),
                to_twips(ev.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (const Screen* s = m_windows->screen_of(ev.motion.windowID))
            m_runtime.pointer_move(std::string(s->name()), to_twips(ev.motion.x), to_twips(ev.motion.y));
        break;
    case SDL_KEYDOWN:
        key_down(ev.key);
        break;
    case SDL_TEXTINPUT:
        // Text is dropped after a game letter key and while a message box is open.
        if (std::exchange(m_swallow_text, false) || m_windows->message_box())
            break;
        if (const Screen* s = keyboard_screen(ev.text.windowID))
            m_runtime.text_typed(std::string(s->name()), ev.text.text);
        break;
    default: break;
    }
}

} // namespace valdrin::sdl
