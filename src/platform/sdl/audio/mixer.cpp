#include "mixer.h"

#include "file_bytes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace valdrin::sdl {

namespace {

// After a song's last event its notes may still ring out and the reverb fade.
constexpr double kSongTailSeconds = 2.0;
// Rendering unheard after the last song stops ends once the synth has been
// this quiet for this long, or after at most kDrainSeconds.
constexpr float kQuiet = 1e-5f;
constexpr int kQuietBlocksToStop = 32;
constexpr double kDrainSeconds = 3.0;

const char* const kSoundfontPlaces[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

// The game's longest sound is a few megabytes; anything far larger is not one of its files.
constexpr std::uintmax_t kLargestFile = 256u << 20;

bool readable(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).good();
}

bool has_extension(std::string_view file, std::string_view ext)
{
    if (file.size() < ext.size())
        return false;
    const std::string_view tail = file.substr(file.size() - ext.size());
    return std::equal(tail.begin(), tail.end(), ext.begin(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool starts_with(const std::vector<std::uint8_t>& bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

} // namespace

std::string find_soundfont(const std::string& preferred)
{
    if (!preferred.empty() && readable(preferred))
        return preferred;
    for (const char* place : kSoundfontPlaces)
        if (readable(place))
            return place;
    return {};
}

Mixer::Mixer(MixerOptions options)
    : m_options(std::move(options))
    , m_block(2 * MidiSynth::kBlock)
{
}

Mixer::~Mixer()
{
    if (m_loading.valid())
        m_loading.wait();
}

void Mixer::load_soundfont(const std::string& path)
{
    m_soundfont = path;
    if (path.empty())
        return;
    const int rate = m_options.rate;
    const float gain = m_options.music_gain;
    const SynthEffects effects = m_options.music_effects;
    m_loading = std::async(std::launch::async, [path, rate, gain, effects, this] {
        std::string error;
        auto synth = MidiSynth::load(path, rate, gain, effects, error);
        if (!synth)
            m_synth_error = error;  // read only after the future is ready
        return synth;
    });
}

MidiSynth* Mixer::synth()
{
    if (!m_synth_ready && m_loading.valid()) {
        auto loaded = m_loading.get();
        std::lock_guard lock(m_lock);
        m_synth = std::move(loaded);
    }
    m_synth_ready = true;
    if (!m_synth) {
        if (m_soundfont.empty()) {
            std::string places;
            for (const char* place : kSoundfontPlaces)
                places += std::string(places.empty() ? "" : ", ") + place;
            report("<soundfont>", "no General MIDI soundfont found (looked for " + places
                    + "; the package timgm6mb-soundfont provides one); the music stays silent");
        } else {
            report("<soundfont>", m_synth_error + "; the music stays silent");
        }
    }
    return m_synth.get();
}

std::string Mixer::find_file(const std::string& file) const
{
    if (file.empty())
        return {};
    // The game names its files relative to the working directory.
    if (readable(file))
        return file;
    if (file.front() == '/')
        return {};
    for (const std::string& dir : m_options.search_dirs) {
        if (dir.empty() || dir == ".")
            continue;
        const std::string path = dir + "/" + file;
        if (readable(path))
            return path;
    }
    return {};
}

void Mixer::report(const std::string& key, const std::string& message)
{
    if (m_reported.insert(key).second)
        std::cerr << "valdrin: " << message << '\n';
}

AudioDevice::SoundId Mixer::open(const std::string& file, std::string_view device_type)
{
    const std::string path = find_file(file);
    if (path.empty()) {
        std::string where = "the working directory";
        for (const std::string& dir : m_options.search_dirs)
            if (!dir.empty() && dir != ".")
                where += ", " + dir;
        report(file, "the sound file '" + file + "' is missing (looked in " + where + "); it stays silent");
        return 0;
    }
    std::string error;
    const auto read = read_file_bytes(path, kLargestFile, error);
    if (!read) {
        report(file, "cannot play the sound file '" + path + "' (" + error + "); it stays silent");
        return 0;
    }
    const std::vector<std::uint8_t>& bytes = *read;

    Sound sound { .id = m_next_id };
    const bool midi = starts_with(bytes, "MThd") || has_extension(file, ".mid") || has_extension(file, ".midi")
        || device_type == "Sequencer";
    if (midi) {
        auto song = std::make_shared<MidiSong>();
        if (!parse_midi_file(bytes, *song, error)) {
            report(file, "cannot play the MIDI file '" + path + "' (" + error + "); it stays silent");
            return 0;
        }
        MidiSynth* s = synth();
        if (!s)
            return 0;
        sound.end_frame = std::llround((song->length_seconds + kSongTailSeconds) * m_options.rate);
        sound.song = std::move(song);
        std::lock_guard lock(m_lock);
        sound.slot = s->acquire_slot();
        if (sound.slot < 0) {
            report(file + ":slot", "too many MIDI songs at once; '" + file + "' stays silent");
            return 0;
        }
        m_sounds.push_back(std::move(sound));
    } else {
        auto wave = std::make_shared<Wave>();
        if (!decode_wave(bytes, *wave, error)) {
            report(file, "cannot play the sound file '" + path + "' (" + error + "); it stays silent");
            return 0;
        }
        sound.wave = std::move(wave);
        std::lock_guard lock(m_lock);
        m_sounds.push_back(std::move(sound));
    }
    return m_next_id++;
}

Mixer::Sound* Mixer::find(SoundId id)
{
    const auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const Sound& s) { return s.id == id; });
    return it == m_sounds.end() ? nullptr : &*it;
}

void Mixer::play(SoundId id)
{
    std::lock_guard lock(m_lock);
    Sound* s = find(id);
    // A sound plays once; "Play" again after its end finds it at its end.
    if (!s || s->state != State::Ready)
        return;
    s->state = State::Playing;
    if (s->song) {
        if (m_songs_playing++ == 0) {
            // A fresh block; a tail still dying away goes on under the song.
            m_block_used = MidiSynth::kBlock;
            m_drain_blocks = 0;
        }
        m_synth->start_slot(s->slot);
        // A song going on from the middle: its instruments and controllers
        // as they stand there, but none of the notes before it.
        for (std::size_t i = 0; i < s->next_event; ++i) {
            const MidiEvent& e = s->song->events[i];
            const int kind = e.status & 0xF0;
            if (kind != 0x80 && kind != 0x90 && kind != 0xA0)
                m_synth->send(s->slot, e);
        }
    }
}

Millis Mixer::position(SoundId id) const
{
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const Sound& s) { return s.id == id; });
    if (it == m_sounds.end())
        return 0;
    if (it->wave) {
        const double frames = std::min(it->position, double(it->wave->frames()));
        return Millis(frames * 1000 / it->wave->rate);
    }
    // The synth's block is heard a piece at a time: what is left of it is
    // still to come.
    std::int64_t heard = it->frame;
    if (it->state == State::Playing)
        heard = std::max(it->start_frame, heard - (MidiSynth::kBlock - m_block_used));
    const auto length = std::int64_t(it->song->length_seconds * m_options.rate);
    return Millis(std::min(heard, std::max(length, it->start_frame)) * 1000 / m_options.rate);
}

void Mixer::seek(SoundId id, Millis at)
{
    std::lock_guard lock(m_lock);
    Sound* s = find(id);
    if (!s || s->state != State::Ready)
        return;
    at = std::max<Millis>(at, 0);
    if (s->wave) {
        s->position = std::min(double(at) * s->wave->rate / 1000, double(s->wave->frames()));
        return;
    }
    const double rate = m_options.rate;
    s->frame = s->start_frame = std::min<std::int64_t>(std::llround(double(at) * rate / 1000), s->end_frame);
    const auto& events = s->song->events;
    s->next_event = std::size_t(std::partition_point(events.begin(), events.end(),
        [&](const MidiEvent& e) { return e.seconds * rate < double(s->frame); }) - events.begin());
}

void Mixer::set_paused(bool paused)
{
    std::lock_guard lock(m_lock);
    m_paused = paused;
}

void Mixer::set_muted(bool muted)
{
    std::lock_guard lock(m_lock);
    m_muted = muted;
}

void Mixer::close(SoundId id)
{
    Sound gone;
    {
        std::lock_guard lock(m_lock);
        const auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const Sound& s) { return s.id == id; });
        if (it == m_sounds.end())
            return;
        if (it->song) {
            if (it->state == State::Playing)
                finish_song(*it);
            m_synth->release_slot(it->slot);
        }
        gone = std::move(*it);
        m_sounds.erase(it);
    }
    // `gone` frees its samples here, outside the lock.
}

bool Mixer::playing() const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_sounds.begin(), m_sounds.end(), [](const Sound& s) { return s.state == State::Playing; });
}

bool Mixer::synth_running() const
{
    std::lock_guard lock(m_lock);
    return m_songs_playing > 0 || m_drain_blocks > 0;
}

void Mixer::finish_song(Sound& s)
{
    s.state = State::Finished;
    m_synth->silence_slot(s.slot);
    if (--m_songs_playing > 0)
        return;
    // The last song is silent at once: what the synth still holds (the rest
    // of its block, the reverb and chorus tails) is rendered unheard until it
    // has died away, so that the next song does not start with it. FluidSynth
    // 2.3 has no call that clears its effects.
    m_block_used = MidiSynth::kBlock;
    m_drain_blocks = int(kDrainSeconds * m_options.rate / MidiSynth::kBlock);
    m_quiet_blocks = 0;
}

void Mixer::mix(float* out, int frames)
{
    std::fill(out, out + 2 * std::size_t(frames), 0.0f);
    std::lock_guard lock(m_lock);
    // A paused game's sounds wait where they are, and so does the synth.
    if (m_paused)
        return;
    for (Sound& s : m_sounds)
        if (s.wave && s.state == State::Playing)
            mix_wave(s, out, frames);
    // An idle synth costs nothing: it renders only while a song plays, and
    // for a moment after the last one stops.
    if (m_songs_playing > 0)
        mix_music(out, frames);
    else
        for (int drained = 0; m_drain_blocks > 0 && drained < frames; drained += MidiSynth::kBlock)
            render_music_block();
    if (m_muted) {
        // Everything went on as if heard, to come back where it would be.
        std::fill(out, out + 2 * std::size_t(frames), 0.0f);
        return;
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::mix_wave(Sound& s, float* out, int frames)
{
    const Wave& w = *s.wave;
    const std::size_t n = w.frames();
    const double step = double(w.rate) / m_options.rate;
    const float* x = w.samples.data();
    const int ch = w.channels;
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<std::size_t>(s.position);
        if (i >= n) {
            s.state = State::Finished;
            return;
        }
        // Linear interpolation between neighbouring source frames.
        const float t = float(s.position - double(i));
        const std::size_t j = std::min(i + 1, n - 1);
        const float left = x[i * ch] + t * (x[j * ch] - x[i * ch]);
        const float right = ch == 2 ? x[i * ch + 1] + t * (x[j * ch + 1] - x[i * ch + 1]) : left;
        out[2 * f] += left;
        out[2 * f + 1] += right;
        s.position += step;
    }
    if (static_cast<std::size_t>(s.position) >= n)
        s.state = State::Finished;
}

void Mixer::mix_music(float* out, int frames)
{
    for (int done = 0; done < frames && m_songs_playing > 0;) {
        if (m_block_used == MidiSynth::kBlock)
            render_music_block();
        const int n = std::min(MidiSynth::kBlock - m_block_used, frames - done);
        const float* from = m_block.data() + 2 * m_block_used;
        for (int i = 0; i < 2 * n; ++i)
            out[2 * done + i] += from[i];
        m_block_used += n;
        done += n;
    }
}

// One block of the synth: the songs' events that fall into it, then the sound.
void Mixer::render_music_block()
{
    const double rate = m_options.rate;
    for (Sound& s : m_sounds) {
        if (!s.song || s.state != State::Playing)
            continue;
        const auto& events = s.song->events;
        while (s.next_event < events.size() && events[s.next_event].seconds * rate < double(s.frame + MidiSynth::kBlock))
            m_synth->send(s.slot, events[s.next_event++]);
    }
    m_synth->render(m_block.data(), MidiSynth::kBlock);
    m_block_used = 0;
    if (m_songs_playing == 0) {
        const bool quiet = std::all_of(m_block.begin(), m_block.end(), [](float v) { return std::fabs(v) < kQuiet; });
        m_quiet_blocks = quiet ? m_quiet_blocks + 1 : 0;
        if (--m_drain_blocks == 0 || m_quiet_blocks >= kQuietBlocksToStop)
            m_drain_blocks = 0;
        return;
    }
    for (Sound& s : m_sounds) {
        if (!s.song || s.state != State::Playing)
            continue;
        s.frame += MidiSynth::kBlock;
        if (s.frame >= s.end_frame)
            finish_song(s);
    }
}

} // namespace valdrin::sdl
