// Reading one of the game's files whole: pictures, pointers and sounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace valdrin::sdl {

// The bytes of the file at `path`. Nothing when there is no such file (then
// `why` stays empty: the caller may look elsewhere), or when it is no file
// to read whole, with the reason in `why`: a folder, a pipe or a device
// (a pipe would make the game wait for ever), larger than `largest` bytes,
// or unreadable.
std::optional<std::vector<unsigned char>> read_file_bytes(
    const std::string& path, std::uintmax_t largest, std::string& why);

} // namespace valdrin::sdl
