// The player's files on disk: read with a size limit, written so that a
// crash or a full disk never leaves half a file, and moved aside without
// losing anything already there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace valdrin::app {

struct ReadResult {
    enum class Status { Read, Missing, Failed, TooLarge };
    Status status { Status::Missing };
    std::string text;  // Read: the whole file
    std::string problem;  // Failed: why, e.g. "is a folder" or "cannot be read: Permission denied"
};

// Reads at most `limit` bytes; a file that holds more is TooLarge. A file
// that is not there, or whose folder is not there, is Missing.
ReadResult read_file_limited(const std::filesystem::path& file, std::uintmax_t limit);

// Renames `from` to `to`, as rename(2) does: 0 or an errno value. Tests pass
// one that fails to show what is left behind.
using RenameFile = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
int rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the folder, writes `text` into a new file beside `file`, flushes it
// to the disk and renames it over `file`: readers see the old file or the
// new one whole. Returns none, or why it failed (nothing new left behind).
std::optional<std::string> write_file_atomically(const std::filesystem::path& file, std::string_view text,
                                                 const RenameFile& rename = rename_file);

// Removes what writes of `file` cut short by a crash left beside it: the
// new files not renamed, once older than a minute (a younger one may be
// another running game's write in progress).
void remove_stale_temporaries(const std::filesystem::path& file);

// Renames `file` to `file` + `suffix`, or to `.2`, `.3`, ... after that
// when those names are taken, never over anything. Returns the new name,
// or none with why in `problem`.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string_view suffix,
                                                std::string& problem);

} // namespace valdrin::app
