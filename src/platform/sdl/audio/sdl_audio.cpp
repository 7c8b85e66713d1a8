#include "sdl_audio.h"

namespace valdrin::sdl {

namespace {

// Placeholder until the mixer lands: every sound is silent.
class SilentAudio final : public AudioDevice {
public:
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
};

} // namespace

std::unique_ptr<AudioDevice> make_sdl_audio(const AudioOptions&)
{
    return std::make_unique<SilentAudio>();
}

} // namespace valdrin::sdl
