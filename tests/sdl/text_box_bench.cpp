// text_box_bench: a long paste into the password box, then keys; run it as
//   tests/sdl/with-xvfb.sh BUILD/tests/sdl/text_box_bench [KB [KEYS]]
// (without a display it draws on SDL's offscreen driver). It prints, and
// never fails on a slow machine:
// - the time the paste took to reach the screen;
// - the time each key took from SDL's event to the frame drawn after it
//   (median, 90th percentile, worst) and the time of the screen's 26 ms look
//   at the text;
// - the resident memory before the paste, after it and after the keys, the
//   peak, and the bytes of drawn text the window keeps.
// The process caps its own address space (4 GB, or VALDRIN_BENCH_CAP_MB) so
// that a text box that renders too much fails here instead of taking the
// machine's memory.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/sdl_game.h"
#include "platform/sdl/sdl_windows.h"
#include "runtime/runtime.h"
#include "screens/screens.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace valdrin;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double resident_mb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return std::max(double(u.ru_maxrss) / 1024.0, resident_mb());
}

struct AudioOff final : AudioDevice {
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
};

SDL_Event key_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event e {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text_event(const char* typed)
{
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
    return e;
}

// What a player does after a long paste: backs out a few letters, walks
// and selects with the arrows, types, jumps to both ends.
std::vector<std::pair<const char*, SDL_Event>> keys(int count)
{
    const std::vector<std::pair<const char*, SDL_Event>> round = {
        { "BackSpace", key_event(SDLK_BACKSPACE) },
        { "Left", key_event(SDLK_LEFT) },
        { "Shift+Left", key_event(SDLK_LEFT, KMOD_LSHIFT) },
        { "letter", text_event("q") },
        { "Delete", key_event(SDLK_DELETE) },
        { "Right", key_event(SDLK_RIGHT) },
        { "Home", key_event(SDLK_HOME) },
        { "Shift+End", key_event(SDLK_END, KMOD_LSHIFT) },
        { "End", key_event(SDLK_END) },
        { "BackSpace", key_event(SDLK_BACKSPACE) },
    };
    std::vector<std::pair<const char*, SDL_Event>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(round[std::size_t(i) % round.size()]);
    return out;
}

// Letters and blanks, as a long paste from a document would be.
std::string long_text(std::size_t bytes)
{
    static const char words[] = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod ";
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += words[text.size() % (sizeof words - 1)];
    return text;
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(q * double(v.size() - 1))];
}

int run(std::size_t kb, int key_count)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!std::getenv("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::printf("text_box_bench: no video (%s)\n", SDL_GetError());
        return 1;
    }
    std::printf("text_box_bench on %s: a %zu KB paste into the password box, then %d keys\n",
        SDL_GetCurrentVideoDriver(), kb, key_count);
    {
        sdl::PictureStore pictures(sdl::picture_dirs(), sdl::runtime_file_dirs());
        sdl::FontBook fonts(1.0f);
        sdl::SdlWindows windows(pictures, fonts);
        sdl::SteadyClock clock;
        AudioOff audio;
        Runtime runtime(screens::game_catalog(), Platform { clock, windows, audio });
        sdl::SdlEventLoop loop(runtime, windows, clock);
        runtime.start("Pass");
        const Widget& box = *runtime.find("Pass")->find("Text1");

        const double before = resident_mb();
        SDL_SetClipboardText(long_text(kb * 1024).c_str());
        auto t = Clock::now();
        loop.handle(key_event(SDLK_v, KMOD_LCTRL));
        const double paste_ms = ms_since(t);
        const double after_paste = resident_mb();
        std::printf("paste: %.1f ms for %zu bytes; memory %.1f MB before, %.1f MB after\n", paste_ms,
            box.props.text.size(), before, after_paste);
        std::fflush(stdout);

        std::vector<double> per_key;
        std::vector<double> looks;
        double worst = 0;
        const char* worst_key = "";
        for (const auto& [name, ev] : keys(key_count)) {
            t = Clock::now();
            loop.handle(ev);
            const double ms = ms_since(t);
            per_key.push_back(ms);
            if (ms > worst) {
                worst = ms;
                worst_key = name;
            }
            // The screen looks at the box every 26 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(27));
            t = Clock::now();
            runtime.deliver_due_timers();
            looks.push_back(ms_since(t));
        }
        std::printf("per key: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms (%s) over %zu keys\n",
            quantile(per_key, 0.5), quantile(per_key, 0.9), worst, worst_key, per_key.size());
        std::printf("the password check's look at the text: median %.2f ms, worst %.2f ms\n", quantile(looks, 0.5),
            quantile(looks, 1.0));
        std::printf("memory after the keys %.1f MB, peak %.1f MB; the text is %zu bytes, its window keeps %.1f KB of "
                    "drawn text\n",
            resident_mb(), peak_mb(), box.props.text.size(),
            double(windows.text_cache_bytes(*runtime.find("Pass"))) / 1024.0);
    }
    TTF_Quit();
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t kb = argc > 1 ? std::size_t(std::atol(argv[1])) : 1024;
    const int key_count = argc > 2 ? std::atoi(argv[2]) : 50;
    const char* cap = std::getenv("VALDRIN_BENCH_CAP_MB");
    const rlim_t cap_mb = cap ? rlim_t(std::atol(cap)) : 4096;
    const rlimit limit { cap_mb << 20, cap_mb << 20 };
    setrlimit(RLIMIT_AS, &limit);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        return run(kb, key_count);
    } catch (const std::bad_alloc&) {
        std::printf("text_box_bench: out of memory under the %lu MB cap (peak %.1f MB)\n", (unsigned long)cap_mb,
            peak_mb());
        return 1;
    }
}
