// The game's event loop on SDL: input from the windows goes to the runtime,
// and the runtime's timers are run from their absolute deadlines. Between
// events the loop sleeps in SDL_WaitEventTimeout until the next input or
// the next deadline, whichever comes first, so an idle game uses no CPU.
#pragma once

#include "runtime/runtime.h"
#include "sdl_windows.h"

#include <chrono>
#include <cstdint>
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

class SdlEventLoop {
public:
    SdlEventLoop(Runtime& runtime, SdlWindows& windows, const SteadyClock& clock);

    // Runs until the game ends.
    void run();
    // One event from SDL, as run() handles it (tests push their own).
    void handle(const SDL_Event& event);

private:
    struct Point {
        Twips x;
        Twips y;
    };
    Point to_twips(int x, int y) const;
    void mouse_down(const Screen& screen, int x, int y, int clicks);
    void mouse_up(const Screen& screen, int x, int y);
    void mouse_motion(const Screen& screen, int x, int y);
    void key_down(const SDL_KeyboardEvent& key);
    const Screen* keyboard_screen(Uint32 window_id) const;
    void release();

    Runtime& m_runtime;
    SdlWindows& m_windows;
    const SteadyClock& m_clock;
    // The widget the left button went down on, until it comes up.
    Uint32 m_press_window { 0 };
    std::string m_press_widget;
};

} // namespace valdrin::sdl
