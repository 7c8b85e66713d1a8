// The game's mixer: every open sound of every MediaPlayer, WAV effects and
// MIDI songs alike, summed into one stereo float stream.
//
// Two threads meet here. The event loop opens, plays and closes sounds;
// `mix` runs in the audio callback (or in a test, straight into a buffer).
// Opening reads and checks the whole file on the event loop, so that a bad
// file is silent from the start; converting WAV samples to the output rate
// and synthesising MIDI happen in `mix`. One lock guards what both touch,
// held only for short bookkeeping on the event loop.
#pragma once

#include "midi_file.h"
#include "midi_synth.h"
#include "runtime/platform.h"
#include "wave_file.h"

#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace valdrin::sdl {

// The synthesiser's output gain (FluidSynth's own default is 0.2). With it
// the louder of the game's two songs peaks just under full scale and sits
// about as loud as the effects, the quieter one under them.
inline constexpr float kMusicGain = 0.35f;

struct MixerOptions {
    int rate { 44100 };
    // Folders searched after the working directory for a file named by bare name.
    std::vector<std::string> search_dirs {};
    float music_gain { kMusicGain };
    SynthEffects music_effects { SynthEffects::ReverbAndChorus };
};

// The General MIDI soundfont to use: `preferred` when it names a readable
// file, else the first found of the usual places of Debian's soundfont
// packages. Empty when there is none.
std::string find_soundfont(const std::string& preferred = {});

class Mixer final : public AudioDevice {
public:
    explicit Mixer(MixerOptions options);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts loading the soundfont on a thread of its own; the first MIDI
    // file opened waits for it to finish. An empty path means that there is
    // no soundfont: MIDI files stay silent.
    void load_soundfont(const std::string& path);

    // AudioDevice, for the event loop.
    SoundId open(const std::string& file, std::string_view device_type) override;
    void play(SoundId sound) override;
    void close(SoundId sound) override;
    Millis position(SoundId sound) const override;
    void seek(SoundId sound, Millis at) override;
    void set_paused(bool paused) override;
    void set_muted(bool muted) override;

    // Writes `frames` interleaved stereo frames of everything that plays.
    void mix(float* out, int frames);

    int rate() const { return m_options.rate; }
    // Whether any sound is playing, and whether the synthesiser is running
    // (for tests and the benchmark).
    bool playing() const;
    bool synth_running() const;

private:
    enum class State { Ready, Playing, Finished };
    struct Sound {
        SoundId id { 0 };
        State state { State::Ready };
        // A WAV effect: position in source frames.
        std::shared_ptr<const Wave> wave {};
        double position { 0 };
        // A MIDI song: its synth slot and the next event to send.
        std::shared_ptr<const MidiSong> song {};
        int slot { -1 };
        std::size_t next_event { 0 };
        std::int64_t frame { 0 };
        std::int64_t end_frame { 0 };
        // Where it started playing (a seek), in output frames.
        std::int64_t start_frame { 0 };
    };

    std::string find_file(const std::string& file) const;
    void report(const std::string& key, const std::string& message);
    MidiSynth* synth();
    Sound* find(SoundId id);
    void mix_wave(Sound& s, float* out, int frames);
    void mix_music(float* out, int frames);
    void render_music_block();
    void finish_song(Sound& s);

    const MixerOptions m_options;
    std::set<std::string> m_reported;  // event loop only
    SoundId m_next_id { 1 };           // event loop only
    std::future<std::unique_ptr<MidiSynth>> m_loading;
    std::string m_soundfont;
    std::string m_synth_error;
    bool m_synth_ready { false };      // event loop only

    mutable std::mutex m_lock;         // guards what follows
    std::unique_ptr<MidiSynth> m_synth;
    std::vector<Sound> m_sounds;
    int m_songs_playing { 0 };
    // The synth's output, one block at a time; `m_block_used` frames of it
    // are already mixed.
    std::vector<float> m_block;
    int m_block_used { MidiSynth::kBlock };
    // Blocks left to render unheard after the last song stopped, so that the
    // reverb's tail dies away instead of waiting for the next song.
    int m_drain_blocks { 0 };
    int m_quiet_blocks { 0 };
    // Paused: nothing moves on, the synth included. Muted: everything moves
    // on unheard.
    bool m_paused { false };
    bool m_muted { false };
};

} // namespace valdrin::sdl
