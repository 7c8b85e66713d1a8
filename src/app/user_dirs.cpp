/*
 * Works out the folders for the game's state, settings and screenshots under the XDG base
 * directory rules. find_user_dirs needs an absolute HOME, then takes XDG_STATE_HOME and
 * XDG_CONFIG_HOME, falling back to ~/.local/state and ~/.config. The pictures folder comes from
 * XDG_PICTURES_DIR, else from the XDG_PICTURES_DIR line of user-dirs.dirs in the config folder,
 * else ~/Pictures. Each gets its own valdrin or Valdrin folder. The overload without arguments
 * feeds the process environment and a real file reader into the one that takes both as functions.
 */
#include "app/user_dirs.h"

#include "app/text_trim.h"

#include <cstdlib>
#include <fstream>

namespace valdrin::app {

namespace {

// The XDG rules: a value that is unset, empty or relative is to be ignored.
std::optional<std::filesystem::path> absolute_value(const EnvLookup& env, std::string_view name)
{
    const std::optional<std::string> value = env(name);
    // Relative here means not starting with '/'.
    if (!value || value->empty() || value->front() != '/')
        return std::nullopt;
    return std::filesystem::path(*value);
}

// The inside of a shell double-quoted word, backslash escapes undone;
// none when the quotes are not there or do not close at the end.
std::optional<std::string> unquote(std::string_view word)
{
    if (word.size() < 2 || word.front() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '\\' && i + 1 < word.size()) {
            out += word[++i];
        } else if (c == '"') {
            // Anything after the closing quote refuses the whole word, e.g. "a"b.
            if (i + 1 != word.size())
                return std::nullopt;
            return out;
        } else {
            out += c;
        }
    }
    // The word ended with no closing quote.
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text,
                                                                 const std::filesystem::path& home)
{
    std::optional<std::filesystem::path> found;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The key must begin the trimmed line exactly, with no space before the '='.
        if (!line.starts_with(kKey))
            continue;
        const std::optional<std::string> value = unquote(line.substr(kKey.size()));
        if (!value)
            continue;
        // Like the shell that reads this file, the last line wins.
        constexpr std::string_view kHome = "$HOME";
        // E.g. with home /home/p, "$HOME/Photos" gives /home/p/Photos, and "$HOME" or "$HOME/"
        // give /home/p. "$HOMEx" fits neither branch and leaves found as it was. No other variable
        // is expanded, so a value not starting with '/' is ignored.
        if (std::string_view(*value).starts_with(kHome)) {
            const std::string_view rest = std::string_view(*value).substr(kHome.size());
            if (rest.empty() || rest == "/")
                found = home;
            else if (rest.front() == '/')
                found = home / std::filesystem::path(rest.substr(1));
        } else if (!value->empty() && value->front() == '/') {
            found = std::filesystem::path(*value);
        }
    }
    return found;
}

UserDirsFound find_user_dirs(const EnvLookup& env, const TextReader& read_text)
{
    const std::optional<std::filesystem::path> home = absolute_value(env, "HOME");
    // An unset or empty HOME and a relative one get different messages; the result then carries
    // only the problem.
    if (!home) {
        const std::optional<std::string> value = env("HOME");
        UserDirsFound none;
        none.problem = !value || value->empty()
            ? "HOME is not set, so no settings, saved game or screenshots are kept"
            : "HOME is '" + *value + "', not a full path, so no settings, saved game or screenshots are kept";
        return none;
    }
    const std::filesystem::path state_home = absolute_value(env, "XDG_STATE_HOME").value_or(*home / ".local/state");
    const std::filesystem::path config_home = absolute_value(env, "XDG_CONFIG_HOME").value_or(*home / ".config");

    // The environment variable comes before the file, and the file is read only when the variable
    // is unusable.
    std::optional<std::filesystem::path> pictures = absolute_value(env, "XDG_PICTURES_DIR");
    if (!pictures) {
        if (const std::optional<std::string> text = read_text(config_home / "user-dirs.dirs"))
            pictures = pictures_dir_from_user_dirs(*text, *home);
    }
    if (!pictures)
        pictures = *home / "Pictures";

    UserDirsFound found;
    found.dirs = UserDirs { state_home / "valdrin", config_home / "valdrin", *pictures / "Valdrin" };
    return found;
}

UserDirsFound find_user_dirs()
{
    const EnvLookup env = [](std::string_view name) -> std::optional<std::string> {
        // getenv gives null for an unset name; an empty value stays empty, and absolute_value then
        // ignores it.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
    const TextReader read_text = [](const std::filesystem::path& path) -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        // user-dirs.dirs is a few lines; a larger one is not that file.
        std::string text(64 * 1024, '\0');
        // At most 64 KB is read, so a larger file is cut there rather than refused. gcount is the
        // number of bytes actually read, so a short file shrinks to its real size even though the
        // read hit the end.
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    };
    return find_user_dirs(env, read_text);
}

} // namespace valdrin::app
