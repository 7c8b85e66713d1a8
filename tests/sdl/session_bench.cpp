// Figures for keeping the player's session, not a test:
//   tests/sdl/with-xvfb.sh BUILD/tests/sdl/session_bench [ROUNDS]
// - keeping the late game (every world done, the bonus paid, a credit maker
//   running, the shop and Mission 1 open): the text made from the runtime,
//   and that text written to its file as the game writes it (a temporary
//   file, flushed to the disk, renamed over); median and slowest, and the
//   file's size;
// - from asking for the game to its first frame on screen, a plain start and
//   a start that brings that late game back, alternating in the same process
//   and on the same X server (the difference is what resuming costs), in
//   separate windows and in one window.
#include "app/scenario.h"
#include "app/session_file.h"
#include "platform/headless/headless_game.h"
#include "platform/sdl/sdl_game.h"
#include "screens/screens.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

using namespace valdrin;

namespace {

constexpr const char* kLateGame = R"(show vyber
set vyber.Command1.Enabled "false"
set vyber.Command1.Caption "COMPLETE"
set vyber.Command2.Enabled "false"
set vyber.Command2.Caption "COMPLETE"
set vyber.Command3.Enabled "false"
set vyber.Command3.Caption "COMPLETE"
set vyber.Command4.Enabled "false"
set vyber.Command4.Caption "COMPLETE"
set vyber.Command5.Enabled "false"
set vyber.Command5.Caption "COMPLETE"
set vyber.Label3.Caption "1830"
set vyber.Timer2.Enabled "true"
wait 2000
msgbox ok
click vyber.Command6
click vyber.Image2
wait 1000
)";

double now_ms()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v.empty() ? 0 : v[v.size() / 2];
}

// The late game kept as text, played by the scenario runner.
std::string late_game(const std::filesystem::path& folder)
{
    const std::string file = (folder / "late.json").string();
    std::istringstream script(std::string(kLateGame) + "save \"" + file + "\"\n");
    std::ostringstream report;
    ScenarioOptions options;
    options.pointer_dir = VALDRIN_SOURCE_DIR "/assets/files";
    if (run_scenario(screens::game_catalog(), script, "late game", report, options) != 0) {
        std::cerr << report.str();
        std::exit(1);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Milliseconds from asking for the game to its first frame; the game then quits.
double start_to_first_frame(const std::string* kept, sdl::WindowMode mode)
{
    sdl::GameOptions options;
    options.mute = true;
    options.window_mode = mode;
    if (kept)
        options.begin = [kept](Runtime& rt) { rt.restore(*kept); };
    sdl::GameHooks hooks;
    const double asked = now_ms();
    double first = 0;
    hooks.first_frame = [&] {
        first = now_ms() - asked;
        SDL_Event quit {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    sdl::run_sdl_game(screens::game_catalog(), options, hooks);
    return first;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "valdrin-session-bench";
    std::filesystem::create_directories(folder);
    const std::string kept = late_game(folder);

    headless::Game game(screens::game_catalog());
    game.rt.restore(kept);
    std::vector<double> make, write;
    std::ostringstream said;
    app::SessionFile file(folder / "session.json", said);
    for (int i = 0; i < 200; ++i) {
        const double t0 = now_ms();
        const std::string text = game.rt.save();
        const double t1 = now_ms();
        file.save(text);
        const double t2 = now_ms();
        make.push_back(t1 - t0);
        write.push_back(t2 - t1);
    }
    std::vector<double> both;
    for (std::size_t i = 0; i < make.size(); ++i)
        both.push_back(make[i] + write[i]);
    std::printf("session_bench: the late game kept (%zu bytes, goal <= 65536)\n", kept.size());
    std::printf("  text from the runtime: median %.3f ms, slowest %.3f ms\n", median(make), *std::ranges::max_element(make));
    std::printf("  written to its file:   median %.3f ms, slowest %.3f ms\n", median(write), *std::ranges::max_element(write));
    std::printf("  both:                  median %.3f ms (goal <= 1 ms)\n", median(both));
    if (!said.str().empty())
        std::printf("  the file said: %s", said.str().c_str());

    for (const auto mode : { sdl::WindowMode::Separate, sdl::WindowMode::One }) {
        std::vector<double> plain, resumed;
        for (int round = 0; round < rounds; ++round) {
            // Each round starts with the other one.
            if (round % 2 == 0) {
                plain.push_back(start_to_first_frame(nullptr, mode));
                resumed.push_back(start_to_first_frame(&kept, mode));
            } else {
                resumed.push_back(start_to_first_frame(&kept, mode));
                plain.push_back(start_to_first_frame(nullptr, mode));
            }
        }
        std::printf("%s: start to first frame over %d rounds: plain %.1f ms, resumed %.1f ms, difference %.1f ms "
                    "(goal <= 10 ms)\n",
            mode == sdl::WindowMode::One ? "one window" : "separate windows", rounds, median(plain), median(resumed),
            median(resumed) - median(plain));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
