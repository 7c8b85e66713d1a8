// bare_sdl_baseline: the least a plain SDL2 program does for each job that
// sdl_bench times in the game, so that the game's figures have something to
// stand beside. sdl_bench starts it; by hand:
//   bare_sdl_baseline first-frame NS   one window, one software-rendered frame;
//                                      prints ms since NS (steady clock)
//   bare_sdl_baseline cpu [full]       a window and a loop waiting on the hub's
//                                      26 ms and 111 ms deadlines; prints
//                                      "ready" after its frame, and once
//                                      SIGTERM ends it its window and when it
//                                      presented frames (on exposure), as
//                                      sdl_bench reads them. `full`: a window
//                                      at full screen showing 800 x 600
//                                      scaled as the game's one window
//   bare_sdl_baseline lateness MS N    a window and one deadline every MS;
//                                      prints median, 99th percentile and
//                                      worst lateness in ms, and N
//   bare_sdl_baseline latency W H X Y BW BH
//                                      a W x H window that fills the BW x BH
//                                      rectangle at X, Y on each left press
//                                      and presents; prints "ready" and where
//                                      window and rectangle are, then, once
//                                      SIGTERM ends it, the times from press
//                                      to frame as sdl_bench reads them
// It links and starts the same libraries as the game (SDL2, SDL2_image,
// SDL2_ttf, FluidSynth) and waits for time the way the game's loop does:
// SDL_WaitEventTimeout in whole milliseconds, rounded up.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// SDL, its two helpers and a FluidSynth object, started as the game starts
// them, and one window with one frame on it.
class BareWindow {
public:
    BareWindow(int width, int height, bool borderless)
    {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "bare_sdl_baseline: %s\n", SDL_GetError());
            std::exit(1);
        }
        TTF_Init();
        // Only to have FluidSynth's library started as the game has it.
        m_settings = new_fluid_settings();
        const Uint32 flags = borderless ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR : 0;
        m_window = SDL_CreateWindow("Bare SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        m_renderer = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!m_renderer) {
            std::fprintf(stderr, "bare_sdl_baseline: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_SetRenderDrawColor(m_renderer, 0xC0, 0xC0, 0xC0, 0xFF);
        SDL_RenderClear(m_renderer);
        SDL_RenderPresent(m_renderer);
    }
    ~BareWindow()
    {
        SDL_DestroyRenderer(m_renderer);
        SDL_DestroyWindow(m_window);
        delete_fluid_settings(m_settings);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SDL_Window* window() const { return m_window; }
    SDL_Renderer* renderer() const { return m_renderer; }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

private:
    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    fluid_settings_t* m_settings { nullptr };
};

bool g_quit = false;
// When set, a window exposed or resized is drawn again, as the game draws it.
SDL_Renderer* g_redraw = nullptr;
std::vector<std::int64_t> g_presented;  // steady ns

void present(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0xC0, 0xC0, 0xC0, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    g_presented.push_back(steady_ns());
}

// Waits for input until the deadline (µs on the steady clock), as the game's
// loop does: whole milliseconds, rounded up, so never before it. A quit
// (SIGTERM) ends the wait.
void wait_until(std::int64_t deadline_us)
{
    while (!g_quit) {
        const std::int64_t left = deadline_us - steady_ns() / 1000;
        if (left <= 0)
            return;
        SDL_Event ev;
        if (!SDL_WaitEventTimeout(&ev, int((left + 999) / 1000)))
            continue;
        if (ev.type == SDL_QUIT)
            g_quit = true;
        else if (g_redraw && ev.type == SDL_WINDOWEVENT
            && (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            present(g_redraw);
    }
}

int first_frame(std::int64_t started_ns, int width, int height)
{
    // The size of the game's first window, or of its one window.
    BareWindow window(width, height, true);
    std::printf("%.2f\n", double(steady_ns() - started_ns) / 1e6);
    return 0;
}

enum class Look { HubWindow, OneWindow, FullScreen };

int cpu(Look look)
{
    // The size of the hub's window, or of the game's one window.
    BareWindow window(look == Look::HubWindow ? 242 : 800, look == Look::HubWindow ? 373 : 600, false);
    if (look == Look::OneWindow)
        SDL_RenderSetLogicalSize(window.renderer(), 800, 600);
    if (look == Look::FullScreen) {
        SDL_SetWindowFullscreen(window.window(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_RenderSetLogicalSize(window.renderer(), 800, 600);
        // A whole-number scale when the surface fits the display, as the game's.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window.renderer(), &w, &h);
        SDL_RenderSetIntegerScale(window.renderer(), w >= 800 && h >= 600 ? SDL_TRUE : SDL_FALSE);
        present(window.renderer());
    }
    g_redraw = window.renderer();
    SDL_DisplayMode display {};
    SDL_GetDesktopDisplayMode(0, &display);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    const bool full = SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::printf("ready\n");
    std::fflush(stdout);
    const std::int64_t start_us = steady_ns() / 1000;
    std::int64_t fast = start_us + 26'000, slow = start_us + 111'000;
    int met = 0;
    while (!g_quit) {
        const std::int64_t next = std::min(fast, slow);
        wait_until(next);
        if (g_quit)
            break;
        ++met;
        if (next == fast)
            fast += 26'000;
        else
            slow += 111'000;
    }
    std::printf("met %d\nwindow %d %d %s %d %d\npresented", met, w, h, full ? "full" : "windowed", display.w,
        display.h);
    for (const std::int64_t ns : g_presented)
        std::printf(" %lld", static_cast<long long>(ns));
    std::printf("\n");
    return 0;
}

int lateness(int interval_ms, int count)
{
    // The size of the game's timing window in sdl_bench.
    BareWindow window(800, 600, true);
    std::vector<double> late_ms;
    late_ms.reserve(std::size_t(count));
    // Deadlines on whole milliseconds, a full interval apart, as the game's.
    std::int64_t due_ms = steady_ns() / 1'000'000 + interval_ms;
    while (int(late_ms.size()) < count) {
        wait_until(due_ms * 1000);
        late_ms.push_back(double(steady_ns() / 1000 - due_ms * 1000) / 1000.0);
        due_ms += interval_ms;
    }
    std::sort(late_ms.begin(), late_ms.end());
    const auto at = [&](double q) { return late_ms[std::size_t(q * double(late_ms.size() - 1))]; };
    std::printf("%.3f %.3f %.3f %zu\n", at(0.5), at(0.99), late_ms.back(), late_ms.size());
    return 0;
}

// Each left press is timed from the moment SDL reads it from the X
// connection and queues it to the return of the next SDL_RenderPresent, as
// sdl_bench times the game's; other input first means the press drew
// nothing.
struct PressTimes {
    bool pending { false };
    Uint64 pending_counter { 0 };
    Uint32 pending_ticks { 0 };
    std::vector<double> ms;
    std::vector<Uint32> tick_ms;
    int missed { 0 };
} g_press;

int SDLCALL watch_input(void*, SDL_Event* ev)
{
    if (ev->type == SDL_MOUSEBUTTONDOWN && ev->button.button == SDL_BUTTON_LEFT) {
        if (g_press.pending)
            ++g_press.missed;
        g_press.pending = true;
        g_press.pending_counter = SDL_GetPerformanceCounter();
        g_press.pending_ticks = ev->button.timestamp;
    } else if ((ev->type == SDL_MOUSEBUTTONUP || ev->type == SDL_MOUSEMOTION) && g_press.pending) {
        ++g_press.missed;
        g_press.pending = false;
    }
    return 0;
}

int latency(int width, int height, SDL_Rect button)
{
    BareWindow window(width, height, false);
    SDL_AddEventWatch(watch_input, nullptr);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.window(), &x, &y);
    std::printf("ready %d %d %d %d %d %d %d %d\n", x, y, width, height, button.x, button.y, button.w, button.h);
    std::fflush(stdout);
    SDL_Renderer* renderer = window.renderer();
    bool dark = false;
    while (!g_quit) {
        // Sleeps as the game's loop does, then takes what is queued.
        SDL_WaitEventTimeout(nullptr, -1);
        SDL_Event ev;
        while (!g_quit && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (ev.type == SDL_QUIT)
                g_quit = true;
            if (ev.type != SDL_MOUSEBUTTONDOWN || ev.button.button != SDL_BUTTON_LEFT)
                continue;
            dark = !dark;
            SDL_SetRenderDrawColor(renderer, dark ? 0x80 : 0xC0, dark ? 0x80 : 0xC0, dark ? 0x80 : 0xC0, 0xFF);
            SDL_RenderFillRect(renderer, &button);
            SDL_RenderPresent(renderer);
            if (g_press.pending) {
                const Uint64 ticks = SDL_GetPerformanceCounter() - g_press.pending_counter;
                g_press.ms.push_back(double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()));
                g_press.tick_ms.push_back(SDL_GetTicks() - g_press.pending_ticks);
                g_press.pending = false;
            }
        }
    }
    std::vector<double>& ms = g_press.ms;
    if (ms.empty()) {
        std::printf("no presses timed, %d missed\n", g_press.missed);
        return 0;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    double sum = 0, tick_sum = 0;
    for (double t : ms)
        sum += t;
    for (Uint32 t : g_press.tick_ms)
        tick_sum += t;
    std::printf("%.3f %.3f %.3f %zu %d %.3f %.3f\n", at(0.5), at(0.99), ms.back(), ms.size(), g_press.missed,
        sum / double(ms.size()), tick_sum / double(g_press.tick_ms.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "first-frame" && argc >= 3)
        return first_frame(std::atoll(argv[2]), argc >= 5 ? std::atoi(argv[3]) : 413, argc >= 5 ? std::atoi(argv[4]) : 267);
    if (mode == "cpu") {
        const std::string look = argc >= 3 ? argv[2] : "";
        return cpu(look == "full" ? Look::FullScreen : look == "one" ? Look::OneWindow : Look::HubWindow);
    }
    if (mode == "lateness" && argc >= 4)
        return lateness(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "latency" && argc >= 8)
        return latency(std::atoi(argv[2]), std::atoi(argv[3]),
            SDL_Rect { std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]) });
    std::fprintf(stderr,
        "usage: bare_sdl_baseline first-frame NS [W H] | cpu [one|full] | lateness MS COUNT | latency W H X Y BW BH\n");
    return 2;
}
