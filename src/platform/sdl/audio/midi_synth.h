// The General MIDI synthesiser that plays the game's music: one FluidSynth
// synth with the soundfont loaded once, shared by every MIDI player. Each
// song that sounds gets a block of 16 channels of its own (a "slot"), so two
// songs play at once without touching each other's programs and controllers.
//
// Not thread-safe: the mixer calls everything under its lock.
#pragma once

#include "midi_file.h"

#include <fluidsynth.h>

#include <array>
#include <memory>
#include <string>

namespace valdrin::sdl {

// The synthesiser's reverb and chorus.
enum class SynthEffects { Off, ReverbAndChorus };

class MidiSynth {
public:
    static constexpr int kSlots = 16;  // FluidSynth allows at most 256 channels

    // Loads the soundfont into a new synth; null with `error` set when it
    // cannot. Takes some milliseconds: call it ahead of the first song.
    static std::unique_ptr<MidiSynth> load(
        const std::string& soundfont, int rate, float gain, SynthEffects effects, std::string& error);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // A free slot, or -1 when every slot holds a song.
    int acquire_slot();
    void release_slot(int slot);

    // Before a song starts on the slot: its channels get the state of a new
    // synth (programs, controllers, the drum channel 10).
    void start_slot(int slot);
    // Cuts everything the slot's channels are sounding (the shared reverb
    // and chorus fade out by themselves).
    void silence_slot(int slot);

    void send(int slot, const MidiEvent& event);
    // Writes `frames` interleaved stereo frames (overwrites `out`). Called
    // with whole blocks of kBlock frames, so that FluidSynth keeps no frames
    // of its own between calls.
    static constexpr int kBlock = 64;
    void render(float* out, int frames);

private:
    MidiSynth() = default;

    fluid_settings_t* m_settings { nullptr };
    fluid_synth_t* m_synth { nullptr };
    std::array<bool, kSlots> m_taken {};
    int m_default_volume { 100 };
    int m_default_pan { 64 };
    int m_default_reverb { 0 };
    int m_default_chorus { 0 };
};

} // namespace valdrin::sdl
