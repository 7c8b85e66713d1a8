// What every fuzz target asks of a reader, whatever the bytes: it comes back
// with a result that keeps its promises, or with a reason. A broken promise
// aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include "platform/sdl/gif_decoder.h"
#include "platform/sdl/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace valdrin::fuzz {

#define FUZZ_REQUIRE(condition)                                                                 \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

using Bytes = std::span<const unsigned char>;

inline bool starts_with(Bytes bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// A decoded picture is 32-bit ARGB of a size the game can draw, its hot spot
// on one of its pixels; a refused one says why.
inline void check_picture(const std::optional<sdl::Picture>& picture, const std::string& error)
{
    if (!picture) {
        FUZZ_REQUIRE(!error.empty());
        return;
    }
    const SDL_Surface* s = picture->surface.get();
    FUZZ_REQUIRE(s != nullptr);
    FUZZ_REQUIRE(s->format->format == SDL_PIXELFORMAT_ARGB8888);
    FUZZ_REQUIRE(s->w > 0 && s->h > 0);
    FUZZ_REQUIRE(s->w <= sdl::kLargestPictureSide && s->h <= sdl::kLargestPictureSide);
    FUZZ_REQUIRE(picture->hot_x >= 0 && picture->hot_x < s->w);
    FUZZ_REQUIRE(picture->hot_y >= 0 && picture->hot_y < s->h);
}

// The size a layout asks for, taken from the input so that every wish is
// tried: none, the pointer size, and two sizes icons often hold.
inline std::pair<int, int> wanted_size(Bytes bytes)
{
    static constexpr std::pair<int, int> kWishes[] = { { 0, 0 }, { 32, 32 }, { 16, 16 }, { 48, 48 } };
    return kWishes[bytes.size() % std::size(kWishes)];
}

// One picture file of the kind `magic` starts; other bytes are left out of
// the corpus (-1), so that the target stays on its own format.
inline int fuzz_picture_file(Bytes bytes, std::string_view magic)
{
    if (!starts_with(bytes, magic))
        return -1;
    const auto [want_w, want_h] = wanted_size(bytes);
    std::string error;
    check_picture(sdl::decode_picture(bytes, want_w, want_h, error), error);
    return 0;
}

} // namespace valdrin::fuzz
