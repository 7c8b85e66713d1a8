// BMP pictures: our check of the size the header claims, then SDL_image.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    return valdrin::fuzz::fuzz_picture_file({ data, size }, "BM");
}
