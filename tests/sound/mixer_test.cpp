// The real mixer, rendered straight into memory: effects at their own pitch
// and length, songs on a shared synthesiser, closing, and bad files.
#include "mixer.h"
#include "sound_screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <string>
#include <vector>

using namespace valdrin;
using namespace valdrin::sdl;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = VALDRIN_SOUND_FIXTURES;
constexpr int kRate = 44100;

// Interleaved stereo, rendered in device-sized pieces.
std::vector<float> render_frames(Mixer& mixer, std::size_t frames)
{
    std::vector<float> out(2 * frames);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min<std::size_t>(1024, frames - done);
        mixer.mix(out.data() + 2 * done, int(n));
        done += n;
    }
    return out;
}

std::vector<float> render(Mixer& mixer, double seconds)
{
    return render_frames(mixer, static_cast<std::size_t>(std::lround(seconds * kRate)));
}

// Amplitude of the sine at `freq` in one channel between two times
// (Goertzel, through a Hann window so that a loud tone nearby does not leak).
double tone(const std::vector<float>& s, int channel, double freq, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * kRate);
    const auto b = std::min(static_cast<std::size_t>(to * kRate), s.size() / 2);
    const double w = 2 * std::numbers::pi * freq / kRate;
    double s1 = 0, s2 = 0, weight = 0;
    for (std::size_t i = a; i < b; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - a) / double(b - a));
        weight += hann;
        const double s0 = hann * s[2 * i + channel] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / weight;
}

double peak(const std::vector<float>& s, int channel)
{
    double p = 0;
    for (std::size_t i = channel; i < s.size(); i += 2)
        p = std::max(p, double(std::fabs(s[i])));
    return p;
}

double peak(const std::vector<float>& s) { return std::max(peak(s, 0), peak(s, 1)); }

// Time of the last frame that is not silent.
double sound_ends(const std::vector<float>& s)
{
    for (std::size_t i = s.size(); i > 0; --i)
        if (std::fabs(s[i - 1]) > 1e-3)
            return double((i - 1) / 2) / kRate;
    return 0;
}

std::string temp_dir(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("valdrin-sound-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A one-track song at 120 bpm, 96 ticks a quarter note: (tick, status, data1, data2).
std::vector<std::uint8_t> song(std::vector<std::array<int, 4>> events)
{
    std::vector<std::uint8_t> track;
    int last = 0;
    for (const auto& [tick, status, d1, d2] : events) {
        int delta = tick - last;
        last = tick;
        std::vector<std::uint8_t> vlq { std::uint8_t(delta & 0x7F) };
        while (delta >>= 7)
            vlq.insert(vlq.begin(), std::uint8_t(0x80 | (delta & 0x7F)));
        track.insert(track.end(), vlq.begin(), vlq.end());
        track.push_back(std::uint8_t(status));
        track.push_back(std::uint8_t(d1));
        if ((status & 0xE0) != 0xC0)
            track.push_back(std::uint8_t(d2));
    }
    for (const std::uint8_t b : { 0x00, 0xFF, 0x2F, 0x00 })
        track.push_back(b);
    std::vector<std::uint8_t> out { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k' };
    const auto n = std::uint32_t(track.size());
    for (const int shift : { 24, 16, 8, 0 })
        out.push_back(std::uint8_t(n >> shift));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    // Songs need the soundfont; without one installed they are skipped.
    void need_soundfont()
    {
        const std::string soundfont = find_soundfont();
        if (soundfont.empty())
            GTEST_SKIP() << "no General MIDI soundfont installed";
        mixer.load_soundfont(soundfont);
    }

    Mixer mixer { MixerOptions { .rate = kRate, .search_dirs = { kFixtures } } };
};

TEST_F(MixerTest, EffectsPlayAtTheirOwnPitchAndLengthThenFallSilent)
{
    struct Case {
        const char* file;
        double freq;
        double seconds;
        bool left_only;
    };
    const Case cases[] = {
        { "tone_u8_mono_11025.wav", 440, 0.4, false },
        { "tone_s16_stereo_44100.wav", 880, 0.25, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto id = mixer.open(c.file, "WaveAudio");
        ASSERT_NE(id, 0u);
        // Nothing sounds until "Play".
        EXPECT_EQ(peak(render(mixer, 0.1)), 0.0);
        mixer.play(id);
        const auto out = render(mixer, c.seconds + 0.2);
        EXPECT_NEAR(tone(out, 0, c.freq, 0.05, c.seconds - 0.05), 0.5, 0.05);
        EXPECT_NEAR(tone(out, 1, c.freq, 0.05, c.seconds - 0.05), c.left_only ? 0.0 : 0.5, 0.05);
        EXPECT_NEAR(sound_ends(out), c.seconds, 0.005);
        EXPECT_FALSE(mixer.playing());
        // Played once: "Play" at the end stays silent.
        mixer.play(id);
        EXPECT_EQ(peak(render(mixer, 0.1)), 0.0);
        mixer.close(id);
    }
}

TEST_F(MixerTest, ClosingStopsASoundAtOnce)
{
    need_soundfont();
    for (const char* file : { "tone_u8_mono_11025.wav", "tiny.mid" }) {
        SCOPED_TRACE(file);
        const auto id = mixer.open(file, "");
        ASSERT_NE(id, 0u);
        mixer.play(id);
        EXPECT_GT(peak(render(mixer, 0.2)), 0.05);
        mixer.close(id);
        EXPECT_EQ(peak(render(mixer, 0.3)), 0.0);
        EXPECT_FALSE(mixer.playing());
    }
}

TEST_F(MixerTest, TwoSongsAndAnEffectSoundTogether)
{
    need_soundfont();
    constexpr double kLow = 261.63, kHigh = 493.88, kEffect = 440;  // the two flutes' notes, the tone
    const auto low = mixer.open("tiny.mid", "");
    const auto high = mixer.open("tiny_high.mid", "");
    const auto effect = mixer.open("tone_u8_mono_11025.wav", "WaveAudio");
    ASSERT_NE(low, 0u);
    ASSERT_NE(high, 0u);
    ASSERT_NE(effect, 0u);
    for (const auto id : { low, high, effect })
        mixer.play(id);
    auto out = render(mixer, 0.2);
    const double noise = tone(out, 0, 350, 0.05, 0.2);
    for (const double f : { kLow, kHigh, kEffect }) {
        SCOPED_TRACE(f);
        EXPECT_GT(tone(out, 0, f, 0.05, 0.2), 0.01);
        EXPECT_GT(tone(out, 0, f, 0.05, 0.2), 10 * noise);
    }

    // Closing one song leaves the other one sounding; of the closed one only
    // a little of the shared reverb remains.
    const double low_before = tone(out, 0, kLow, 0.05, 0.2);
    mixer.close(low);
    out = render(mixer, 0.15);
    EXPECT_LT(tone(out, 0, kLow, 0.02, 0.15), 0.2 * low_before);
    EXPECT_GT(tone(out, 0, kHigh, 0.02, 0.15), 0.01);
}

TEST_F(MixerTest, ASongPlaysOnceAndTheSynthFallsIdle)
{
    need_soundfont();
    const auto id = mixer.open("tiny.mid", "");
    ASSERT_NE(id, 0u);
    mixer.play(id);
    const auto out = render(mixer, 3.0);
    EXPECT_GT(tone(out, 0, 261.63, 0.05, 0.45), 0.01);
    // Half a second of notes and its release; then the synth no longer runs.
    EXPECT_LT(sound_ends(out), 2.6);
    EXPECT_FALSE(mixer.playing());
    render(mixer, 1.0);
    EXPECT_FALSE(mixer.synth_running());
    EXPECT_EQ(peak(render(mixer, 0.1)), 0.0);
    mixer.play(id);
    EXPECT_EQ(peak(render(mixer, 0.1)), 0.0);
}

TEST_F(MixerTest, TheNextSongStartsWithoutTheLastOnesReverb)
{
    need_soundfont();
    const std::string dir = temp_dir("reverb");
    // A long, loud note drenched in reverb, and a song that is silent for its first second.
    write_file(dir + "/wet.mid", song({ { 0, 0xB0, 91, 127 }, { 0, 0xC0, 48, 0 }, { 0, 0x90, 60, 127 },
                                      { 960, 0x80, 60, 0 } }));
    write_file(dir + "/late.mid", song({ { 192, 0x90, 72, 100 }, { 288, 0x80, 72, 0 } }));
    Mixer m { MixerOptions { .rate = kRate, .search_dirs = { dir } } };
    m.load_soundfont(find_soundfont());
    const auto wet = m.open("wet.mid", "");
    ASSERT_NE(wet, 0u);
    m.play(wet);
    ASSERT_GT(peak(render(m, 1.0)), 0.05);
    m.close(wet);
    // Silent at once; the synth stops running once the reverb has died away
    // unheard, and the next song does not begin with what was left of it.
    EXPECT_EQ(peak(render(m, 2.0)), 0.0);
    EXPECT_FALSE(m.synth_running());
    const auto late = m.open("late.mid", "");
    ASSERT_NE(late, 0u);
    m.play(late);
    const auto out = render(m, 1.2);
    EXPECT_LT(peak(std::vector<float>(out.begin(), out.begin() + 2 * kRate * 9 / 10)), 1e-4);
    EXPECT_GT(peak(out), 0.05);
    fs::remove_all(dir);
}

// Whichever block of channels a song gets, and whatever the song before it
// left on them, it sounds as it does alone on a new synthesiser.
TEST_F(MixerTest, EverySongSoundsAsOnANewSynth)
{
    need_soundfont();
    const std::string dir = temp_dir("slots");
    // A piano note and a snare drum on the drum channel.
    write_file(dir + "/probe.mid", song({ { 0, 0x90, 60, 100 }, { 0, 0x99, 38, 100 }, { 96, 0x80, 60, 0 },
                                        { 96, 0x89, 38, 0 } }));
    // No notes, but every channel left on strings, bent, loud, sustained and wet.
    std::vector<std::array<int, 4>> mess;
    for (int ch = 0; ch < 16; ++ch)
        for (const auto& [status, d1, d2] : { std::array { 0xC0, 48, 0 }, { 0xE0, 0x7F, 0x7F }, { 0xB0, 7, 127 },
                 { 0xB0, 64, 127 }, { 0xB0, 91, 127 } })
            mess.push_back({ 0, status | ch, d1, d2 });
    write_file(dir + "/mess.mid", song(mess));
    constexpr std::size_t kFrames = 64 * 600;

    Mixer fresh { MixerOptions { .rate = kRate, .search_dirs = { dir } } };
    fresh.load_soundfont(find_soundfont());
    fresh.play(fresh.open("probe.mid", ""));
    const auto alone = render_frames(fresh, kFrames);
    ASSERT_GT(peak(alone), 0.05);

    Mixer m { MixerOptions { .rate = kRate, .search_dirs = { dir } } };
    m.load_soundfont(find_soundfont());
    m.play(m.open("mess.mid", ""));  // keeps the first block of channels
    const auto second = m.open("mess.mid", "");
    m.play(second);
    render_frames(m, 1024);
    m.close(second);
    m.play(m.open("probe.mid", ""));  // on the second block, after the mess
    const auto out = render_frames(m, kFrames);
    double worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        worst = std::max(worst, double(std::fabs(out[i] - alone[i])));
    EXPECT_LT(worst, 1e-3);
    fs::remove_all(dir);
}

// The largest difference between two streams of the same length.
double difference(const std::vector<float>& a, std::span<const float> b)
{
    double worst = a.size() == b.size() ? 0 : 1e9;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    return worst;
}

// A pause or a mute in the middle of an effect and of a song: a paused sound
// goes on exactly where it stopped, a muted one where it would have been.
// The held stretch is no whole number of the synth's blocks.
TEST_F(MixerTest, PausedSoundsHoldWhereTheyAreAndMutedOnesKeepTime)
{
    need_soundfont();
    constexpr std::size_t kBefore = 1000, kHeld = 5000, kAfter = 15000;
    for (const char* file : { "tone_u8_mono_11025.wav", "tiny.mid" })
        for (const bool pause : { true, false }) {
            SCOPED_TRACE(std::string(file) + (pause ? " paused" : " muted"));
            Mixer plain { MixerOptions { .rate = kRate, .search_dirs = { kFixtures } } };
            plain.load_soundfont(find_soundfont());
            plain.play(plain.open(file, ""));
            const auto heard = render_frames(plain, kBefore + kHeld + kAfter);
            const std::span<const float> whole(heard);

            Mixer m { MixerOptions { .rate = kRate, .search_dirs = { kFixtures } } };
            m.load_soundfont(find_soundfont());
            const auto id = m.open(file, "");
            m.play(id);
            EXPECT_LT(difference(render_frames(m, kBefore), whole.first(2 * kBefore)), 1e-3);
            const Millis at = m.position(id);
            EXPECT_NEAR(double(at), kBefore * 1000.0 / kRate, 1.0);
            pause ? m.set_paused(true) : m.set_muted(true);
            EXPECT_EQ(peak(render_frames(m, kHeld)), 0.0);
            if (pause)
                EXPECT_EQ(m.position(id), at);
            else
                EXPECT_NEAR(double(m.position(id)), (kBefore + kHeld) * 1000.0 / kRate, 1.0);
            pause ? m.set_paused(false) : m.set_muted(false);
            const auto after = render_frames(m, pause ? kHeld + kAfter : kAfter);
            EXPECT_GT(peak(after), 0.05);
            EXPECT_LT(difference(after, whole.subspan(2 * (pause ? kBefore : kBefore + kHeld))), 1e-3);
        }
}

TEST_F(MixerTest, AnEffectTellsWhereItIsAndStartsWhereItWasMovedTo)
{
    // 0.4 s long; moved to 250 ms it has 150 ms left to play.
    const auto id = mixer.open("tone_u8_mono_11025.wav", "WaveAudio");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(mixer.position(id), 0);
    mixer.seek(id, 250);
    EXPECT_EQ(mixer.position(id), 250);
    mixer.play(id);
    render(mixer, 0.1);
    EXPECT_NEAR(double(mixer.position(id)), 350, 1);
    // Playing, it is not moved any more.
    mixer.seek(id, 0);
    EXPECT_NEAR(sound_ends(render(mixer, 0.2)), 0.05, 0.005);
    EXPECT_EQ(mixer.position(id), 400);
    EXPECT_EQ(mixer.position(0), 0);
}

// A song moved to a point in its middle sounds from there as the song does,
// with the instrument, volume and pan set before that point, and without
// the note that was struck before it and is still held there.
TEST_F(MixerTest, ASongMovedToItsMiddleGoesOnFromThereWithItsInstruments)
{
    need_soundfont();
    const std::string dir = temp_dir("seek");
    // A flute, quiet and to the left; a C4 held from 0 s to 2 s, a C5 from
    // 1 s to 1.5 s.
    const std::vector<std::array<int, 4>> setup { { 0, 0xC0, 73, 0 }, { 0, 0xB0, 7, 70 }, { 0, 0xB0, 10, 20 } };
    auto both = setup, later = setup;
    both.push_back({ 0, 0x90, 60, 100 });
    for (auto* events : { &both, &later }) {
        events->push_back({ 192, 0x90, 72, 100 });
        events->push_back({ 288, 0x80, 72, 0 });
    }
    both.push_back({ 384, 0x80, 60, 0 });
    write_file(dir + "/both.mid", song(both));
    write_file(dir + "/later.mid", song(later));
    // 640 ms is a whole number of the synth's blocks, so that the two renderings line up.
    constexpr Millis kSeek = 640;
    constexpr std::size_t kSeekFrames = 28224, kFrames = kRate * 6 / 5;
    // Without the chorus, whose sway runs on through silence.
    const MixerOptions options { .rate = kRate, .search_dirs = { dir }, .music_effects = SynthEffects::Off };

    Mixer plain { options };
    plain.load_soundfont(find_soundfont());
    plain.play(plain.open("later.mid", ""));
    const auto reference = render_frames(plain, kSeekFrames + kFrames);
    ASSERT_GT(peak(reference), 0.02);

    Mixer m { options };
    m.load_soundfont(find_soundfont());
    const auto id = m.open("both.mid", "");
    ASSERT_NE(id, 0u);
    m.seek(id, kSeek);
    EXPECT_EQ(m.position(id), kSeek);
    m.play(id);
    const auto out = render_frames(m, kFrames);
    EXPECT_LT(difference(out, std::span<const float>(reference).subspan(2 * kSeekFrames)), 1e-3);
    EXPECT_NEAR(double(m.position(id)), kSeek + 1200, 2);
    fs::remove_all(dir);
}

TEST_F(MixerTest, BadAndMissingFilesAreSilentAndSaidOnce)
{
    need_soundfont();
    const std::string dir = temp_dir("bad");
    write_file(dir + "/empty.wav", {});
    write_file(dir + "/text.mid", { 'h', 'e', 'l', 'l', 'o' });
    fs::create_directory(dir + "/folder.wav");
    Mixer m { MixerOptions { .rate = kRate, .search_dirs = { kFixtures, dir } } };
    m.load_soundfont(find_soundfont());
    for (const char* file : { "corrupt.wav", "corrupt.mid", "missing.wav", "missing.mid", "empty.wav", "text.mid", "folder.wav" }) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 2; ++i) {
            const auto id = m.open(file, "");
            EXPECT_EQ(id, 0u);
            m.play(id);
            EXPECT_EQ(peak(render(m, 0.05)), 0.0);
            m.close(id);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::remove_all(dir);
}

TEST_F(MixerTest, WithoutASoundfontSongsAreSilentAndEffectsStillPlay)
{
    // None installed, or a file that is not a soundfont.
    for (const std::string& soundfont : { std::string(), kFixtures + "/tiny.mid" }) {
        SCOPED_TRACE(soundfont);
        Mixer m { MixerOptions { .rate = kRate, .search_dirs = { kFixtures } } };
        m.load_soundfont(soundfont);
        testing::internal::CaptureStderr();
        EXPECT_EQ(m.open("tiny.mid", ""), 0u);
        EXPECT_EQ(m.open("tiny_high.mid", ""), 0u);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("soundfont"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        const auto id = m.open("tone_u8_mono_11025.wav", "WaveAudio");
        m.play(id);
        EXPECT_GT(peak(render(m, 0.1)), 0.3);
    }
}

TEST_F(MixerTest, FilesAreLookedForInTheWorkingDirectoryFirst)
{
    const std::string cwd = temp_dir("cwd"), first = temp_dir("first"), second = temp_dir("second");
    // "a.wav" is 0.4 s long where the game runs and 0.25 s in the first
    // folder; "b.wav" is 0.25 s in the first folder and 0.4 s in the second.
    fs::copy_file(kFixtures + "/tone_u8_mono_11025.wav", cwd + "/a.wav");
    fs::copy_file(kFixtures + "/tone_s16_stereo_44100.wav", first + "/a.wav");
    fs::copy_file(kFixtures + "/tone_s16_stereo_44100.wav", first + "/b.wav");
    fs::copy_file(kFixtures + "/tone_u8_mono_11025.wav", second + "/b.wav");
    const fs::path was = fs::current_path();
    fs::current_path(cwd);
    Mixer m { MixerOptions { .rate = kRate, .search_dirs = { first, second } } };
    for (const auto& [file, seconds] : { std::pair { "a.wav", 0.4 }, std::pair { "b.wav", 0.25 } }) {
        SCOPED_TRACE(file);
        const auto id = m.open(file, "WaveAudio");
        m.play(id);
        EXPECT_NEAR(sound_ends(render(m, 0.6)), seconds, 0.005);
        m.close(id);
    }
    fs::current_path(was);
    for (const auto& d : { cwd, first, second })
        fs::remove_all(d);
}

// The whole battle pattern on the real mixer with no sound files anywhere:
// every handler runs to its end, nothing sounds, and each missing file is
// named once.
TEST(MixerInTheGame, NoSoundFilesAtAllIsSilentAndHarmless)
{
    const std::string empty = temp_dir("nofiles");
    const fs::path was = fs::current_path();
    fs::current_path(empty);
    Mixer mixer { MixerOptions { .rate = kRate, .search_dirs = { empty } } };
    mixer.load_soundfont(find_soundfont());
    test::Harness game { sound_test::sound_catalog(), { .audio = &mixer } };
    Runtime& rt = game.rt;
    testing::internal::CaptureStderr();
    rt.start("vyber");
    for (int battle = 0; battle < 2; ++battle) {
        rt.perform([&] { rt.show("Alien"); });
        rt.click("Alien", "Command2");
        rt.click("Alien", "Image16");
        EXPECT_EQ(rt.find("Alien")->find("Label1")->props.caption, "won");
        EXPECT_EQ(peak(render(mixer, 0.05)), 0.0);
        rt.perform([&] { rt.unload("Alien"); });
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
    for (const char* file : { "'oldfield.mid'", "'16.wav'", "'applause.wav'" })
        EXPECT_NE(said.find(file), std::string::npos) << said;
    fs::current_path(was);
    fs::remove_all(empty);
}

} // namespace
