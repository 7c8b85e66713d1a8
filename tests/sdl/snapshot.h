// Snapshots: a screen of the game (or of the test catalogue) drawn by the
// real windows on SDL's offscreen video driver, compared with a reference
// picture.
#pragma once

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_windows.h"

#include <string>
#include <vector>

namespace valdrin::sdl_test {

// One row of the snapshot table (tests/sdl/snapshots.txt).
struct SnapshotSpec {
    std::string name;
    std::string catalog { "game" };  // "game" or "test"
    std::string screen;              // or "msgbox"
    float scale { 1.0f };
    std::string script {};           // scenario script played first
    int tab { -1 };                  // tab strip page to select
    std::string press {};            // button drawn held down
    // Message boxes only.
    std::string title {};
    std::string prompt {};
    int style { 0 };
};

// Parses the table; script= names a file from the table's own folder.
// Throws std::runtime_error naming the line at fault.
std::vector<SnapshotSpec> read_snapshot_table(const std::string& path);

// Draws the snapshot with the pictures and pointer files of the game's
// assets folder; throws std::runtime_error when it cannot.
sdl::SurfacePtr render_snapshot(const SnapshotSpec& spec, const std::string& asset_dir);

// A message box alone, in its own window, as the runtime lays it out and
// draws it: its pixels.
sdl::SurfacePtr capture_message_box(
    sdl::SdlWindows& windows, std::string_view title, std::string_view prompt, MsgBoxStyle style);

struct Comparison {
    bool same_size { false };
    long differing { 0 };   // pixels further apart than the tolerance
    long total { 0 };
    int worst { 0 };        // largest channel difference
    bool acceptable() const { return same_size && differing * 1000 <= total; }
};

// Pixels whose channels differ by more than `tolerance` count as differing;
// up to one in a thousand may (font hinting differs by a shade here and there).
Comparison compare_pictures(SDL_Surface& actual, SDL_Surface& expected, int tolerance = 24,
    SDL_Surface* diff = nullptr);

} // namespace valdrin::sdl_test
