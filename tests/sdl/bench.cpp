// sdl_bench: figures for the windowed game on a real X server, each beside
// the same job done by a bare SDL2 program (bare_sdl_baseline, built beside
// it); run it as
//   tests/sdl/with-xvfb.sh BUILD/tests/sdl/sdl_bench [ROUNDS [FIGURE...]]
// (FIGURE: start, start-one, cpu, cpu-one, cpu-full, timers, latency,
// replay; all unless named). It prints, and never fails on a slow machine,
// the median over ROUNDS rounds (5 unless told) of:
// - the time from starting a process to its first frame on screen, and the
//   peak memory of that process; start-one: the game in one window;
// - the CPU used over 10 s with the hub open, from 1 s after its first
//   frame, counted from outside the process (bare: a loop waiting on the
//   hub's 26 ms and 111 ms deadlines), and the frames each presented
//   meanwhile; cpu-one: the game in one window; cpu-full: that window at
//   full screen, beside a bare window at full screen showing 800 x 600
//   scaled as the game's (run it under XVFB_SCREEN=1920x1080x24);
// - how late timer ticks come (median, 99th percentile) at 11, 26, 65 ms
//   (bare: a loop waiting on one deadline);
// - input latency: from a left press on the main menu's "Info" button to
//   the return of SDL_RenderPresent of the window drawn with the button
//   held, median and 99th percentile over 300 presses (bare: a window that
//   fills a rectangle on each press and presents);
// - how much faster than real time every script in tests/scenarios plays.
//
// The presses are real X input: xdotool has the X server make them as from
// a mouse, so they reach the program over its X connection and wake its
// loop from its wait, as a player's do. Events pushed into SDL's queue would
// skip both. A press's time starts when SDL reads it from the X connection
// and queues it, the moment SDL stamps it (taken by an event watch with the
// performance counter); before that it is the X server's and the kernel's,
// alike for both programs. SDL's own stamp counts whole milliseconds, too
// coarse for a median of well under one; the mean of the same times in
// those stamps is printed below the mean as a check: truncation at both
// ends cancels out on average.
//
// Each figure comes from a fresh child process; game and bare runs
// alternate, each round starting with the other one, so that a machine
// slowing down or speeding up weighs on both alike.
#include "app/scenario.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_game.h"
#include "platform/sdl/sdl_windows.h"
#include "runtime/runtime.h"
#include "screens/screens.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace valdrin;

constexpr double kSettleSeconds = 1.0;
constexpr double kCpuSeconds = 10.0;
constexpr int kStartsPerRound = 3;
constexpr int kPresses = 300;
constexpr const char* kPressGap = "0.015";  // seconds

struct TimerRun {
    int interval;
    int ticks;
};
constexpr TimerRun kTimerRuns[] = { { 11, 500 }, { 26, 300 }, { 65, 120 } };

std::int64_t monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Uint32 push_quit(Uint32, void*)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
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

// --- Input latency --------------------------------------------------------

// Each left press is timed from the moment SDL reads it from the X
// connection and queues it (when SDL stamps it) to the return of the next
// frame's SDL_RenderPresent. Other input before that frame means the press
// drew nothing: it counts as missed rather than borrowing a later frame.
struct PressTimes {
    std::optional<Uint64> pending;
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
        g_press.pending = SDL_GetPerformanceCounter();
        g_press.pending_ticks = ev->button.timestamp;
    } else if ((ev->type == SDL_MOUSEBUTTONUP || ev->type == SDL_MOUSEMOTION) && g_press.pending) {
        ++g_press.missed;
        g_press.pending.reset();
    }
    return 0;
}

void press_presented()
{
    if (!g_press.pending)
        return;
    const Uint64 ticks = SDL_GetPerformanceCounter() - *g_press.pending;
    g_press.ms.push_back(double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()));
    g_press.tick_ms.push_back(SDL_GetTicks() - g_press.pending_ticks);
    g_press.pending.reset();
}

// Median, 99th percentile and worst in ms, presses timed, presses missed,
// the mean, and the mean of the same times counted in SDL's
// whole-millisecond stamps.
void print_press_times()
{
    std::vector<double>& ms = g_press.ms;
    if (ms.empty()) {
        std::printf("no presses timed, %d missed\n", g_press.missed);
        return;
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
}

// --- Replay ---------------------------------------------------------------

std::vector<std::filesystem::path> scenario_scripts()
{
    std::vector<std::filesystem::path> scripts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(VALDRIN_SOURCE_DIR "/tests/scenarios", ec))
        if (entry.path().extension() == ".scn")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// Plays every script once, without a trace; prints the virtual ms played,
// the wall seconds taken, the scripts played and those that failed.
int replay()
{
    Millis virtual_ms = 0;
    double wall = 0;
    int played = 0, failed = 0;
    for (const auto& path : scenario_scripts()) {
        std::ifstream file(path);
        std::stringstream script;
        script << file.rdbuf();
        Trace trace;
        ScenarioOptions options;
        options.trace = &trace;
        options.pointer_dir = VALDRIN_SOURCE_DIR "/assets/files";
        Millis ended_at = 0;
        options.at_end = [&](Runtime& rt) { ended_at = rt.now(); };
        std::ostringstream report;
        const std::int64_t started = monotonic_ns();
        const int rc = run_scenario(screens::game_catalog(), script, path.string(), report, options);
        wall += double(monotonic_ns() - started) / 1e9;
        virtual_ms += ended_at;
        ++played;
        if (rc != 0) {
            ++failed;
            std::fprintf(stderr, "sdl_bench: %s", report.str().c_str());
        }
    }
    std::printf("%lld %.6f %d %d\n", static_cast<long long>(virtual_ms), wall, played, failed);
    return 0;
}

// --- Children ---------------------------------------------------------------

// The times of frames presented, on the steady clock, for the parent to
// count those within its own span.
std::vector<std::int64_t> g_presented;

// The first window's size, whether it is at full screen, and the display's size.
std::string g_window_seen;

std::string window_seen()
{
    SDL_DisplayMode display {};
    SDL_GetDesktopDisplayMode(0, &display);
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            return "window " + std::to_string(w) + " " + std::to_string(h) + " " + (full ? "full" : "windowed") + " "
                + std::to_string(display.w) + " " + std::to_string(display.h);
        }
    return "window 0 0 none 0 0";
}

void print_presented()
{
    std::printf("%s\n", g_window_seen.c_str());
    std::printf("presented");
    for (const std::int64_t ns : g_presented)
        std::printf(" %lld", static_cast<long long>(ns));
    std::printf("\n");
}

int child(int argc, char** argv)
{
    const std::string mode = argv[2];
    sdl::GameOptions options;
    options.mute = true;
    sdl::GameHooks hooks;
    // The last argument may ask for the whole game in one window, or that at full screen.
    const std::string last = argv[argc - 1];
    if (last == "one" || last == "full")
        options.window_mode = sdl::WindowMode::One;
    options.full_screen = last == "full";
    if (mode == "first-frame" && argc >= 4) {
        const std::int64_t started = std::atoll(argv[3]);
        hooks.first_frame = [started] {
            std::printf("%.2f\n", double(monotonic_ns() - started) / 1e6);
            push_quit(0, nullptr);
        };
        // start1 has only a 2 s timer: the quit comes long before it.
        return sdl::run_sdl_game(screens::game_catalog(), options, hooks);
    }
    if (mode == "cpu") {
        // The game's own hub, silent; only its 26 ms and 111 ms timers run
        // until SIGTERM ends the game. The parent counts the CPU it uses.
        hooks.first_frame = [] {
            g_window_seen = window_seen();
            std::printf("ready\n");
            std::fflush(stdout);
        };
        hooks.presented = [] { g_presented.push_back(monotonic_ns()); };
        options.first_screen = "vyber";
        const int rc = sdl::run_sdl_game(screens::game_catalog(), options, hooks);
        print_presented();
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
    if (mode == "latency") {
        // The main menu, whose "Info" button the parent presses with real X
        // input; it says where the window and the button are, in pixels.
        static Runtime* runtime = nullptr;
        static sdl::SdlWindows* windows = nullptr;
        options.first_screen = "Menu";
        hooks.started = [](const sdl::GameParts& p) {
            runtime = &p.runtime;
            windows = &p.windows;
            windows->on_present = press_presented;
            SDL_AddEventWatch(watch_input, nullptr);
        };
        hooks.first_frame = [] {
            const Screen* menu = runtime->find("Menu");
            const Widget* button = menu ? menu->find("Command2") : nullptr;
            SDL_Window* window = menu ? windows->sdl_window(*menu) : nullptr;
            if (!button || !window) {
                std::printf("no menu\n");
                push_quit(0, nullptr);
                return;
            }
            const auto px = [](Twips t) { return int(std::lround(t * windows->scale() / kTwipsPerPixel)); };
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &w, &h);
            std::printf("ready %d %d %d %d %d %d %d %d\n", x, y, w, h, px(button->props.left),
                px(button->props.top), px(button->props.width), px(button->props.height));
            std::fflush(stdout);
        };
        const int rc = sdl::run_sdl_game(screens::game_catalog(), options, hooks);
        print_press_times();
        return rc;
    }
    if (mode == "replay")
        return replay();
    std::fprintf(stderr, "sdl_bench: unknown child mode %s\n", mode.c_str());
    return 2;
}

struct ChildResult {
    std::string out;
    long max_rss_kb { 0 };
    int status { -1 };
};

// Runs PROGRAM (a path, or a name looked up in PATH) with ARGS and collects what it prints; `meanwhile`, when
// given, is called with the running child and the read end of its output.
ChildResult run_program(const std::string& program, const std::vector<std::string>& args,
    const std::function<void(pid_t, int)>& meanwhile = {})
{
    std::vector<std::string> copy = args;
    copy.insert(copy.begin(), program);
    std::vector<char*> argv;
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
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        return r;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fd[1]);
    if (meanwhile)
        meanwhile(pid, pipe_fd[0]);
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

std::string g_self;
std::string g_bare;

// The CPU time all threads of a process have used so far, from the
// scheduler's own count in nanoseconds.
double process_cpu_seconds(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long on_cpu_ns = 0;
        if (stat >> on_cpu_ns)
            total += double(on_cpu_ns) / 1e9;
    }
    return total;
}

struct IdleCpu {
    std::optional<double> percent;  // of a core
    std::optional<int> frames;      // presented while counted
    std::string window;             // "W H full|windowed DISPLAY_W DISPLAY_H"
};

// Starts a child that prints "ready" once its window is up, lets it settle,
// counts the CPU it uses over kCpuSeconds from the outside, so that nothing
// in it changes for the count, and ends it with SIGTERM. The child says
// when it presented frames as it ends ("presented NS..."): those within the
// count are counted too.
IdleCpu idle_cpu(const std::string& program, const std::vector<std::string>& args)
{
    std::optional<double> percent;
    std::int64_t span_from = 0, span_to = 0;
    const ChildResult r = run_program(program, args, [&](pid_t pid, int out) {
        std::string line;
        char c = 0;
        while (read(out, &c, 1) == 1 && c != '\n')
            line += c;
        if (line == "ready") {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
            const double cpu_before = process_cpu_seconds(pid);
            span_from = monotonic_ns();
            std::this_thread::sleep_for(std::chrono::duration<double>(kCpuSeconds));
            const double cpu = process_cpu_seconds(pid) - cpu_before;
            span_to = monotonic_ns();
            percent = 100.0 * cpu / (double(span_to - span_from) / 1e9);
        }
        kill(pid, SIGTERM);
    });
    IdleCpu idle { percent, std::nullopt, {} };
    std::istringstream rest(r.out);
    for (std::string word; rest >> word;)
        if (word == "window") {
            std::getline(rest, idle.window);
        } else if (word == "presented") {
            idle.frames = 0;
            for (long long ns = 0; rest >> ns;)
                *idle.frames += ns >= span_from && ns <= span_to;
        }
    return idle;
}

// Where a latency child's window is on the screen and the button in it,
// in pixels, as its "ready" line says. Until the game has said it: the main
// menu and its "Info" button at scale 1.
struct PressGeometry {
    int x { 0 }, y { 0 }, width { 120 }, height { 212 };
    int button_x { 0 }, button_y { 96 }, button_width { 121 }, button_height { 33 };
};

// Presses the child's button kPresses times with real X input through
// xdotool, once the child says it is ready, then ends the child with
// SIGTERM. Between press and release the pointer leaves the button, so
// that the game takes no click and stays on its menu; each move waits
// kPressGap, far longer than a frame takes, so that every press finds the
// program idle, as a player's does.
ChildResult press_latency(const std::string& program, const std::vector<std::string>& args, PressGeometry& seen)
{
    return run_program(program, args, [&](pid_t pid, int out) {
        std::string line;
        char c = 0;
        while (read(out, &c, 1) == 1 && c != '\n')
            line += c;
        PressGeometry g;
        if (std::sscanf(line.c_str(), "ready %d %d %d %d %d %d %d %d", &g.x, &g.y, &g.width, &g.height, &g.button_x,
                &g.button_y, &g.button_width, &g.button_height)
            == 8) {
            seen = g;
            const std::string on_x = std::to_string(g.x + g.button_x + g.button_width / 2);
            const std::string on_y = std::to_string(g.y + g.button_y + g.button_height / 2);
            // Above the button: the menu's logo, which takes no clicks.
            const std::string off_x = std::to_string(g.x + g.width / 2);
            const std::string off_y = std::to_string(g.y + g.button_y / 2);
            std::vector<std::string> script = { "mousemove", on_x, on_y, "sleep", "0.3" };
            for (int i = 0; i < kPresses; ++i)
                script.insert(script.end(),
                    { "mousedown", "1", "sleep", kPressGap, "mousemove", off_x, off_y, "sleep", kPressGap, "mouseup",
                        "1", "sleep", kPressGap, "mousemove", on_x, on_y, "sleep", kPressGap });
            if (const ChildResult x = run_program("xdotool", script); x.status != 0)
                std::printf("latency: xdotool failed (status %d); is it installed?\n", x.status);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } else {
            std::printf("latency: no window (%s)\n", line.c_str());
        }
        kill(pid, SIGTERM);
    });
}

// The same job, in the game and in the bare program.
ChildResult run_game(std::vector<std::string> args)
{
    args.insert(args.begin(), "--child");
    return run_program(g_self, args);
}
ChildResult run_bare(const std::vector<std::string>& args) { return run_program(g_bare, args); }

// --- Figures ----------------------------------------------------------------

std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A game figure and its bare figure, runs of each.
struct Pair {
    std::vector<double> game, bare;
};

void print_header()
{
    std::printf("%-34s %10s %10s %7s  %s\n", "figure (median)", "game", "bare SDL", "ratio", "target");
}

void print_row(const char* what, const Pair& p, const char* target, int decimals = 2)
{
    const auto g = median(p.game), b = median(p.bare);
    char game[32] = "-", bare[32] = "-", ratio[32] = "-";
    if (g)
        std::snprintf(game, sizeof game, "%.*f", decimals, *g);
    if (b)
        std::snprintf(bare, sizeof bare, "%.*f", decimals, *b);
    if (g && b && *b > 0.0005)
        std::snprintf(ratio, sizeof ratio, "%.*f", *g / *b >= 100 ? 0 : 2, *g / *b);
    std::printf("%-34s %10s %10s %7s  %s\n", what, game, bare, ratio, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    // Figures named after ROUNDS are the only ones taken: start, start-one, cpu, cpu-one, cpu-full, timers,
    // latency, replay.
    std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    const auto wanted = [&](const char* figure) { return only.empty() || std::ranges::find(only, figure) != only.end(); };
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    g_self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    g_bare = (std::filesystem::path(g_self).parent_path() / "bare_sdl_baseline").string();
    const char* display = std::getenv("DISPLAY");
    std::printf("sdl_bench on DISPLAY=%s (%s), %ld cores; %d rounds, game and bare SDL2 alternating\n",
        display ? display : "(none)", display ? "an X server" : "no display: the game will refuse to start",
        sysconf(_SC_NPROCESSORS_ONLN), rounds);
    if (access(g_bare.c_str(), X_OK) != 0)
        std::printf("no %s: build the target bare_sdl_baseline\n", g_bare.c_str());

    Pair start, memory, cpu, replay_speed;
    // The same in one window, and in one window at full screen.
    Pair start_one, memory_one, cpu_one, cpu_full;
    Pair frames_idle, frames_idle_one, frames_idle_full;
    std::pair<std::string, std::string> full_window;  // as the game and the bare program saw it
    Pair press_median, press_p99, press_mean, press_stamps, presses_timed, presses_missed;
    PressGeometry press_geometry;
    std::vector<Pair> late_median(std::size(kTimerRuns)), late_p99(std::size(kTimerRuns));
    int scripts = 0, failed_scripts = 0;
    double replayed_virtual_s = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool game_first = round % 2 == 0;
        // Runs the game's side and the bare side of one job, in this round's order.
        const auto both = [&](const auto& game_side, const auto& bare_side) {
            if (game_first) {
                game_side();
                bare_side();
            } else {
                bare_side();
                game_side();
            }
        };
        const auto take_start = [](std::vector<double>& starts, std::vector<double>& rss, const ChildResult& r) {
            if (!r.out.empty()) {
                starts.push_back(std::atof(r.out.c_str()));
                rss.push_back(double(r.max_rss_kb) / 1024.0);
            }
        };
        for (int i = 0; wanted("start") && i < kStartsPerRound; ++i)
            both([&] { take_start(start.game, memory.game, run_game({ "first-frame", std::to_string(monotonic_ns()) })); },
                [&] { take_start(start.bare, memory.bare, run_bare({ "first-frame", std::to_string(monotonic_ns()) })); });
        for (int i = 0; wanted("start-one") && i < kStartsPerRound; ++i)
            both(
                [&] {
                    take_start(start_one.game, memory_one.game,
                        run_game({ "first-frame", std::to_string(monotonic_ns()), "one" }));
                },
                [&] {
                    // The bare program's window as large as the game's one window.
                    take_start(start_one.bare, memory_one.bare,
                        run_bare({ "first-frame", std::to_string(monotonic_ns()), "800", "600" }));
                });
        const auto take_cpu = [&](Pair& into, Pair& frames, bool game, const IdleCpu& idle) {
            if (&into == &cpu_full)
                (game ? full_window.first : full_window.second) = idle.window;
            if (idle.percent)
                (game ? into.game : into.bare).push_back(*idle.percent);
            else
                std::printf("CPU: no figure\n");
            if (idle.frames)
                (game ? frames.game : frames.bare).push_back(double(*idle.frames));
        };
        struct CpuFigure {
            const char* name;
            const char* window;  // the last argument of both programs
            Pair& cpu;
            Pair& frames;
        };
        for (const CpuFigure& f : { CpuFigure { "cpu", "", cpu, frames_idle },
                 CpuFigure { "cpu-one", "one", cpu_one, frames_idle_one },
                 CpuFigure { "cpu-full", "full", cpu_full, frames_idle_full } }) {
            if (!wanted(f.name))
                continue;
            std::vector<std::string> game_args = { "--child", "cpu" }, bare_args = { "cpu" };
            if (*f.window)
                game_args.push_back(f.window);
            if (*f.window)
                bare_args.push_back(f.window);
            both([&] { take_cpu(f.cpu, f.frames, true, idle_cpu(g_self, game_args)); },
                [&] { take_cpu(f.cpu, f.frames, false, idle_cpu(g_bare, bare_args)); });
        }
        for (std::size_t t = 0; wanted("timers") && t < std::size(kTimerRuns); ++t) {
            const auto take = [&](bool game, const ChildResult& r) {
                double med = 0, p99 = 0, worst = 0;
                std::size_t n = 0;
                if (std::sscanf(r.out.c_str(), "%lf %lf %lf %zu", &med, &p99, &worst, &n) == 4) {
                    (game ? late_median[t].game : late_median[t].bare).push_back(med);
                    (game ? late_p99[t].game : late_p99[t].bare).push_back(p99);
                } else {
                    std::printf("timer %d ms: no figure (%s)\n", kTimerRuns[t].interval, r.out.c_str());
                }
            };
            const std::vector<std::string> args
                = { "lateness", std::to_string(kTimerRuns[t].interval), std::to_string(kTimerRuns[t].ticks) };
            both([&] { take(true, run_game(args)); }, [&] { take(false, run_bare(args)); });
        }
        if (wanted("latency")) {
            const auto take = [&](bool game, const ChildResult& r) {
                double med = 0, p99 = 0, worst = 0, mean = 0, stamps = 0;
                std::size_t n = 0;
                int missed = 0;
                if (std::sscanf(r.out.c_str(), "%lf %lf %lf %zu %d %lf %lf", &med, &p99, &worst, &n, &missed, &mean,
                        &stamps)
                    == 7) {
                    (game ? press_median.game : press_median.bare).push_back(med);
                    (game ? press_p99.game : press_p99.bare).push_back(p99);
                    (game ? press_mean.game : press_mean.bare).push_back(mean);
                    (game ? press_stamps.game : press_stamps.bare).push_back(stamps);
                    (game ? presses_timed.game : presses_timed.bare).push_back(double(n));
                    (game ? presses_missed.game : presses_missed.bare).push_back(double(missed));
                } else {
                    std::printf("latency: no figure (%s)\n", r.out.c_str());
                }
            };
            both([&] { take(true, press_latency(g_self, { "--child", "latency" }, press_geometry)); },
                [&] {
                    const PressGeometry& g = press_geometry;
                    take(false,
                        press_latency(g_bare,
                            { "latency", std::to_string(g.width), std::to_string(g.height), std::to_string(g.button_x),
                                std::to_string(g.button_y), std::to_string(g.button_width),
                                std::to_string(g.button_height) },
                            press_geometry));
                });
        }
        if (wanted("replay")) {
            const auto r = run_game({ "replay" });
            long long virtual_ms = 0;
            double wall = 0;
            if (std::sscanf(r.out.c_str(), "%lld %lf %d %d", &virtual_ms, &wall, &scripts, &failed_scripts) == 4
                && wall > 0) {
                replay_speed.game.push_back(double(virtual_ms) / 1000.0 / wall);
                replay_speed.bare.push_back(1.0);
                replayed_virtual_s = double(virtual_ms) / 1000.0;
            } else {
                std::printf("replay: no figure (%s)\n", r.out.c_str());
            }
        }
        std::printf("round %d of %d done\n", round + 1, rounds);
        std::fflush(stdout);
    }

    std::printf("\n");
    print_header();
    const auto each_round = [](const Pair& p) {
        if (p.game.empty() || p.game.size() != p.bare.size())
            return;
        std::printf("%-34s", "  ratio in each round");
        for (std::size_t i = 0; i < p.game.size(); ++i)
            std::printf(" %.2f", p.bare[i] > 0 ? p.game[i] / p.bare[i] : 0.0);
        std::printf("\n");
    };
    print_row("start to first frame (ms)", start, "ratio <= 1.2", 1);
    print_row("peak memory (MB)", memory, "ratio <= 1.2", 1);
    print_row("CPU with the hub open (% of a core)", cpu, "ratio <= 1.1", 3);
    each_round(cpu);
    print_row("  frames presented while counted", frames_idle, "", 0);
    print_row("one window: start (ms)", start_one, "ratio <= 1.2", 1);
    print_row("one window: peak memory (MB)", memory_one, "ratio <= 1.2", 1);
    print_row("one window: CPU, hub open (%)", cpu_one, "ratio <= 1.1", 3);
    each_round(cpu_one);
    print_row("  frames presented while counted", frames_idle_one, "", 0);
    print_row("full screen: CPU, hub open (%)", cpu_full, "ratio <= 1.1", 3);
    each_round(cpu_full);
    print_row("  frames presented while counted", frames_idle_full, "", 0);
    if (!cpu_full.game.empty() || !cpu_full.bare.empty())
        std::printf("full screen: window and display (W H state W H): game%s, bare%s\n", full_window.first.c_str(),
            full_window.second.c_str());
    for (std::size_t t = 0; t < std::size(kTimerRuns); ++t) {
        char what[64];
        std::snprintf(what, sizeof what, "timer %d ms lateness, median (ms)", kTimerRuns[t].interval);
        print_row(what, late_median[t], "game <= 1 ms", 3);
        std::snprintf(what, sizeof what, "timer %d ms lateness, 99th pct (ms)", kTimerRuns[t].interval);
        print_row(what, late_p99[t], "", 3);
    }
    print_row("press to frame, median (ms)", press_median, "game <= 2 ms, ratio <= 1.2", 3);
    print_row("press to frame, 99th pct (ms)", press_p99, "", 3);
    print_row("press to frame, mean (ms)", press_mean, "", 3);
    print_row("  the same in SDL's ms stamps", press_stamps, "a check", 3);
    print_row("  presses timed of each run", presses_timed, "", 0);
    print_row("  presses that drew nothing", presses_missed, "", 0);
    print_row("replay (x real time)", replay_speed, "game >= 2000", 0);
    std::printf("replay: %d scripts of tests/scenarios, %.0f s of game time, no trace written%s\n", scripts,
        replayed_virtual_s, failed_scripts ? "; SOME SCRIPTS FAILED, see above" : "");
    return 0;
}
