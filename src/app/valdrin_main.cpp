// valdrin: the game in real windows.
#include "app/command_line.h"
#include "app/session_file.h"
#include "app/resume.h"
#include "app/session_keeper.h"
#include "app/settings.h"
#include "app/user_dirs.h"
#include "platform/sdl/sdl_game.h"
#include "screens/assets.h"
#include "screens/screens.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const valdrin::app::ParsedCommandLine parsed = valdrin::app::parse_command_line(args);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << '\n' << valdrin::app::usage_text();
        return 2;
    }
    const valdrin::app::CommandLine& line = parsed.line;
    if (line.action == valdrin::app::CommandLine::Action::Help) {
        std::cout << valdrin::app::usage_text();
        return 0;
    }
    if (line.action == valdrin::app::CommandLine::Action::Version) {
        std::cout << "valdrin " << VALDRIN_VERSION << '\n';
        return 0;
    }

    const valdrin::app::UserDirsFound found = valdrin::app::find_user_dirs();
    if (!found.dirs)
        std::cerr << "valdrin: " << found.problem << '\n';

    // Kept settings first, then this run's command line over them; the
    // file changes only when the player chooses in the game.
    std::optional<valdrin::app::SettingsFile> settings_file;
    valdrin::app::Settings settings;
    if (found.dirs) {
        settings_file.emplace(found.dirs->settings_file(), std::cerr);
        settings = settings_file->load();
    }
    valdrin::sdl::GameOptions options;
    options.icon = valdrin::screens::pictures::kWindowIcon;
    valdrin::app::apply_settings(settings, options);
    valdrin::app::apply_command_line(line, options);
    if (found.dirs) {
        options.screenshot_dir = found.dirs->screenshots.string();
        valdrin::app::keep_player_choices(options, *settings_file, settings);
    }

    // The saved game to go on with, unless the player asked for a new one;
    // a new game leaves the file alone until it has a game of its own to keep.
    std::optional<valdrin::app::SessionFile> session;
    if (found.dirs)
        session.emplace(found.dirs->session_file(), std::cerr);
    valdrin::SessionKeeper keeper({
        .keep = [&](std::string_view text) { session->save(text); },
        .forget = [&] { session->remove(); },
    });
    if (session)
        options.keeper = &keeper;
    options.begin = [&](valdrin::Runtime& rt) {
        valdrin::app::begin_game(rt, session ? &*session : nullptr, line.new_game, options.first_screen);
    };

    try {
        return valdrin::sdl::run_sdl_game(valdrin::screens::game_catalog(), options);
    } catch (const std::exception& e) {
        std::cerr << "valdrin: " << e.what() << '\n';
        return 1;
    }
}
