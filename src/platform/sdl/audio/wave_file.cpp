#include "wave_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace valdrin::sdl {

namespace {

template <typename T> T read_sample(const Uint8* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// SDL hands 8-bit files over unsigned, 16-bit, ADPCM and law-coded files as
// signed 16, 24 and 32-bit as signed 32, and float files as float, all
// little-endian.
bool supported(SDL_AudioFormat format)
{
    return format == AUDIO_U8 || format == AUDIO_S8 || format == AUDIO_S16LSB || format == AUDIO_S32LSB
        || format == AUDIO_F32LSB;
}

float to_float(SDL_AudioFormat format, const Uint8* p)
{
    switch (format) {
    case AUDIO_U8: return (int(*p) - 128) / 128.0f;
    case AUDIO_S8: return static_cast<Sint8>(*p) / 128.0f;
    case AUDIO_S16LSB: return Sint16(SDL_SwapLE16(read_sample<Uint16>(p))) / 32768.0f;
    case AUDIO_S32LSB: return float(Sint32(SDL_SwapLE32(read_sample<Uint32>(p))) / 2147483648.0);
    case AUDIO_F32LSB: {
        const float v = SDL_SwapFloatLE(read_sample<float>(p));
        return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // NaN in a damaged file plays as silence
    }
    default: return 0;
    }
}

// SDL makes room for the whole of a chunk as its header claims it, before
// it reads a byte: one damaged length asks for gigabytes. A chunk that runs
// past the end of the file is cut to what the file holds, so that a file cut
// short plays as far as it goes, as it did before. Nothing when every chunk
// fits.
std::optional<std::vector<std::uint8_t>> with_chunks_cut_to_the_file(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kChunkHeader = 8;
    // SDL also reads a file whose RIFF header is missing, its chunks right
    // after "WAVE".
    const bool headless = bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0;
    for (std::size_t at = headless ? 4 : 12; at < bytes.size() && bytes.size() - at >= kChunkHeader;) {
        const std::size_t left = bytes.size() - at - kChunkHeader;
        const std::uint32_t length = SDL_SwapLE32(read_sample<Uint32>(bytes.data() + at + 4));
        if (length > left) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.end());
            const Uint32 fits = SDL_SwapLE32(Uint32(left));
            std::memcpy(cut.data() + at + 4, &fits, sizeof fits);
            return cut;
        }
        at += kChunkHeader + length + (length & 1);
    }
    return std::nullopt;
}

} // namespace

bool decode_wave(std::span<const std::uint8_t> bytes, Wave& wave, std::string& error)
{
    wave = {};
    if (bytes.size() > std::size_t(SDL_MAX_SINT32)) {
        error = "too large";
        return false;
    }
    const auto cut = with_chunks_cut_to_the_file(bytes);
    if (cut)
        bytes = *cut;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec {};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    const int bytes_per_sample = SDL_AUDIO_BITSIZE(spec.format) / 8;
    if (spec.channels == 0 || spec.freq <= 0 || bytes_per_sample == 0 || !supported(spec.format)) {
        SDL_FreeWAV(data);
        error = "an unsupported sample format";
        return false;
    }
    const std::size_t frame_bytes = std::size_t(bytes_per_sample) * spec.channels;
    const std::size_t frames = length / frame_bytes;
    wave.rate = spec.freq;
    wave.channels = std::min<int>(spec.channels, 2);
    wave.samples.resize(frames * wave.channels);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < wave.channels; ++c)
            wave.samples[f * wave.channels + c]
                = to_float(spec.format, data + f * frame_bytes + std::size_t(c) * bytes_per_sample);
    SDL_FreeWAV(data);
    if (frames == 0) {
        error = "no sound data";
        return false;
    }
    return true;
}

} // namespace valdrin::sdl
