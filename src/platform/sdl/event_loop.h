// The game's event loop on SDL. It only translates: SDL's events become the
// runtime's plain input (the pointer in twips over a window, keys, typed
// text, close requests), and the runtime's timers run from their absolute
// deadlines. A step does the work that is waiting and says how long the loop
// may sleep; between steps the loop sleeps in SDL until the next input or the
// next deadline, so an idle game uses no CPU.
#pragma once

#include "runtime/runtime.h"
#include "sdl_surface.h"
#include "sdl_windows.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace valdrin::sdl {

// Milliseconds of the monotonic clock since the game started.
class SteadyClock final : public Clock {
public:
    Millis now() const override { return micros() / 1000; }
    std::int64_t micros() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start { std::chrono::steady_clock::now() };
};

// How long to wait for input, in whole milliseconds rounded up so that the
// wait never ends before the deadline; -1 to wait for input alone, 0 when
// the deadline has passed.
int wait_timeout(std::optional<Millis> deadline, std::int64_t now_micros);

// What the keys that every window answers reach besides the runtime: P and
// Pause pause the game, M turns music and sound off and on, F12 saves a
// picture of the game, Ctrl+Q quits, and in one window F11 and Alt+Enter
// switch full screen.
struct PlayerKeys {
    AudioDevice* audio { nullptr };
    bool muted { false };  // at the start
    std::string screenshot_dir {};
    std::function<void(bool muted)> mute_changed {};
    std::function<void(bool full_screen)> full_screen_changed {};
};

class SdlEventLoop {
public:
    SdlEventLoop(Runtime& runtime, SdlWindows& windows, const SteadyClock& clock, PlayerKeys keys = {});
    // The whole game in one window.
    SdlEventLoop(Runtime& runtime, SdlSurface& surface, const SteadyClock& clock, PlayerKeys keys = {});

    // Runs steps until the game ends.
    void run();
    // One bounded piece of work: the input already waiting (at most a
    // handful of events), then the timers that are due. Returns how long
    // until it must run again, as wait_timeout() counts it.
    int step();
    // One event from SDL, as a step handles it (tests push their own).
    void handle(const SDL_Event& event);

    // Events a step takes at most, so that a flood of input cannot hold
    // back the timers.
    static constexpr int kEventsPerStep = 64;

private:
    Twips to_twips(int pixels) const;
    void key_down(const SDL_KeyboardEvent& key);
    // A key of the game's own rather than the screens'; true when it was one.
    bool player_key(const SDL_KeyboardEvent& key);
    void take_screenshot();
    void handle_in_one_window(const SDL_Event& event);
    // The screen keys go to: the window's, or the one in front.
    const Screen* keyboard_screen(Uint32 window_id) const;
    bool to_message_box(const SDL_Event& event);

    Runtime& m_runtime;
    SdlWindows* m_windows { nullptr };
    SdlSurface* m_surface { nullptr };
    const SteadyClock& m_clock;
    PlayerKeys m_keys;
    // A letter key was the game's: the text it also types goes nowhere.
    bool m_swallow_text { false };
};

} // namespace valdrin::sdl
