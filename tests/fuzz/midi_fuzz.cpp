// MIDI files as the mixer opens them: channel messages in time order, at
// times the mixer can turn into frames, or a reason.
#include "fuzz_checks.h"

#include "platform/sdl/audio/midi_file.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace valdrin;
    sdl::MidiSong song;
    std::string error;
    if (!sdl::parse_midi_file({ data, size }, song, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    double last = 0;
    for (const sdl::MidiEvent& e : song.events) {
        FUZZ_REQUIRE(std::isfinite(e.seconds) && e.seconds >= last);
        FUZZ_REQUIRE(e.status >= 0x80 && e.status < 0xF0);
        FUZZ_REQUIRE(e.data1 < 0x80 && e.data2 < 0x80);
        last = e.seconds;
    }
    FUZZ_REQUIRE(std::isfinite(song.length_seconds) && song.length_seconds >= last);
    return 0;
}
