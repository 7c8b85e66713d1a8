// The kept settings: text read line by line, written back so that it reads
// the same, and the file on disk.
#include "app/settings.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace valdrin::app {
namespace {

using testing::TempFolder;

struct ScaleCase {
    const char* text;
    std::optional<float> expected;
};

// The range is 1 to 4 inclusive: 0.5 and 4.01 fall just outside. A leading space, trailing
// letters, nan and inf are rejected, so parse_scale does no trimming. "auto" is refused here too;
// the file parser handles it.
TEST(SettingsScale, OnlyNumbersFromOneToFour)
{
    const ScaleCase cases[] = {
        { "1", 1.0f }, { "4", 4.0f }, { "2.5", 2.5f }, { "1.25", 1.25f },
        { "0.5", std::nullopt }, { "4.01", std::nullopt }, { "-2", std::nullopt },
        { "nan", std::nullopt }, { "inf", std::nullopt }, { "2x", std::nullopt },
        { "", std::nullopt }, { " 2", std::nullopt }, { "auto", std::nullopt },
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(parse_scale(c.text), c.expected) << "'" << c.text << "'";
}

struct ParseCase {
    const char* name;
    const char* text;
    // Brace order is scale, mute, window, and {} in a slot means the usual value.
    Settings expected;
    // Each entry is one full printed line, in file order.
    std::vector<std::string> problems;
};

// Keys and values ignore case. Spaces, tabs and CR around them are dropped, and lines starting
// with '#' or ';' are skipped. A later line overrides an earlier one, while a bad value leaves the
// earlier one standing. Line numbers count comment and blank lines too, and control bytes print as
// '?'.
const ParseCase kParseCases[] = {
    { "empty", "", {}, {} },
    { "all_three", "scale = 2.5\nmute = on\nwindow = full-screen\n", { 2.5f, true, WindowChoice::FullScreen }, {} },
    { "spacing_case_and_crlf", "  SCALE=3\r\n\tMute\t=\tOFF \r\nwindow=One\r\n", { 3.0f, false, WindowChoice::One }, {} },
    { "comments_and_blanks", "# a comment\n; another\n\nwindow = separate\n", { {}, false, WindowChoice::Separate }, {} },
    { "auto_scale", "scale = 3\nscale = auto\n", { std::nullopt, false, {} }, {} },
    { "byte_order_mark", "\xEF\xBB\xBFmute = on\n", { {}, true, {} }, {} },
    { "no_final_newline", "mute = on", { {}, true, {} }, {} },
    { "bad_lines_named_rest_counts", "mute = on\n# fine\nscale = huge\nwindow = one\ncolour = blue\n",
      { {}, true, WindowChoice::One },
      { "valdrin: settings.ini line 3: 'scale = huge' is not understood; ignored",
        "valdrin: settings.ini line 5: 'colour = blue' is not understood; ignored" } },
    { "bad_value_keeps_earlier", "scale = 2\nscale = 9\nmute = yes\n", { 2.0f, false, {} },
      { "valdrin: settings.ini line 2: 'scale = 9' is not understood; ignored",
        "valdrin: settings.ini line 3: 'mute = yes' is not understood; ignored" } },
    { "no_equals_and_bracketed_header", "[valdrin]\nmute\n", {},
      { "valdrin: settings.ini line 1: '[valdrin]' is not understood; ignored",
        "valdrin: settings.ini line 2: 'mute' is not understood; ignored" } },
    { "control_bytes_not_echoed", "scale = \x1b[2J\n", {},
      { "valdrin: settings.ini line 1: 'scale = ?[2J' is not understood; ignored" } },
};

class SettingsParseTable : public ::testing::TestWithParam<ParseCase> { };

TEST_P(SettingsParseTable, ReadsWhatItCan)
{
    const ParseCase& c = GetParam();
    // The second argument is only the name used in the printed lines.
    const ParsedSettings parsed = parse_settings(c.text, "settings.ini");
    EXPECT_EQ(parsed.settings, c.expected);
    EXPECT_EQ(parsed.problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsParse, GarbageGivesABoundedNumberOfLines)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "\x01\x02 garbage " + std::string(200, 'x') + "\n";
    const ParsedSettings parsed = parse_settings(text, "settings.ini");
    EXPECT_EQ(parsed.settings, Settings {});
    // 11 lines: 10 named one by one, then a summary for the other 500 - 10 = 490.
    ASSERT_EQ(parsed.problems.size(), 11u);
    EXPECT_LT(parsed.problems.front().size(), 160u) << "a long line is shortened";
    EXPECT_EQ(parsed.problems.back(), "valdrin: settings.ini: 490 more lines are not understood; ignored");
}

TEST(SettingsFormat, ReadsBackTheSameAndSaysWhatItIs)
{
    const Settings cases[] = {
        {},
        { 1.0f, true, WindowChoice::Separate },
        { 2.5f, false, WindowChoice::One },
        { 1.1f, true, WindowChoice::FullScreen },
        { 3.3333333f, false, {} },
        { 4.0f, false, {} },
    };
    for (const Settings& settings : cases) {
        // Whatever is written must parse back equal with no problems; an inexact value such as
        // 3.3333333f must come back equal too.
        const std::string text = format_settings(settings);
        EXPECT_TRUE(text.starts_with("# ")) << text;
        const ParsedSettings parsed = parse_settings(text, "settings.ini");
        EXPECT_EQ(parsed.settings, settings) << text;
        EXPECT_TRUE(parsed.problems.empty()) << text;
    }
}

TEST(SettingsFullScreen, IsAlwaysOneWindow)
{
    const Settings separate { 2.0f, true, WindowChoice::Separate };
    // Turning full screen on sets the window to FullScreen. Turning it off gives One, not the
    // earlier Separate, and scale and mute are kept.
    EXPECT_EQ(with_full_screen(separate, true), (Settings { 2.0f, true, WindowChoice::FullScreen }));
    EXPECT_EQ(with_full_screen(with_full_screen(separate, true), false), (Settings { 2.0f, true, WindowChoice::One }));
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::ostringstream messages;
};

TEST_F(SettingsFileTest, MissingFileIsTheUsualSettingsSilently)
{
    // Neither the file nor its folders exist; the result is the default Settings with nothing
    // printed.
    SettingsFile file(folder / "config/valdrin/settings.ini", messages);
    EXPECT_EQ(file.load(), Settings {});
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SettingsFileTest, SavedSettingsLoadBackInAFolderMadeForThem)
{
    const std::filesystem::path path = folder / "config/valdrin/settings.ini";
    const Settings chosen { 1.5f, true, WindowChoice::FullScreen };
    // Save creates config/valdrin, and a fresh object loads the same settings.
    EXPECT_TRUE(SettingsFile(path, messages).save(chosen));
    EXPECT_EQ(SettingsFile(path, messages).load(), chosen);
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(testing::listing(path.parent_path()), "settings.ini");
}

TEST_F(SettingsFileTest, BadLinesAreNamedWithTheFilesPath)
{
    const std::filesystem::path path = folder / "settings.ini";
    testing::write_text(path, "mute = on\nscale = huge\n");
    EXPECT_EQ(SettingsFile(path, messages).load(), (Settings { {}, true, {} }));
    // Lines name the path the SettingsFile was given, and each line ends with a newline.
    EXPECT_EQ(messages.str(), "valdrin: " + path.string() + " line 2: 'scale = huge' is not understood; ignored\n");
}

TEST_F(SettingsFileTest, AFolderInItsPlaceIsOneLine)
{
    const std::filesystem::path path = folder / "settings.ini";
    std::filesystem::create_directory(path);
    // A folder at the path reads as default settings plus one line naming the path.
    EXPECT_EQ(SettingsFile(path, messages).load(), Settings {});
    EXPECT_EQ(testing::line_count(messages.str()), 1) << messages.str();
    EXPECT_NE(messages.str().find(path.string()), std::string::npos);
}

TEST_F(SettingsFileTest, AFailingSaveIsSaidOnceUntilOneSucceeds)
{
    // A file where the folder should be stops the save even for root.
    testing::write_text(folder / "config", "not a folder");
    SettingsFile file(folder / "config/settings.ini", messages);
    // Both saves fail on the same obstacle; only the first prints.
    EXPECT_FALSE(file.save({}));
    EXPECT_FALSE(file.save({ {}, true, {} }));
    const std::string said = messages.str();
    EXPECT_EQ(testing::line_count(said), 1) << said;
    EXPECT_NE(said.find("config/settings.ini"), std::string::npos) << said;

    std::filesystem::remove(folder / "config");
    // A success makes the next failure print a new line, as with the session file.
    EXPECT_TRUE(file.save({}));
    std::filesystem::remove_all(folder / "config");
    testing::write_text(folder / "config", "not a folder again");
    EXPECT_FALSE(file.save({}));
    EXPECT_EQ(testing::line_count(messages.str()), 2) << messages.str();
}

} // namespace
} // namespace valdrin::app
