/*
 * Reads a whole file into memory, after checking that it exists, is a regular file and is no
 * larger than the limit. Each refusal leaves a reason in why, except for a missing file.
 */
#include "file_bytes.h"

#include <filesystem>
#include <fstream>

namespace valdrin::sdl {

std::optional<std::vector<unsigned char>> read_file_bytes(
    const std::string& path, std::uintmax_t largest, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A status error counts as no file, so why stays empty.
    if (ec || !fs::exists(status))
        return std::nullopt;
    // The type is checked before opening, so a pipe is never read.
    if (!fs::is_regular_file(status)) {
        why = "not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (size > largest) {
        why = "a file of " + std::to_string(size) + " bytes is far too large for one of the game's";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A file that has shrunk since its size was taken fails the read.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        why = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace valdrin::sdl
