// Pictures of the layouts and pointer files, decoded with SDL_image.
//
// SDL_image reads BMP, GIF, JPEG and PNG well. Icon and cursor files need
// help: with several images it picks the one with the most colours rather
// than the size we want, it cannot read PNG-compressed images inside them,
// and it does not give a cursor's hot spot. So we read the directory of an
// .ico/.cur ourselves, pick one image, and hand SDL_image a one-image file.
#pragma once

#include "sdl_handles.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin::sdl {

struct Picture {
    SurfacePtr surface;  // 32-bit ARGB; transparent parts have alpha 0
    int hot_x { 0 };     // pointer hot spot: the cursor's own, the centre otherwise
    int hot_y { 0 };
};

// One image of an icon (.ico) or cursor (.cur) file.
struct IconEntry {
    int width { 0 };
    int height { 0 };
    int bits { 0 };      // bits per pixel; 0 when the file does not say
    int hot_x { 0 };     // cursors only
    int hot_y { 0 };
    std::uint32_t offset { 0 };
    std::uint32_t size { 0 };
    bool png { false };
};

struct IconDirectory {
    bool cursor { false };
    std::vector<IconEntry> entries;
};

// The directory of an icon or cursor file; nothing when the bytes are not
// one or the directory points outside the file.
std::optional<IconDirectory> read_icon_directory(std::span<const unsigned char> bytes);

// The image to show when `want_w` x `want_h` pixels are wanted (0: no
// wish): that size if the file has it, else 32 x 32, else the largest;
// among equal sizes the one with the most colours.
std::size_t choose_icon_entry(const std::vector<IconEntry>& entries, int want_w, int want_h);

// Decodes a picture file of any kind the game uses. On failure returns
// nothing and says why in `error`.
std::optional<Picture> decode_picture(
    std::span<const unsigned char> bytes, int want_w, int want_h, std::string& error);

// The game's largest picture file is a few hundred kilobytes.
inline constexpr std::uintmax_t kLargestPictureFile = 16u << 20;

// The bytes of a picture file; nothing when there is no such file, or when
// it is no file to read (a folder, a pipe, far too large), then with the
// reason in `why`.
std::optional<std::vector<unsigned char>> read_file(const std::string& path, std::string* why = nullptr);

// Finds, decodes and keeps pictures. A picture that is missing or cannot
// be decoded is reported once on stderr and comes back as null.
class PictureStore {
public:
    // `picture_dirs`: where layout pictures live, in order of preference;
    // `pointer_dirs`: where pointer files named at run time are looked up.
    PictureStore(std::vector<std::string> picture_dirs, std::vector<std::string> pointer_dirs);

    const Picture* layout_picture(std::string_view name, int want_w = 0, int want_h = 0);
    const Picture* pointer_file(const std::string& file);

private:
    enum class IfMissing { Report, Quiet };
    const Picture* load(const std::string& key, const std::string& name, const std::vector<std::string>& dirs,
        int want_w, int want_h, IfMissing if_missing);

    std::vector<std::string> m_picture_dirs;
    std::vector<std::string> m_pointer_dirs;
    std::map<std::string, std::optional<Picture>> m_cache;
    std::set<std::string> m_reported;
};

} // namespace valdrin::sdl
