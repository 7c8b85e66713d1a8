// valdrin: the game in real windows.
#include "platform/sdl/display_fit.h"
#include "platform/sdl/sdl_game.h"
#include "screens/assets.h"
#include "screens/screens.h"

#include <charconv>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kUsage
    = "usage: valdrin [--scale N] [--one-window | --separate-windows] [--trace FILE] [--mute] [--help] [--version]\n"
      "  --scale N     draw every screen N times larger (1 to 4, fractions allowed); a scale\n"
      "                at which the largest screens would not fit the display is lowered to\n"
      "                the largest that fits, and the game says so\n"
      "  --one-window  the whole game in one window, each screen a window inside it with its own\n"
      "                title bar: drag a title bar to move it; F11 or Alt+Enter switch full screen\n"
      "  --separate-windows  every screen its own desktop window (the default on X11; on\n"
      "                Wayland, which lets no program place its windows, one window is the default)\n"
      "  --trace FILE  write every screen, handler and property change to FILE, one JSON object a line\n"
      "  --mute        play no music or sound\n"
      "Without --scale the game picks the largest whole scale at which its largest screens\n"
      "take at most three quarters of the display: 1 on 1920 x 1080, 2 on 3840 x 2160.\n"
      "Sound and pointer files are looked for in the working directory, then beside the program.\n";

std::optional<float> parse_scale(std::string_view text)
{
    float scale = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (ec != std::errc() || end != text.data() + text.size() || scale < valdrin::sdl::kSmallestScale
        || scale > valdrin::sdl::kLargestScale)
        return std::nullopt;
    return scale;
}

} // namespace

int main(int argc, char** argv)
{
    valdrin::sdl::GameOptions options;
    options.icon = valdrin::screens::pictures::kWindowIcon;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "valdrin " << VALDRIN_VERSION << '\n';
            return 0;
        }
        if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--one-window") {
            options.window_mode = valdrin::sdl::WindowMode::One;
        } else if (arg == "--separate-windows") {
            options.window_mode = valdrin::sdl::WindowMode::Separate;
        } else if (arg == "--scale" && i + 1 < argc) {
            options.scale = parse_scale(argv[++i]);
            if (!options.scale) {
                std::cerr << "valdrin: --scale takes a number from 1 to 4, not '" << argv[i] << "'\n";
                return 2;
            }
        } else if (arg == "--trace" && i + 1 < argc) {
            options.trace_file = argv[++i];
        } else {
            std::cerr << "valdrin: unexpected argument '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    try {
        return valdrin::sdl::run_sdl_game(valdrin::screens::game_catalog(), options);
    } catch (const std::exception& e) {
        std::cerr << "valdrin: " << e.what() << '\n';
        return 1;
    }
}
