// The options a run is played with, from a table of settings files and
// command lines: the kept settings, then this run's command line over them.
#include "app/command_line.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

#include <vector>

namespace valdrin::app {
namespace {

using sdl::WindowMode;

// One row: a settings file's text, a command line, and the options expected once both are applied.
struct RunCase {
    const char* name;
    const char* settings_text;
    // The arguments, without the program name.
    std::vector<std::string_view> args;
    // The options played with.
    std::optional<float> scale;
    bool mute;
    std::optional<WindowMode> window_mode;
    bool full_screen;
    const char* trace_file;
    // Checked on the parsed command line, not on the options.
    bool new_game;
};

// The rows cover each setting alone, each flag over a contrary setting, the last of several window
// flags winning, and a bad settings line that leaves the lines after it in force. A full-screen
// setting or flag gives one window with full screen set.
const RunCase kRuns[] = {
    { "nothing_anywhere", "", {}, std::nullopt, false, std::nullopt, false, "", false },
    { "settings_alone", "scale = 2.5\nmute = on\nwindow = separate\n", {}, 2.5f, true, WindowMode::Separate, false, "",
      false },
    { "full_screen_setting_is_one_window", "window = full-screen\n", {}, std::nullopt, false, WindowMode::One, true,
      "", false },
    { "scale_flag_over_setting", "scale = 3\n", { "--scale", "1.5" }, 1.5f, false, std::nullopt, false, "", false },
    { "auto_scale_flag_over_setting", "scale = 3\n", { "--scale", "auto" }, std::nullopt, false, std::nullopt, false,
      "", false },
    { "mute_flag_over_setting", "mute = off\n", { "--mute" }, std::nullopt, true, std::nullopt, false, "", false },
    { "muted_setting_without_flag", "mute = on\n", {}, std::nullopt, true, std::nullopt, false, "", false },
    { "one_window_flag_leaves_full_screen", "window = full-screen\n", { "--one-window" }, std::nullopt, false,
      WindowMode::One, false, "", false },
    { "separate_flag_over_full_screen", "window = full-screen\n", { "--separate-windows" }, std::nullopt, false,
      WindowMode::Separate, false, "", false },
    { "full_screen_flag", "window = separate\n", { "--full-screen" }, std::nullopt, false, WindowMode::One, true, "",
      false },
    { "last_window_flag_counts", "", { "--full-screen", "--separate-windows", "--one-window" }, std::nullopt, false,
      WindowMode::One, false, "", false },
    { "everything", "scale = 4\nwindow = one\n",
      { "--new-game", "--trace", "run.jsonl", "--mute", "--scale", "2", "--full-screen" }, 2.0f, true, WindowMode::One,
      true, "run.jsonl", true },
    { "bad_setting_line_rest_counts", "scale = huge\nmute = on\n", {}, std::nullopt, true, std::nullopt, false, "",
      false },
};

class RunTable : public ::testing::TestWithParam<RunCase> { };

TEST_P(RunTable, SettingsThenCommandLine)
{
    const RunCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.args);
    // ASSERT ends the row if the line fails to parse or asks for anything other than play.
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.line.action, CommandLine::Action::Play);

    sdl::GameOptions options;
    // Settings are applied first and the command line second, so a flag overrides the file. As the
    // bad_setting row shows, an unreadable line leaves its option unset.
    apply_settings(parse_settings(c.settings_text, "settings.ini").settings, options);
    apply_command_line(parsed.line, options);
    EXPECT_EQ(options.scale, c.scale);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.window_mode, c.window_mode);
    EXPECT_EQ(options.full_screen, c.full_screen);
    EXPECT_EQ(options.trace_file, c.trace_file);
    EXPECT_EQ(parsed.line.new_game, c.new_game);
}

// Each row is named by its name field, so every name must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Runs, RunTable, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerChoices, AreKeptWithoutThisRunsOverrides)
{
    testing::TempFolder folder;
    std::ostringstream messages;
    testing::write_text(folder / "settings.ini", "scale = 2\nwindow = separate\n");
    SettingsFile file(folder / "settings.ini", messages);
    Settings kept = file.load();

    const std::vector<std::string_view> args { "--mute", "--scale", "3", "--one-window" };
    sdl::GameOptions options;
    apply_settings(kept, options);
    apply_command_line(parse_command_line(args).line, options);
    // keep_player_choices saves only the changes the player makes during the run; this run's flags
    // are not written to the file.
    keep_player_choices(options, file, kept);

    // Going full screen saves scale 2 and mute off from the file, not the 3 and --mute from the
    // command line.
    options.full_screen_changed(true);
    EXPECT_EQ(SettingsFile(file.path(), messages).load(), (Settings { 2.0f, false, WindowChoice::FullScreen }));
    // After muting and leaving full screen, the file holds mute on and one window rather than the
    // original separate windows.
    options.mute_changed(true);
    options.full_screen_changed(false);
    EXPECT_EQ(SettingsFile(file.path(), messages).load(), (Settings { 2.0f, true, WindowChoice::One }));
    // Nothing was reported while loading or saving.
    EXPECT_EQ(messages.str(), "");
}

TEST(CommandLineErrors, SayWhatIsWrongInOneLine)
{
    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } cases[] = {
        { { "--scale" }, "valdrin: --scale needs a number from 1 to 4, or auto" },
        { { "--scale", "5" }, "valdrin: --scale takes a number from 1 to 4, or auto, not '5'" },
        { { "--scale", "nan" }, "valdrin: --scale takes a number from 1 to 4, or auto, not 'nan'" },
        { { "--mute", "--scale", "2x" }, "valdrin: --scale takes a number from 1 to 4, or auto, not '2x'" },
        { { "--trace" }, "valdrin: --trace needs the name of the file to write" },
        { { "--fullscreen" }, "valdrin: unexpected argument '--fullscreen'" },
        { { "game.json" }, "valdrin: unexpected argument 'game.json'" },
    };
    // Each error is one line that starts with the program name. A valid flag before the bad one
    // does not hide the error, and a near-miss like --fullscreen or a bare file name counts as
    // unexpected.
    for (const auto& c : cases)
        EXPECT_EQ(parse_command_line(c.args).error, c.error);
}

TEST(CommandLineHelp, EndsTheReadingWhereverItIs)
{
    // --help ends the reading, so the --bogus after it is never checked.
    const std::vector<std::string_view> help_then_bad { "--mute", "--help", "--bogus" };
    EXPECT_EQ(parse_command_line(help_then_bad).line.action, CommandLine::Action::Help);
    EXPECT_EQ(parse_command_line(help_then_bad).error, "");
    // -h is the short form.
    const std::vector<std::string_view> short_help { "-h" };
    EXPECT_EQ(parse_command_line(short_help).line.action, CommandLine::Action::Help);
    // An error before a help or version flag still wins, because the reading stops at the error
    // first.
    const std::vector<std::string_view> bad_then_help { "--bogus", "--version" };
    EXPECT_NE(parse_command_line(bad_then_help).error, "");
}

TEST(CommandLineHelp, NamesEveryFlagAndBothFiles)
{
    const std::string_view usage = usage_text();
    for (const char* word : { "--scale", "--one-window", "--separate-windows", "--full-screen", "--new-game",
                              "--trace", "--mute", "--help", "--version", "settings.ini", "session.json",
                              "session.json.broken", "F11", "F12", "Ctrl+Q" })
        EXPECT_NE(usage.find(word), std::string_view::npos) << word;
    // Splits the usage text at each newline and requires every line to be at most 100 characters
    // wide.
    for (std::size_t start = 0, end; start < usage.size(); start = end + 1) {
        end = usage.find('\n', start);
        EXPECT_LE(end - start, 100u) << "a help line too wide for a terminal: " << usage.substr(start, end - start);
    }
}

} // namespace
} // namespace valdrin::app
