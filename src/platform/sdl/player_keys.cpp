/*
 * Builds screenshot file names from a local time and writes the window's picture there as a PNG.
 * save_screenshot checks its inputs, makes the folder, reads the local time, asks screenshot_path
 * for a name that no existing file has, and saves with SDL_image; on any failure it sets error and
 * returns an empty path.
 */
#include "player_keys.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace valdrin::sdl {

std::string screenshot_path(const std::string& dir, const std::tm& when)
{
    char stamp[96];
    // tm_year counts years from 1900 and tm_mon counts months from 0, hence the added 1900 and 1.
    std::snprintf(stamp, sizeof stamp, "valdrin-%04d-%02d-%02d-%02d-%02d-%02d", when.tm_year + 1900,
        when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const std::filesystem::path base = std::filesystem::path(dir) / stamp;
    std::error_code ec;
    std::string path = base.string() + ".png";
    // When the check itself fails, exists returns false with ec set, so that name is taken.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = base.string() + "-" + std::to_string(n) + ".png";
    return path;
}

std::string save_screenshot(SDL_Surface* picture, const std::string& dir, std::string& error)
{
    if (!picture) {
        error = std::string("the window cannot be read (") + SDL_GetError() + ")";
        return {};
    }
    if (dir.empty()) {
        error = "no folder is set for screenshots";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + dir + " (" + ec.message() + ")";
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const std::string path = screenshot_path(dir, local);
    if (IMG_SavePNG(picture, path.c_str()) != 0) {
        error = "cannot write " + path + " (" + IMG_GetError() + ")";
        // A failed save may leave part of a file behind; the removal's own error is ignored.
        std::filesystem::remove(path, ec);
        return {};
    }
    return path;
}

} // namespace valdrin::sdl
