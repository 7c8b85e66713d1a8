#include "sdl_audio.h"

#include "mixer.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <iostream>

namespace valdrin::sdl {

namespace {

constexpr int kRate = 44100;
// About 23 ms a buffer: short enough that a shot sounds with the click.
constexpr int kBufferFrames = 1024;

// For a machine without sound: every sound is silent.
class SilentAudio final : public AudioDevice {
public:
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
};

class SdlAudio final : public AudioDevice {
public:
    explicit SdlAudio(std::unique_ptr<Mixer> mixer)
        : m_mixer(std::move(mixer))
    {
    }

    ~SdlAudio() override
    {
        // Stops the callback before the mixer goes.
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start(std::string& error)
    {
        SDL_AudioSpec want {};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        want.callback = &SdlAudio::callback;
        want.userdata = m_mixer.get();
        SDL_AudioSpec have {};
        // No changes allowed: SDL converts to whatever the hardware takes.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_device) {
            error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    SoundId open(const std::string& file, std::string_view device_type) override
    {
        return m_mixer->open(file, device_type);
    }
    void play(SoundId sound) override { m_mixer->play(sound); }
    void close(SoundId sound) override { m_mixer->close(sound); }
    Millis position(SoundId sound) const override { return m_mixer->position(sound); }
    void seek(SoundId sound, Millis at) override { m_mixer->seek(sound, at); }
    void set_paused(bool paused) override { m_mixer->set_paused(paused); }
    void set_muted(bool muted) override { m_mixer->set_muted(muted); }

private:
    static void SDLCALL callback(void* mixer, Uint8* stream, int bytes)
    {
        static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    }

    std::unique_ptr<Mixer> m_mixer;
    SDL_AudioDeviceID m_device { 0 };
};

} // namespace

namespace {

// ALSA writes its own lines for every step of a failed device lookup; the
// game says in one line that it has no sound.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) { }

} // namespace

std::unique_ptr<AudioDevice> make_sdl_audio(const AudioOptions& options)
{
    // A game started muted says nothing of a sound it was not asked to make.
    const auto silent = [&](const std::string& why) {
        if (!options.mute)
            std::cerr << "valdrin: " << why << "; the game is silent\n";
        return std::make_unique<SilentAudio>();
    };
    snd_lib_error_set_handler(&quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("no sound (") + SDL_GetError() + ")");
    auto mixer = std::make_unique<Mixer>(MixerOptions { .rate = kRate, .search_dirs = options.search_dirs });
    mixer->load_soundfont(find_soundfont(options.soundfont));
    // Started muted, the sounds run unheard from the first, so that the
    // player can turn them on where they are.
    mixer->set_muted(options.mute);
    auto audio = std::make_unique<SdlAudio>(std::move(mixer));
    std::string error;
    if (!audio->start(error))
        return silent("no sound device (" + error + ")");
    return audio;
}

} // namespace valdrin::sdl
