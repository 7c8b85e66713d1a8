#include "midi_synth.h"

#include <fstream>
#include <mutex>
#include <string_view>

namespace valdrin::sdl {

namespace {

constexpr int kChannelsPerSlot = 16;
constexpr int kDrumChannel = 9;

// FluidSynth writes its warnings to stderr; the game says itself, once, what
// it could not play.
void quiet_fluidsynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : { FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

int channel_of(int slot, int channel) { return slot * kChannelsPerSlot + channel; }

// FluidSynth hands files it does not know to further loaders, which complain
// on stderr; only SoundFont 2 files get that far.
bool is_soundfont(const std::string& path)
{
    char head[12] {};
    std::ifstream in(path, std::ios::binary);
    return in.read(head, sizeof head) && std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "sfbk";
}

} // namespace

std::unique_ptr<MidiSynth> MidiSynth::load(
    const std::string& soundfont, int rate, float gain, SynthEffects effects, std::string& error)
{
    // FluidSynth sets up its shared tables and sample cache without a lock:
    // two synths loading at once (two mixers) could each get them half made.
    static std::mutex loading;
    std::lock_guard one_at_a_time(loading);
    quiet_fluidsynth();
    if (!is_soundfont(soundfont)) {
        error = "the soundfont " + soundfont + " is not a SoundFont 2 file";
        return nullptr;
    }
    std::unique_ptr<MidiSynth> s(new MidiSynth);
    s->m_settings = new_fluid_settings();
    if (!s->m_settings) {
        error = "cannot set up the MIDI synthesiser";
        return nullptr;
    }
    fluid_settings_setnum(s->m_settings, "synth.sample-rate", rate);
    fluid_settings_setint(s->m_settings, "synth.midi-channels", kSlots * kChannelsPerSlot);
    fluid_settings_setnum(s->m_settings, "synth.gain", gain);
    const int effects_on = effects == SynthEffects::ReverbAndChorus;
    fluid_settings_setint(s->m_settings, "synth.reverb.active", effects_on);
    fluid_settings_setint(s->m_settings, "synth.chorus.active", effects_on);
    // The mixer's lock already keeps the synth to one thread at a time.
    fluid_settings_setint(s->m_settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(s->m_settings, "synth.lock-memory", 0);
    fluid_settings_setint(s->m_settings, "synth.cpu-cores", 1);
    s->m_synth = new_fluid_synth(s->m_settings);
    if (!s->m_synth) {
        error = "cannot set up the MIDI synthesiser";
        return nullptr;
    }
    if (fluid_synth_sfload(s->m_synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the soundfont " + soundfont;
        return nullptr;
    }
    fluid_synth_get_cc(s->m_synth, 0, 7, &s->m_default_volume);
    fluid_synth_get_cc(s->m_synth, 0, 10, &s->m_default_pan);
    fluid_synth_get_cc(s->m_synth, 0, 91, &s->m_default_reverb);
    fluid_synth_get_cc(s->m_synth, 0, 93, &s->m_default_chorus);
    return s;
}

MidiSynth::~MidiSynth()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

int MidiSynth::acquire_slot()
{
    for (int slot = 0; slot < kSlots; ++slot)
        if (!m_taken[slot]) {
            m_taken[slot] = true;
            return slot;
        }
    return -1;
}

void MidiSynth::release_slot(int slot)
{
    silence_slot(slot);
    m_taken[slot] = false;
}

void MidiSynth::start_slot(int slot)
{
    for (int i = 0; i < kChannelsPerSlot; ++i) {
        const int ch = channel_of(slot, i);
        fluid_synth_all_sounds_off(m_synth, ch);
        fluid_synth_cc(m_synth, ch, 121, 0);  // reset all controllers
        fluid_synth_cc(m_synth, ch, 0, 0);
        fluid_synth_cc(m_synth, ch, 32, 0);
        fluid_synth_cc(m_synth, ch, 7, m_default_volume);
        fluid_synth_cc(m_synth, ch, 10, m_default_pan);
        fluid_synth_cc(m_synth, ch, 91, m_default_reverb);
        fluid_synth_cc(m_synth, ch, 93, m_default_chorus);
        fluid_synth_pitch_wheel_sens(m_synth, ch, 2);
        // FluidSynth makes only channel 10 of the whole synth a drum channel.
        fluid_synth_set_channel_type(m_synth, ch, i == kDrumChannel ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_program_change(m_synth, ch, 0);
    }
}

void MidiSynth::silence_slot(int slot)
{
    for (int i = 0; i < kChannelsPerSlot; ++i)
        fluid_synth_all_sounds_off(m_synth, channel_of(slot, i));
}

void MidiSynth::send(int slot, const MidiEvent& e)
{
    const int ch = channel_of(slot, e.status & 0x0F);
    switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_synth, ch, e.data1); break;
    case 0x90: fluid_synth_noteon(m_synth, ch, e.data1, e.data2); break;
    case 0xA0: fluid_synth_key_pressure(m_synth, ch, e.data1, e.data2); break;
    case 0xB0:
        // Mono and omni mode messages act on groups of channels beyond the song's own.
        if (e.data1 < 124)
            fluid_synth_cc(m_synth, ch, e.data1, e.data2);
        break;
    case 0xC0: fluid_synth_program_change(m_synth, ch, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(m_synth, ch, e.data1); break;
    case 0xE0: fluid_synth_pitch_bend(m_synth, ch, e.data1 | e.data2 << 7); break;
    default: break;
    }
}

void MidiSynth::render(float* out, int frames)
{
    fluid_synth_write_float(m_synth, frames, out, 0, 2, out, 1, 2);
}

} // namespace valdrin::sdl
