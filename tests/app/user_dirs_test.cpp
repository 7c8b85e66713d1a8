// Where the player's files go, from tables of environments and
// user-dirs.dirs files.
#include "app/user_dirs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace valdrin::app {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct DirsCase {
    const char* name;
    Table env;
    Table files;  // path -> content, for user-dirs.dirs
    // Expected; empty state: nothing is found.
    const char* state;
    const char* config;
    const char* screenshots;
};

UserDirsFound find(const DirsCase& c)
{
    // Absent names give nullopt, which keeps an unset HOME apart from an empty one (no_home vs
    // empty_home).
    const EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = c.env.find(name);
        return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // Keyed by the full path string; any path not in the table reads as a missing file.
    const TextReader read = [&](const std::filesystem::path& path) -> std::optional<std::string> {
        const auto it = c.files.find(path.string());
        return it == c.files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    return find_user_dirs(env, read);
}

// A relative or empty XDG value is ignored. A missing, empty or relative HOME finds nothing even
// when the XDG homes are set. The pictures folder comes from an absolute XDG_PICTURES_DIR first,
// then from user-dirs.dirs in the config home, then from HOME/Pictures.
const DirsCase kDirsCases[] = {
    { "home_only", { { "HOME", "/home/ann" } }, {},
      "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/home/ann/Pictures/Valdrin" },
    { "xdg_homes", { { "HOME", "/home/ann" }, { "XDG_STATE_HOME", "/st" }, { "XDG_CONFIG_HOME", "/cf" } }, {},
      "/st/valdrin", "/cf/valdrin", "/home/ann/Pictures/Valdrin" },
    { "relative_xdg_ignored",
      { { "HOME", "/home/ann" }, { "XDG_STATE_HOME", "st" }, { "XDG_CONFIG_HOME", "./cf" }, { "XDG_PICTURES_DIR", "p" } },
      {}, "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/home/ann/Pictures/Valdrin" },
    { "empty_xdg_ignored", { { "HOME", "/home/ann" }, { "XDG_STATE_HOME", "" }, { "XDG_CONFIG_HOME", "" } }, {},
      "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/home/ann/Pictures/Valdrin" },
    { "pictures_from_env_before_file", { { "HOME", "/home/ann" }, { "XDG_PICTURES_DIR", "/media/pics" } },
      { { "/home/ann/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n" } },
      "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/media/pics/Valdrin" },
    { "pictures_from_default_config_file", { { "HOME", "/home/ann" } },
      { { "/home/ann/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n" } },
      "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/home/ann/Bilder/Valdrin" },
    { "pictures_file_in_xdg_config_home", { { "HOME", "/home/ann" }, { "XDG_CONFIG_HOME", "/cf" } },
      { { "/home/ann/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n" },
        { "/cf/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Images\"\n" } },
      "/home/ann/.local/state/valdrin", "/cf/valdrin", "/home/ann/Images/Valdrin" },
    { "relative_env_pictures_falls_to_file", { { "HOME", "/home/ann" }, { "XDG_PICTURES_DIR", "Pics" } },
      { { "/home/ann/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/data/pics\"\n" } },
      "/home/ann/.local/state/valdrin", "/home/ann/.config/valdrin", "/data/pics/Valdrin" },
    { "no_home", { { "XDG_STATE_HOME", "/st" }, { "XDG_CONFIG_HOME", "/cf" } }, {}, "", "", "" },
    { "empty_home", { { "HOME", "" } }, {}, "", "", "" },
    { "relative_home", { { "HOME", "ann" } }, {}, "", "", "" },
};

class UserDirsTable : public ::testing::TestWithParam<DirsCase> { };

TEST_P(UserDirsTable, FindsTheFolders)
{
    const DirsCase& c = GetParam();
    const UserDirsFound found = find(c);
    // An empty expected state marks a row where nothing should be found.
    if (std::string(c.state).empty()) {
        EXPECT_FALSE(found.dirs);
        // One line naming what is missing, no line breaks inside.
        EXPECT_NE(found.problem.find("HOME"), std::string::npos) << found.problem;
        EXPECT_EQ(found.problem.find('\n'), std::string::npos);
        return;
    }
    ASSERT_TRUE(found.dirs) << found.problem;
    EXPECT_EQ(found.dirs->state, c.state);
    EXPECT_EQ(found.dirs->config, c.config);
    EXPECT_EQ(found.dirs->screenshots, c.screenshots);
    // Both file paths are derived from the found folders, not chosen on their own.
    EXPECT_EQ(found.dirs->settings_file(), std::filesystem::path(c.config) / "settings.ini");
    EXPECT_EQ(found.dirs->session_file(), std::filesystem::path(c.state) / "session.json");
}

INSTANTIATE_TEST_SUITE_P(Environments, UserDirsTable, ::testing::ValuesIn(kDirsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PicturesLineCase {
    const char* name;
    const char* text;
    const char* expected;  // empty: none
};

// Only a line XDG_PICTURES_DIR="…" counts. The value is either absolute or starts with $HOME
// followed by '/' or the end, and a trailing '/' is dropped. \" stands for a quote. Anything after
// the closing quote rejects the line, and the last valid line wins.
const PicturesLineCase kPicturesLines[] = {
    { "home_form", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures" },
    { "absolute_form", "XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics" },
    { "home_itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann" },
    { "home_slash", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann" },
    { "indented_crlf", "  XDG_PICTURES_DIR=\"$HOME/Fotos\"\r\n", "/home/ann/Fotos" },
    { "escaped_quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\"" },
    { "last_wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B" },
    { "other_dirs_only", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "" },
    { "commented_out", "# XDG_PICTURES_DIR=\"$HOME/Pics\"\n", "" },
    { "unquoted", "XDG_PICTURES_DIR=$HOME/Pics\n", "" },
    { "relative", "XDG_PICTURES_DIR=\"Pics\"\n", "" },
    { "other_variable", "XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", "" },
    { "unclosed_quote", "XDG_PICTURES_DIR=\"$HOME/Pics\n", "" },
    { "garbage_after_quote", "XDG_PICTURES_DIR=\"$HOME/Pics\"; rm -rf /\n", "" },
    { "bad_line_keeps_earlier", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=Pics\n", "/home/ann/A" },
    { "empty", "", "" },
};

class PicturesLineTable : public ::testing::TestWithParam<PicturesLineCase> { };

TEST_P(PicturesLineTable, ReadsTheLine)
{
    const PicturesLineCase& c = GetParam();
    // "/home/ann" is what $HOME is replaced with.
    const std::optional<std::filesystem::path> found = pictures_dir_from_user_dirs(c.text, "/home/ann");
    if (std::string(c.expected).empty())
        EXPECT_FALSE(found) << *found;
    else
        EXPECT_EQ(found.value_or("(none)"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(UserDirsFile, PicturesLineTable, ::testing::ValuesIn(kPicturesLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace valdrin::app
