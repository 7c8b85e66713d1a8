// The saved game's file: the last state of the game, kept between runs.
// What is in it is the snapshot's business; this is only the file: read it
// if it looks like text, write it whole or not at all, and move it aside,
// never delete it, when it cannot be used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace valdrin::app {

// A real saved game is under 64 KB; a file this large is not one.
inline constexpr std::uintmax_t kLargestSession = 4 * 1024 * 1024;

// Why `text` cannot be a saved game ("is empty", "is not text"), or none.
std::optional<std::string> session_text_problem(std::string_view text);

class SessionFile {
public:
    // Problems are said on `messages`, one line each.
    SessionFile(std::filesystem::path file, std::ostream& messages);

    const std::filesystem::path& path() const { return file_; }

    // The saved game's text. None when there is no file (silently) or the
    // file cannot be used: then it is said and the file is moved aside.
    std::optional<std::string> load();

    // Replaces the file whole, making its folder. A failure is said once,
    // not again each time the same failure repeats, and the game goes on.
    bool save(std::string_view text);

    // The text cannot be restored (`why`, e.g. "is not JSON"): says so with
    // the file's path and renames it to session.json.broken (.2, .3, ...
    // when that is taken) so the player's old games are never lost.
    void set_aside(std::string_view why);

    // The player started a new game: the old one goes.
    void remove();

private:
    void say_once(const std::string& line);

    std::filesystem::path file_;
    std::ostream& messages_;
    std::string last_said_;
};

} // namespace valdrin::app
