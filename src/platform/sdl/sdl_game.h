// The windowed game: SDL set up, the windows, the sound, the runtime and
// the event loop, from start to end.
#pragma once

#include "runtime/catalog.h"
#include "runtime/runtime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdrin::sdl {

class SdlWindows;
class SteadyClock;

// Every screen its own desktop window, or the whole game in one.
enum class WindowMode { Separate, One };

struct GameOptions {
    std::optional<WindowMode> window_mode {};  // none: one window where the video driver cannot place windows
    std::optional<float> scale {};  // none: the largest scale in quarters that suits the display
    std::string trace_file {};  // empty: no trace
    bool mute { false };
    std::string first_screen { "start1" };
    std::string icon {};  // the game's icon picture, for windows without one of their own
    bool full_screen { false };  // one window only: start at full screen
    // Keeps the player's session as the game goes; none keeps nothing.
    GameKeeper* keeper { nullptr };
    // How the game begins, once its windows can be made: a kept game
    // restored, say. None shows `first_screen`.
    std::function<void(Runtime&)> begin {};
    std::string screenshot_dir {};  // where F12 puts its pictures (made when first needed)
    // The player turned music and sound off or on (M), or switched full
    // screen (F11, Alt+Enter): the choice is kept for the next start.
    std::function<void(bool muted)> mute_changed {};
    std::function<void(bool full_screen)> full_screen_changed {};
};

// The running game's parts, for measurements.
struct GameParts {
    Runtime& runtime;
    SdlWindows& windows;
    const SteadyClock& clock;
};

// Ways for measurements to look inside a running game.
struct GameHooks {
    // Once everything is set up, before the first screen is shown.
    std::function<void(const GameParts&)> started {};
    // After the first frame reached the screen.
    std::function<void()> first_frame {};
    // After every frame reached the screen.
    std::function<void()> presented {};
};

// Where files are looked for. Layout pictures: an installed game's
// `../share/valdrin` beside its `bin` folder, and nothing else; otherwise
// the source tree's assets (known at build time), then an `assets` folder
// beside the program. Files named at run time (pointers, sounds): the
// working directory, the program's folder, then the `files` folder of that
// asset folder.
std::string program_dir();
std::vector<std::string> asset_roots();
std::vector<std::string> picture_dirs();
std::vector<std::string> runtime_file_dirs();

// Plays the game until it ends; returns the process exit code. Problems
// that stop it before it starts (no display, no window) are said in one
// line on stderr.
int run_sdl_game(const ScreenCatalog& catalog, const GameOptions& options, const GameHooks& hooks = {});

} // namespace valdrin::sdl
