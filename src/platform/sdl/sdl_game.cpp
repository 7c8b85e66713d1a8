#include "sdl_game.h"

#include "audio/sdl_audio.h"
#include "display_fit.h"
#include "event_loop.h"
#include "fonts.h"
#include "pictures.h"
#include "runtime/runtime.h"
#include "sdl_surface.h"
#include "sdl_windows.h"
#include "x11_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#ifndef VALDRIN_ASSET_DIR
#define VALDRIN_ASSET_DIR ""
#endif
#ifndef VALDRIN_INSTALLED_DATA_DIR
#define VALDRIN_INSTALLED_DATA_DIR "../share/valdrin"
#endif

namespace valdrin::sdl {

namespace {

bool env_set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

// Without a display SDL quietly falls back to a driver that draws nowhere;
// the player would see nothing at all. A driver asked for by name is fine.
enum class SdlVideo { NotStarted, Started };

bool video_driver_usable(SdlVideo video)
{
    if (env_set("SDL_VIDEODRIVER"))
        return true;
    if (video == SdlVideo::NotStarted)
        return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver != "offscreen" && driver != "dummy";
}

// Why there is no display to show the game on, in one line.
std::string no_display_message()
{
    std::string named;
    for (const char* variable : { "WAYLAND_DISPLAY", "DISPLAY" })
        if (env_set(variable))
            named += std::string(named.empty() ? "" : " or ") + variable + " ('" + std::getenv(variable) + "')";
    if (!named.empty())
        return "valdrin: cannot reach the display named in " + named
            + "; is a display server running there, and may this user use it?\n";
    return "valdrin: no display to show the game on (DISPLAY is not set); start it in a desktop session, "
           "or name a video driver in SDL_VIDEODRIVER\n";
}

// SDL and its helpers, shut down in reverse.
struct SdlSession {
    bool video { false };
    bool ttf { false };
    ~SdlSession()
    {
        if (ttf)
            TTF_Quit();
        IMG_Quit();
        if (video)
            SDL_Quit();
    }
};

} // namespace

std::string program_dir()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::vector<std::string> asset_roots()
{
    const std::string here = program_dir();
    // An installed game uses its installed files only, wherever it was built.
    const auto installed = (std::filesystem::path(here) / VALDRIN_INSTALLED_DATA_DIR).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(installed / "pictures", ec))
        return { installed.string() };
    std::vector<std::string> roots;
    if (*VALDRIN_ASSET_DIR)
        roots.emplace_back(VALDRIN_ASSET_DIR);
    roots.push_back(here + "/assets");
    return roots;
}

std::vector<std::string> picture_dirs()
{
    std::vector<std::string> dirs;
    for (const std::string& root : asset_roots()) {
        dirs.push_back(root + "/pictures");
        // Some layout pictures are the pointer files themselves.
        dirs.push_back(root + "/files");
    }
    return dirs;
}

std::vector<std::string> runtime_file_dirs()
{
    std::vector<std::string> dirs { ".", program_dir() };
    for (const std::string& root : asset_roots())
        dirs.push_back(root + "/files");
    return dirs;
}

int run_sdl_game(const ScreenCatalog& catalog, const GameOptions& options, const GameHooks& hooks)
{
    if (!video_driver_usable(SdlVideo::NotStarted)) {
        std::cerr << no_display_message();
        return 1;
    }
    // The software renderer starts fast and small; the accelerated path
    // would go through software OpenGL here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The game decides when it ends, not the last window closing.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    // An X display named in DISPLAY is the one to use: should it not answer,
    // say so rather than let SDL try Wayland and then draw nowhere.
    const bool x_display_only = !env_set("SDL_VIDEODRIVER") && !env_set("WAYLAND_DISPLAY");
    if (x_display_only)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");

    SdlSession session;
    if (start_video() != 0) {
        if (x_display_only)
            std::cerr << "valdrin: cannot reach the display '" << std::getenv("DISPLAY")
                      << "' named in DISPLAY; is an X server running there, and may this user use it?\n";
        else
            std::cerr << "valdrin: cannot open a window: " << SDL_GetError() << '\n';
        return 1;
    }
    session.video = true;
    if (!video_driver_usable(SdlVideo::Started)) {
        std::cerr << no_display_message();
        return 1;
    }
    if (TTF_Init() == 0)
        session.ttf = true;
    else
        std::cerr << "valdrin: cannot draw text: " << TTF_GetError() << '\n';

    Trace trace;
    if (!options.trace_file.empty() && !trace.open(options.trace_file)) {
        std::cerr << "valdrin: cannot write the trace " << options.trace_file << " (" << trace.error() << ")\n";
        return 2;
    }
    AudioOptions audio_options;
    audio_options.mute = options.mute;
    audio_options.search_dirs = runtime_file_dirs();
    const std::unique_ptr<AudioDevice> audio = make_sdl_audio(audio_options);

    // The screens go on the first display, as large as asked and as fits.
    SDL_Rect usable {};
    std::optional<DisplayArea> area;
    ScaleChoice choice { options.scale.value_or(kSmallestScale) };
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        area = DisplayArea { usable.x, usable.y, usable.w, usable.h };
        choice = choose_scale(options.scale, *area, window_extents(catalog));
        if (!choice.note.empty())
            std::cerr << choice.note << '\n';
    }

    // The keys of the game's own. Without a folder named for screenshots,
    // VALDRIN_SCREENSHOT_DIR names one (the tests' way in).
    const auto keys = [&] {
        PlayerKeys keys { audio.get(), options.mute, options.screenshot_dir, options.mute_changed,
            options.full_screen_changed };
        if (keys.screenshot_dir.empty() && env_set("VALDRIN_SCREENSHOT_DIR"))
            keys.screenshot_dir = std::getenv("VALDRIN_SCREENSHOT_DIR");
        return keys;
    };

    PictureStore pictures(picture_dirs(), runtime_file_dirs());
    FontBook fonts(choice.scale);
    SteadyClock clock;
    // Wayland lets no program place its windows: there the game keeps to one.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const WindowMode mode = options.window_mode.value_or(driver == "wayland" ? WindowMode::One : WindowMode::Separate);
    // A window that cannot be made ends the game before it starts.
    const auto play = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const WindowFailure& e) {
            std::cerr << "valdrin: " << e.what() << '\n';
            return 1;
        }
        return 0;
    };
    // A kept game comes back in place of the first screen, when the caller
    // has one.
    const auto begin = [&](Runtime& runtime) {
        runtime.set_keeper(options.keeper);
        if (options.begin)
            options.begin(runtime);
        else
            runtime.start(options.first_screen);
    };
    if (mode == WindowMode::One)
        return play([&] {
            // The surface holds the largest screen.
            int width = 0;
            int height = 0;
            for (const std::string_view name : catalog.names()) {
                const SDL_Point size = window_size(catalog.find(name)->window, choice.scale);
                width = std::max(width, size.x);
                height = std::max(height, size.y);
            }
            SdlSurface surface(pictures, fonts, width, height);
            surface.on_first_frame = hooks.first_frame;
            surface.on_present = hooks.presented;
            if (options.full_screen)
                surface.toggle_full_screen();
            Runtime runtime(catalog, Platform { clock, surface, *audio }, &trace);
            surface.attach(runtime);
            SdlEventLoop loop(runtime, surface, clock, keys());
            begin(runtime);
            loop.run();
        });
    return play([&] {
        SdlWindows windows(pictures, fonts);
        windows.set_game_icon(options.icon);
        if (area)
            windows.set_display_area(*area);
        windows.on_first_frame = hooks.first_frame;
        windows.on_present = hooks.presented;
        Runtime runtime(catalog, Platform { clock, windows, *audio }, &trace);
        SdlEventLoop loop(runtime, windows, clock, keys());
        if (hooks.started)
            hooks.started(GameParts { runtime, windows, clock });
        begin(runtime);
        loop.run();
    });
}

} // namespace valdrin::sdl
