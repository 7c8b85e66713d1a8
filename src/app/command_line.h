// valdrin's command line, and the options a run is played with: the kept
// settings first, then what the command line says for this run only.
#pragma once

#include "app/settings.h"
#include "platform/sdl/sdl_game.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace valdrin::app {

struct CommandLine {
    enum class Action { Play, Help, Version };
    Action action { Action::Play };
    bool scale_given { false };  // --scale N or --scale auto
    std::optional<float> scale {};  // with scale_given: none is auto
    std::optional<WindowChoice> window {};  // --separate-windows, --one-window, --full-screen: the last counts
    bool mute { false };
    std::string trace_file {};
    bool new_game { false };  // start afresh from the splash, whatever game was kept
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // not empty: one line saying what is wrong; the run should not start
};

// `args` without the program's name. --help and --version end the reading.
ParsedCommandLine parse_command_line(std::span<const std::string_view> args);

// What --help prints.
std::string_view usage_text();

// The settings applied to the windowed game's options, then the command
// line over them. Full screen is one window at full screen.
void apply_settings(const Settings& settings, sdl::GameOptions& options);
void apply_command_line(const CommandLine& line, sdl::GameOptions& options);

// Has the player's choices in the game (M, F11) written to `file`: `kept`
// is what the file holds, not this run's command line, so a one-run
// override never finds its way into the file. Both must outlive the game.
void keep_player_choices(sdl::GameOptions& options, SettingsFile& file, Settings& kept);

} // namespace valdrin::app
