// What the game's own keys show and make beyond the runtime: the title of a
// paused game, and a picture of the game as the player sees it.
#pragma once

#include "runtime/pause_banner.h"
#include "sdl_handles.h"

#include <ctime>
#include <string>

namespace valdrin::sdl {

inline constexpr std::string_view kPausedTitle = " (paused)";

// Where a screenshot taken at `when` goes in `dir`: valdrin-YYYY-MM-DD-HH-MM-SS.png,
// or with -2, -3 … before the extension when that file is already there.
std::string screenshot_path(const std::string& dir, const std::tm& when);

// Saves `picture` as a PNG in `dir` (made with its parents if missing),
// named by the local time. Returns the file, or empty with `error` set.
std::string save_screenshot(SDL_Surface* picture, const std::string& dir, std::string& error);

} // namespace valdrin::sdl
