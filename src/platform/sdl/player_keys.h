// What the game's own keys show and make beyond the runtime: the banner over
// a paused game, and a picture of the game as the player sees it.
#pragma once

#include "runtime/draw_screen.h"
#include "sdl_handles.h"

#include <ctime>
#include <string>

namespace valdrin::sdl {

inline constexpr std::string_view kPausedBanner = "Paused: press P to go on";
inline constexpr std::string_view kPausedTitle = " (paused)";

// A band across the middle of a `width` × `height` area that says the game
// is paused, appended to `list` so that it is drawn over everything else.
void add_pause_banner(DisplayList& list, const DrawContext& context, int width, int height);

// Where a screenshot taken at `when` goes in `dir`: valdrin-YYYY-MM-DD-HH-MM-SS.png,
// or with -2, -3 … before the extension when that file is already there.
std::string screenshot_path(const std::string& dir, const std::tm& when);

// Saves `picture` as a PNG in `dir` (made with its parents if missing),
// named by the local time. Returns the file, or empty with `error` set.
std::string save_screenshot(SDL_Surface* picture, const std::string& dir, std::string& error);

} // namespace valdrin::sdl
