/*
 * Turns the program's arguments into a CommandLine record and lays kept settings, then that
 * record, onto the SDL game's options. parse_command_line reads the words left to right and stops
 * at the first --help, --version or error. apply_command_line only overwrites what the command
 * line actually gave, so calling it after apply_settings is what lets it win for this run.
 * keep_player_choices hooks the game's mute and full-screen changes so that they update the kept
 * Settings and save them, never the run's options.
 */
#include "app/command_line.h"

namespace valdrin::app {

namespace {

// The text --help prints; a constexpr view of a literal has static storage, so the view usage_text
// returns outlives every caller.
constexpr std::string_view kUsage
    = "usage: valdrin [--scale N] [--one-window | --separate-windows | --full-screen] [--new-game]\n"
      "               [--trace FILE] [--mute] [--help] [--version]\n"
      "  --scale N     draw every screen N times larger (1 to 4, fractions allowed, or auto); a\n"
      "                scale at which the largest screens would not fit the display is lowered\n"
      "                to the largest that fits, and the game says so\n"
      "  --one-window  the whole game in one window, each screen a window inside it with its own\n"
      "                title bar: drag a title bar to move it\n"
      "  --separate-windows  every screen its own desktop window (the default on X11; on\n"
      "                Wayland, which lets no program place its windows, one window is the default)\n"
      "  --full-screen the whole game in one window at full screen\n"
      "  --new-game    start afresh from the beginning; the kept game is replaced once the new\n"
      "                one is saved\n"
      "  --trace FILE  write every screen, handler and property change to FILE, one JSON object a line\n"
      "  --mute        start with music and sound off (M turns them on)\n"
      "Without --scale the game picks the largest scale, in steps of 0.25, at which every screen\n"
      "takes at most three quarters of the display: 1.25 on 1920 x 1080, 2.5 on 3840 x 2160.\n"
      "\n"
      "Keys every window answers:\n"
      "  Pause or P          pause the game; again to go on (in a text box, P is typed)\n"
      "  M                   music and sound off or on (in a text box, M is typed)\n"
      "  F12                 a screenshot into ~/Pictures/Valdrin\n"
      "  Ctrl+Q              quit, keeping the game to go on with next time\n"
      "  F11 or Alt+Enter    full screen on or off (one window)\n"
      "\n"
      "Files:\n"
      "  ~/.config/valdrin/settings.ini   scale, mute and window layout as last chosen\n"
      "                                   ($XDG_CONFIG_HOME/valdrin when that is set); the\n"
      "                                   command line overrides them for one run\n"
      "  ~/.local/state/valdrin/session.json  the game as it was left ($XDG_STATE_HOME/valdrin\n"
      "                                   when that is set); a damaged one is moved aside to\n"
      "                                   session.json.broken and a new game starts\n"
      "Sound and pointer files are looked for in the working directory, then beside the program.\n";

} // namespace

std::string_view usage_text() { return kUsage; }

// Each recognised word sets one field, and a later window word overwrites an earlier one:
// "--one-window --full-screen" ends with FullScreen. On an error the partly filled line is still
// returned, and only the non-empty error tells the caller not to start.
ParsedCommandLine parse_command_line(std::span<const std::string_view> args)
{
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Whether a value word follows, for --scale and --trace: with args {"--scale"} the size is
        // 1, 0 + 1 < 1 is false, and the missing-value error is given.
        const bool has_value = i + 1 < args.size();
        // Returning at once means words after --help are never checked: "--help --bogus" gives
        // Help, but "--bogus --help" gives the error first.
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return parsed;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return parsed;
        }
        if (arg == "--mute") {
            line.mute = true;
        } else if (arg == "--new-game") {
            line.new_game = true;
        } else if (arg == "--one-window") {
            line.window = WindowChoice::One;
        } else if (arg == "--separate-windows") {
            line.window = WindowChoice::Separate;
        } else if (arg == "--full-screen") {
            line.window = WindowChoice::FullScreen;
        } else if (arg == "--scale") {
            if (!has_value) {
                parsed.error = "valdrin: --scale needs a number from 1 to 4, or auto";
                return parsed;
            }
            // ++i consumes the value so the loop skips it; any word is taken, so "--trace --mute"
            // names the file "--mute".
            const std::string_view value = args[++i];
            // Set for auto as well, so that auto, held as an empty optional, still replaces a kept
            // scale in apply_command_line.
            line.scale_given = true;
            line.scale = value == "auto" ? std::nullopt : parse_scale(value);
            // parse_scale returning none means the word was rejected; auto is the one word allowed
            // to leave the scale empty.
            if (value != "auto" && !line.scale) {
                parsed.error = "valdrin: --scale takes a number from 1 to 4, or auto, not '" + std::string(value) + "'";
                return parsed;
            }
        } else if (arg == "--trace") {
            if (!has_value) {
                parsed.error = "valdrin: --trace needs the name of the file to write";
                return parsed;
            }
            line.trace_file = args[++i];
        } else {
            parsed.error = "valdrin: unexpected argument '" + std::string(arg) + "'";
            return parsed;
        }
    }
    return parsed;
}

namespace {

// Maps the three-way choice onto two fields: FullScreen becomes One with full_screen set, and One
// or Separate clear full_screen.
void apply_window(WindowChoice choice, sdl::GameOptions& options)
{
    options.window_mode = choice == WindowChoice::Separate ? sdl::WindowMode::Separate : sdl::WindowMode::One;
    options.full_screen = choice == WindowChoice::FullScreen;
}

} // namespace

// Scale and mute are copied unconditionally; the window layout only when the settings hold one.
void apply_settings(const Settings& settings, sdl::GameOptions& options)
{
    options.scale = settings.scale;
    options.mute = settings.mute;
    if (settings.window)
        apply_window(*settings.window, options);
}

// Only what the command line gave is applied: --mute can turn sound off, but leaving it out never
// turns on a kept mute. An empty trace_file means no --trace was given.
void apply_command_line(const CommandLine& line, sdl::GameOptions& options)
{
    if (line.scale_given)
        options.scale = line.scale;
    if (line.mute)
        options.mute = true;
    if (line.window)
        apply_window(*line.window, options);
    if (!line.trace_file.empty())
        options.trace_file = line.trace_file;
}

void keep_player_choices(sdl::GameOptions& options, SettingsFile& file, Settings& kept)
{
    // Both lambdas capture file and kept by reference, so they must not outlive either. Each
    // change writes the whole kept Settings, which holds no command-line override, so a one-run
    // --scale never reaches the file.
    options.mute_changed = [&file, &kept](bool muted) {
        kept.mute = muted;
        file.save(kept);
    };
    options.full_screen_changed = [&file, &kept](bool full_screen) {
        kept = with_full_screen(kept, full_screen);
        file.save(kept);
    };
}

} // namespace valdrin::app
