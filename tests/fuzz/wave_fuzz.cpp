// WAV files as the mixer opens them: samples the mixer can add up, or a
// reason.
#include "fuzz_checks.h"

#include "platform/sdl/audio/wave_file.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace valdrin;
    sdl::Wave wave;
    std::string error;
    if (!sdl::decode_wave({ data, size }, wave, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(wave.rate > 0);
    FUZZ_REQUIRE(wave.channels == 1 || wave.channels == 2);
    FUZZ_REQUIRE(wave.frames() > 0 && wave.samples.size() == wave.frames() * std::size_t(wave.channels));
    for (const float s : wave.samples)
        FUZZ_REQUIRE(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
    return 0;
}
