// Our own GIF reader, alone and as the picture store calls it.
#include "fuzz_checks.h"

#include "platform/sdl/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace valdrin;
    const fuzz::Bytes bytes(data, size);
    if (!fuzz::starts_with(bytes, "GIF8"))
        return -1;
    std::string error;
    // The direct reader comes first: a surface it returns must be ARGB8888 and no side may exceed
    // the drawable limit, while a null one must leave a reason.
    const sdl::SurfacePtr surface = sdl::decode_gif(bytes, error);
    if (surface) {
        FUZZ_REQUIRE(surface->format->format == SDL_PIXELFORMAT_ARGB8888);
        FUZZ_REQUIRE(surface->w > 0 && surface->w <= sdl::kLargestPictureSide);
        FUZZ_REQUIRE(surface->h > 0 && surface->h <= sdl::kLargestPictureSide);
    } else {
        FUZZ_REQUIRE(!error.empty());
    }
    std::string picture_error;
    const auto picture = sdl::decode_picture(bytes, 0, 0, picture_error);
    fuzz::check_picture(picture, picture_error);
    // Asked for no particular size (0, 0), the picture store must accept a GIF exactly when the
    // direct reader does.
    FUZZ_REQUIRE(bool(picture) == bool(surface));
    return 0;
}
