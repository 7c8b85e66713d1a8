// Icon and cursor files: the directory, the entry picker for every size a
// layout asks for, the hot spot, and the chosen image decoded.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace valdrin;
    const fuzz::Bytes bytes(data, size);
    const auto dir = sdl::read_icon_directory(bytes);
    if (!dir)
        return -1;
    FUZZ_REQUIRE(!dir->entries.empty());
    for (const sdl::IconEntry& e : dir->entries) {
        FUZZ_REQUIRE(e.offset <= size && e.size <= size - e.offset);
        FUZZ_REQUIRE(e.width > 0 && e.height > 0);
    }
    for (const int side : { 0, 16, 32, 48, 256 })
        FUZZ_REQUIRE(sdl::choose_icon_entry(dir->entries, side, side) < dir->entries.size());

    const auto [want_w, want_h] = fuzz::wanted_size(bytes);
    std::string error;
    const auto picture = sdl::decode_picture(bytes, want_w, want_h, error);
    fuzz::check_picture(picture, error);
    if (picture && dir->cursor) {
        const sdl::IconEntry& e = dir->entries[sdl::choose_icon_entry(dir->entries, want_w, want_h)];
        FUZZ_REQUIRE(picture->hot_x <= e.hot_x && picture->hot_y <= e.hot_y);
    }
    return 0;
}
