// WAV files, read when a player opens one. The samples are kept as floats at
// the file's own rate; the mixer converts the rate while it plays.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace valdrin::sdl {

struct Wave {
    int rate { 0 };
    int channels { 0 };           // 1 or 2; further channels of a file are dropped
    std::vector<float> samples;   // interleaved, -1..1

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Any PCM, float or ADPCM file that SDL reads. Returns false with a short
// reason when the data is not a usable WAV file.
bool decode_wave(std::span<const std::uint8_t> bytes, Wave& wave, std::string& error);

} // namespace valdrin::sdl
