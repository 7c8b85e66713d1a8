// Any bytes under a picture's name: whatever SDL_image recognises in them,
// or a refusal with a reason.
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    return valdrin::fuzz::fuzz_picture_file({ data, size }, "");
}
