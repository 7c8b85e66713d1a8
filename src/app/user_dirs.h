// Where the player's own files live on a Linux desktop, found the way the
// XDG base directory and user directory rules say. Pure: the environment
// and the one file it may read are passed in, so tests give tables.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace valdrin::app {

// A variable's value, or none when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// A small text file's content, or none when it cannot be read.
using TextReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

struct UserDirs {
    std::filesystem::path state;  // the saved game: $XDG_STATE_HOME/valdrin
    std::filesystem::path config;  // the settings: $XDG_CONFIG_HOME/valdrin
    std::filesystem::path screenshots;  // F12's pictures: $XDG_PICTURES_DIR/Valdrin

    std::filesystem::path settings_file() const { return config / "settings.ini"; }
    std::filesystem::path session_file() const { return state / "session.json"; }
};

struct UserDirsFound {
    std::optional<UserDirs> dirs;  // none: the game keeps no files at all
    std::string problem;  // why there are none, one line without the program's name
};

// Empty and relative XDG values count as unset. Without an absolute HOME
// nothing is found rather than files landing in odd places.
UserDirsFound find_user_dirs(const EnvLookup& env, const TextReader& read_text);

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file: only the
// `"$HOME/..."` and `"/..."` forms count, as xdg-user-dirs writes them.
std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text,
                                                                 const std::filesystem::path& home);

// The same from this process's environment and files.
UserDirsFound find_user_dirs();

} // namespace valdrin::app
