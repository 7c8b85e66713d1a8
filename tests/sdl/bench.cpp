// sdl_bench: figures for the windowed game on a real X server; run it as
//   tests/sdl/with-xvfb.sh BUILD/tests/sdl/sdl_bench
// It prints, and never fails on a slow machine:
// - the time from starting the program to its first frame on screen, and
//   the peak memory then;
// - the CPU used over 10 s while only the hub's 26 ms and 111 ms timers run;
// - how late timer ticks come (median, 99th percentile) at 11, 26, 65 ms.
// Each figure comes from a fresh child process of this program.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_game.h"
#include "platform/sdl/sdl_windows.h"
#include "runtime/runtime.h"
#include "screens/screens.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace valdrin;

std::int64_t monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpu_seconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Uint32 push_quit(Uint32, void*)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// --- The hub's two fast timers --------------------------------------------

struct HubState {
    int ticks { 0 };
    double cpu_at_start { 0 };
    std::int64_t ns_at_start { 0 };
    double cpu { 0 };
    double seconds { 0 };
} g_hub;

void vyber_Timer1_Timer(Runtime& rt)
{
    ++g_hub.ticks;
    rt.widget("vyber", "Command6").set_enabled(rt.widget("vyber", "Label3").number() >= 331);
}

void vyber_Timer4_Timer(Runtime& rt)
{
    ++g_hub.ticks;
    bool all = true;
    for (const char* b : { "Command1", "Command2", "Command3", "Command4", "Command5" })
        all = all && !rt.widget("vyber", b).enabled();
    if (all && rt.widget("vyber", "Command6").enabled())
        rt.widget("vyber", "Timer4").set_enabled(false);
}

const ScreenCatalog& hub_catalog()
{
    static const ScreenDefinition hub {
        .name = "vyber",
        .window = { .title = "Hub timers", .border = Border::Fixed, .width = 3630, .height = 5595,
            .back_color = 0x00FFFFFF },
        .widgets = {
            { WidgetKind::Timer, "Timer1", { .interval = 26 } },
            { WidgetKind::Timer, "Timer4", { .interval = 111 } },
            { WidgetKind::CommandButton, "Command1", { .left = 0, .top = 960, .width = 1935, .height = 495, .caption = "Alien World" } },
            { WidgetKind::CommandButton, "Command2", { .left = 0, .top = 1440, .width = 1935, .height = 495, .caption = "Water World" } },
            { WidgetKind::CommandButton, "Command3", { .left = 0, .top = 1920, .width = 1935, .height = 495, .caption = "Forest World" } },
            { WidgetKind::CommandButton, "Command4", { .left = 0, .top = 2400, .width = 1935, .height = 495, .caption = "Swamp World" } },
            { WidgetKind::CommandButton, "Command5", { .left = 0, .top = 2880, .width = 1935, .height = 495, .caption = "Animal World" } },
            { WidgetKind::CommandButton, "Command6", { .left = 0, .top = 4200, .width = 1215, .height = 375, .caption = "Shop" } },
            { WidgetKind::Label, "Label3", { .left = 2160, .top = 480, .width = 1335, .height = 375, .caption = "0" } },
        },
        .handlers = {},
    };
    static const ScreenDefinition with_handlers = [] {
        ScreenDefinition d = hub;
        d.handlers = { { "Timer1", Event::Timer, &vyber_Timer1_Timer }, { "Timer4", Event::Timer, &vyber_Timer4_Timer } };
        return d;
    }();
    static const ScreenCatalog catalog = [] {
        ScreenCatalog c;
        c.add(with_handlers);
        return c;
    }();
    return catalog;
}

// --- Timer lateness -------------------------------------------------------

struct Lateness {
    const sdl::SteadyClock* clock { nullptr };
    int interval { 0 };
    int wanted { 0 };
    std::vector<double> late_ms;
} g_late;

void INTRO_Timer1_Timer(Runtime& rt)
{
    const Widget* timer = rt.find("INTRO")->find("Timer1");
    const Millis due = *timer->next_tick - timer->props.interval;
    g_late.late_ms.push_back(double(g_late.clock->micros() - due * 1000) / 1000.0);
    if (int(g_late.late_ms.size()) >= g_late.wanted)
        rt.end_program();
}

const ScreenCatalog& lateness_catalog(int interval)
{
    static ScreenDefinition d {
        .name = "INTRO",
        .window = { .title = "Timer", .border = Border::None, .width = 12000, .height = 9000,
            .back_color = 0x80000007 },
        .widgets = {
            { WidgetKind::Timer, "Timer1", { .interval = 0 } },
            { WidgetKind::Label, "Label1", { .left = 120, .top = 120, .width = 3000, .height = 300, .caption = "tick" } },
        },
        .handlers = { { "Timer1", Event::Timer, &INTRO_Timer1_Timer } },
    };
    d.widgets[0].props.interval = interval;
    static ScreenCatalog c;
    c.add(d);
    return c;
}

// --- Children ---------------------------------------------------------------

int child(int argc, char** argv)
{
    const std::string mode = argv[2];
    sdl::GameOptions options;
    options.mute = true;
    sdl::GameHooks hooks;
    if (mode == "first-frame") {
        const std::int64_t started = std::atoll(argv[3]);
        hooks.first_frame = [started] {
            std::printf("%.2f\n", double(monotonic_ns() - started) / 1e6);
            push_quit(0, nullptr);
        };
        // start1 has only a 2 s timer: the quit comes long before it.
        return sdl::run_sdl_game(screens::game_catalog(), options, hooks);
    }
    if (mode == "cpu") {
        hooks.first_frame = [] {
            g_hub.cpu_at_start = cpu_seconds();
            g_hub.ns_at_start = monotonic_ns();
            SDL_AddTimer(10000, [](Uint32, void*) -> Uint32 {
                g_hub.cpu = cpu_seconds() - g_hub.cpu_at_start;
                g_hub.seconds = double(monotonic_ns() - g_hub.ns_at_start) / 1e9;
                return push_quit(0, nullptr);
            }, nullptr);
        };
        options.first_screen = "vyber";
        const int rc = sdl::run_sdl_game(hub_catalog(), options, hooks);
        std::printf("%.4f %.3f %d\n", g_hub.cpu, g_hub.seconds, g_hub.ticks);
        return rc;
    }
    if (mode == "lateness" && argc >= 5) {
        g_late.interval = std::atoi(argv[3]);
        g_late.wanted = std::atoi(argv[4]);
        hooks.started = [](const sdl::GameParts& parts) { g_late.clock = &parts.clock; };
        options.first_screen = "INTRO";
        const int rc = sdl::run_sdl_game(lateness_catalog(g_late.interval), options, hooks);
        std::sort(g_late.late_ms.begin(), g_late.late_ms.end());
        const auto at = [](double q) { return g_late.late_ms[std::size_t(q * double(g_late.late_ms.size() - 1))]; };
        if (!g_late.late_ms.empty())
            std::printf("%.3f %.3f %.3f %zu\n", at(0.5), at(0.99), g_late.late_ms.back(), g_late.late_ms.size());
        return rc;
    }
    std::fprintf(stderr, "sdl_bench: unknown child mode %s\n", mode.c_str());
    return 2;
}

struct ChildResult {
    std::string out;
    long max_rss_kb { 0 };
    int status { -1 };
};

ChildResult run_child(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    static std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe_fd[2];
    ChildResult r;
    if (pipe(pipe_fd) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fd[1]);
    char buf[256];
    ssize_t n = 0;
    while ((n = read(pipe_fd[0], buf, sizeof buf)) > 0)
        r.out.append(buf, std::size_t(n));
    close(pipe_fd[0]);
    rusage usage {};
    wait4(pid, &r.status, 0, &usage);
    r.max_rss_kb = usage.ru_maxrss;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* display = std::getenv("DISPLAY");
    std::printf("sdl_bench on DISPLAY=%s (%s)\n", display ? display : "(none)",
        display ? "an X server" : "no display: the game will refuse to start");

    std::vector<double> starts;
    long rss = 0;
    for (int i = 0; i < 7; ++i) {
        const auto r = run_child({ "--child", "first-frame", std::to_string(monotonic_ns()) });
        if (!r.out.empty())
            starts.push_back(std::atof(r.out.c_str()));
        rss = std::max(rss, r.max_rss_kb);
    }
    std::sort(starts.begin(), starts.end());
    if (!starts.empty())
        std::printf("start to first frame: median %.1f ms, best %.1f ms, worst %.1f ms over %zu runs; peak memory %.1f MB\n",
            starts[starts.size() / 2], starts.front(), starts.back(), starts.size(), double(rss) / 1024.0);

    {
        const auto r = run_child({ "--child", "cpu" });
        double cpu = 0, seconds = 0;
        int ticks = 0;
        if (std::sscanf(r.out.c_str(), "%lf %lf %d", &cpu, &seconds, &ticks) == 3 && seconds > 0)
            std::printf("CPU with the hub's 26 ms and 111 ms timers: %.3f s in %.1f s (%.2f %%), %d ticks\n", cpu,
                seconds, 100.0 * cpu / seconds, ticks);
        else
            std::printf("CPU: no figure (%s)\n", r.out.c_str());
    }

    for (const auto& [interval, count] : { std::pair { 11, 500 }, std::pair { 26, 300 }, std::pair { 65, 120 } }) {
        const auto r = run_child({ "--child", "lateness", std::to_string(interval), std::to_string(count) });
        double median = 0, p99 = 0, worst = 0;
        std::size_t n = 0;
        if (std::sscanf(r.out.c_str(), "%lf %lf %lf %zu", &median, &p99, &worst, &n) == 4)
            std::printf("timer %2d ms: lateness median %.2f ms, 99th percentile %.2f ms, worst %.2f ms over %zu ticks\n",
                interval, median, p99, worst, n);
        else
            std::printf("timer %d ms: no figure (%s)\n", interval, r.out.c_str());
    }
    return 0;
}
