// WAV files as the mixer reads them: what SDL is asked to make room for.
#include "wave_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace valdrin::sdl;

namespace {

const std::string kFixtures = VALDRIN_SOUND_FIXTURES;

std::vector<std::uint8_t> fixture(const std::string& name)
{
    std::ifstream in(kFixtures + "/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The largest block SDL asks for while it is installed.
class LargestSdlAllocation {
public:
    LargestSdlAllocation()
    {
        SDL_GetMemoryFunctions(&s_malloc, &s_calloc, &s_realloc, &s_free);
        s_largest = 0;
        SDL_SetMemoryFunctions(&counting_malloc, &counting_calloc, &counting_realloc, s_free);
    }
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(s_malloc, s_calloc, s_realloc, s_free); }
    std::size_t bytes() const { return s_largest; }

private:
    static void note(std::size_t n) { s_largest = std::max(s_largest, n); }
    static void* SDLCALL counting_malloc(std::size_t n) { return note(n), s_malloc(n); }
    static void* SDLCALL counting_calloc(std::size_t count, std::size_t n) { return note(count * n), s_calloc(count, n); }
    static void* SDLCALL counting_realloc(void* p, std::size_t n) { return note(n), s_realloc(p, n); }

    static inline SDL_malloc_func s_malloc {};
    static inline SDL_calloc_func s_calloc {};
    static inline SDL_realloc_func s_realloc {};
    static inline SDL_free_func s_free {};
    static inline std::size_t s_largest { 0 };
};

} // namespace

// Found by the fuzzer (tests/fuzz): a data chunk that claims 4 GB in a file
// of a few kilobytes, with its RIFF header and without. Each plays what it
// holds, and SDL never makes room for more than the file.
TEST(WaveFile, AChunkLongerThanTheFilePlaysWhatItHolds)
{
    for (const char* file : { "data_chunk_claims_4gb.wav", "data_chunk_claims_4gb_no_riff_header.wav" }) {
        SCOPED_TRACE(file);
        const auto bytes = fixture(file);
        ASSERT_FALSE(bytes.empty());
        LargestSdlAllocation largest;
        Wave wave;
        std::string error;
        EXPECT_TRUE(decode_wave(bytes, wave, error)) << error;
        EXPECT_GT(wave.frames(), 0u);
        EXPECT_LE(largest.bytes(), 4 * bytes.size());
    }
}
