// Sound figures: the soundfont's load, "Open" for the game's files, the CPU
// that the mixer takes idle and with music, and the levels of the files.
// Prints; never fails. Uses the game's files in assets/files when they are
// there, else the test fixtures.
//
//   build/tests/sound/sound_bench
#include "midi_synth.h"
#include "mixer.h"
#include "sdl_audio.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace valdrin::sdl;
using Clock = std::chrono::steady_clock;

namespace {

// The one rate used by every mixer and synth here and in every block count; at 44100 Hz a block of
// 1024 frames lasts about 23.2 ms.
constexpr int kRate = 44100;

// A fractional result, so the mean of 50 "Open" times keeps figures below one millisecond.
double ms_since(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// statm's second number is the count of resident pages, multiplied here by the page size; if the
// file can't be read, resident stays 0 and so does the result.
double rss_mb()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// User plus system time of the whole process, every thread included, so SDL's own audio thread
// counts too.
double cpu_seconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Gives back a bare name, not a path: the mixer looks it up in its search_dirs, assets first.
std::string pick(const std::string& dir, const std::string& file, const std::string& fallback)
{
    return std::filesystem::exists(dir + "/" + file) ? file : fallback;
}

// CPU time of mixing `seconds` of audio, as a share of one core.
double mix_cost(Mixer& m, double seconds)
{
    // 1024 interleaved stereo frames, two floats each.
    std::vector<float> buf(2 * 1024);
    // Whole blocks only: one second gives 44100 / 1024 = 43 blocks, just short of the second that
    // the result is divided by.
    const auto blocks = static_cast<long>(seconds * kRate / 1024);
    const auto start = Clock::now();
    for (long i = 0; i < blocks; ++i)
        m.mix(buf.data(), 1024);
    // Wall time over audio time: 60 s mixed in 30 ms gives 30 / 1000 / 60 * 100 = 0.05 %.
    return ms_since(start) / 1000.0 / seconds * 100.0;
}

void levels(Mixer& m, const std::string& file, double max_seconds)
{
    // A falsy id means the file didn't open; it is then skipped and prints no line.
    const auto id = m.open(file, "");
    if (!id)
        return;
    m.play(id);
    std::vector<float> buf(2 * 1024);
    double peak = 0, sum = 0;
    long n = 0;
    // Stops at max_seconds or as soon as the mixer reports that nothing plays, so a short effect
    // is measured over about its own length.
    for (long i = 0; i < long(max_seconds * kRate / 1024) && m.playing(); ++i) {
        m.mix(buf.data(), 1024);
        for (float v : buf) {
            peak = std::max(peak, double(std::fabs(v)));
            sum += double(v) * v;
            ++n;
        }
    }
    m.close(id);
    // n is 0 when no block was mixed, and RMS is then 0.
    const double rms = n ? std::sqrt(sum / double(n)) : 0;
    // dBFS is 20·log10 of the level, with 1.0 as full scale: a peak of 0.5 prints -6.0. The 1e-9
    // floor turns silence into -180 dBFS rather than log10(0).
    std::printf("  %-16s peak %6.1f dBFS   RMS %6.1f dBFS\n", file.c_str(), 20 * std::log10(std::max(peak, 1e-9)),
        20 * std::log10(std::max(rms, 1e-9)));
}

} // namespace

int main()
{
    const std::string assets = VALDRIN_ASSET_FILES;
    const std::string fixtures = VALDRIN_SOUND_FIXTURES;
    const std::string soundfont = find_soundfont();
    std::printf("soundfont: %s\n", soundfont.empty() ? "(none found)" : soundfont.c_str());
    std::printf("files: %s\n\n", std::filesystem::exists(assets + "/16.wav") ? assets.c_str() : fixtures.c_str());
    // With no soundfont nothing else is measured, and the bench still exits with 0.
    if (soundfont.empty())
        return 0;

    // The soundfont: the first load, and what each further synth would cost
    // if every MIDI player had one of its own.
    {
        std::string error;
        // Resident memory is read again before each load, so each line shows only what that one
        // synth added.
        double rss = rss_mb();
        auto start = Clock::now();
        auto first = MidiSynth::load(soundfont, kRate, kMusicGain, SynthEffects::ReverbAndChorus, error);
        std::printf("soundfont first load:   %7.1f ms  %+6.1f MB resident\n", ms_since(start), rss_mb() - rss);
        rss = rss_mb();
        start = Clock::now();
        // first is still alive here, so the second synth is measured on top of the first.
        auto second = MidiSynth::load(soundfont, kRate, kMusicGain, SynthEffects::ReverbAndChorus, error);
        std::printf("a second synth:         %7.1f ms  %+6.1f MB resident (the price of one synth per player)\n",
            ms_since(start), rss_mb() - rss);
    }

    const std::vector<std::string> dirs { assets, fixtures };
    const std::string wav = pick(assets, "16.wav", "tone_u8_mono_11025.wav");
    const std::string small_wav = pick(assets, "pal01.wav", "tone_s16_stereo_44100.wav");
    const std::string song1 = pick(assets, "Explode.mid", "tiny.mid");
    const std::string song2 = pick(assets, "oldfield.mid", "tiny_high.mid");

    // "Open" on the event loop, the soundfont already loaded.
    {
        Mixer m { MixerOptions { .rate = kRate, .search_dirs = dirs } };
        m.load_soundfont(soundfont);
        // The timed loop below starts only after this, so the soundfont's load is in none of the
        // 50 times.
        m.close(m.open(song1, ""));  // waits for the soundfont
        std::printf("\n\"Open\" (mean of 50, soundfont loaded):\n");
        for (const std::string& f : { wav, small_wav, song1, song2 }) {
            constexpr int kTimes = 50;
            double total = 0;
            for (int i = 0; i < kTimes; ++i) {
                const auto start = Clock::now();
                const auto id = m.open(f, "");
                total += ms_since(start);
                m.close(id);
            }
            std::printf("  %-16s %7.3f ms\n", f.c_str(), total / kTimes);
        }
    }

    // CPU, mixing straight into memory: a share of one core.
    {
        std::printf("\nmixing cost (share of one core, offline):\n");
        Mixer m { MixerOptions { .rate = kRate, .search_dirs = dirs } };
        m.load_soundfont(soundfont);
        // 60 s is 2583 blocks of mixing with no player open.
        std::printf("  idle, nothing open             %6.3f %%\n", mix_cost(m, 60));
        const auto done = m.open(song2, "");
        m.play(done);
        // Mixes a second at a time until both the song and the synth have stopped, so the next
        // line is a song left open after it finished, not its tail.
        while (m.playing() || m.synth_running())
            mix_cost(m, 1);
        std::printf("  idle, a finished song open     %6.3f %%\n", mix_cost(m, 60));
        m.close(done);
        auto w = m.open(wav, "");
        m.play(w);
        std::printf("  one WAV effect                 %6.3f %%\n", mix_cost(m, 10));
        m.close(w);
        const auto a = m.open(song1, "");
        m.play(a);
        std::printf("  one MIDI song                  %6.3f %%\n", mix_cost(m, 30));
        const auto b = m.open(song2, "");
        m.play(b);
        std::printf("  two MIDI songs, shared synth   %6.3f %%\n", mix_cost(m, 30));
        m.close(a);
        m.close(b);

        // Like the mixers above but with reverb and chorus off, for comparison with the "one MIDI
        // song" line.
        Mixer dry { MixerOptions { .rate = kRate, .search_dirs = dirs, .music_effects = SynthEffects::Off } };
        dry.load_soundfont(soundfont);
        dry.play(dry.open(song1, ""));
        std::printf("  one MIDI song, no reverb/chorus%6.3f %%\n", mix_cost(dry, 30));

        // Two mixers, each with a soundfont of its own and one song; both are mixed in turn on
        // this thread, so their costs add.
        Mixer other { MixerOptions { .rate = kRate, .search_dirs = dirs } };
        other.load_soundfont(soundfont);
        Mixer another { MixerOptions { .rate = kRate, .search_dirs = dirs } };
        another.load_soundfont(soundfont);
        other.play(other.open(song1, ""));
        another.play(another.open(song2, ""));
        std::printf("  two MIDI songs, a synth each   %6.3f %%\n", mix_cost(other, 30) + mix_cost(another, 30));
    }

    // The real device through SDL's dummy driver, in real time: the whole
    // process's CPU while the game's main thread sleeps.
    {
        // Set before make_sdl_audio, so that the device it opens uses SDL's dummy driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto audio = make_sdl_audio({ .search_dirs = dirs });
        // A fixed wait; nothing here checks that the load has finished.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // soundfont loads
        // The process's CPU over wall time while this thread only sleeps, so what is left is the
        // audio side's work: 0.03 s of CPU in 3 s gives 1 %.
        const auto measure = [](double seconds) {
            const double cpu = cpu_seconds();
            const auto start = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            return (cpu_seconds() - cpu) / (ms_since(start) / 1000.0) * 100.0;
        };
        std::printf("\nSDL dummy device, real time (process CPU, share of one core):\n");
        std::printf("  idle                           %6.3f %%\n", measure(3));
        const auto id = audio->open(song1, "");
        audio->play(id);
        std::printf("  one MIDI song                  %6.3f %%\n", measure(3));
        audio->close(id);
        // The device is released while the variable is still set; it is cleared only after.
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Levels at the mixer's output: effects as they are, music at kMusicGain.
    {
        std::printf("\nlevels (music gain %.2f):\n", double(kMusicGain));
        Mixer m { MixerOptions { .rate = kRate, .search_dirs = dirs } };
        m.load_soundfont(soundfont);
        // A name missing from assets falls back to the same fixture tone, so on the fixtures that
        // tone is measured five times.
        for (const char* f : { "pal01.wav", "16.wav", "applause.wav", "offworldact.wav", "Explode.wav" })
            levels(m, pick(assets, f, "tone_u8_mono_11025.wav"), 30);
        // Songs get up to 200 seconds, against 30 for the effects.
        for (const std::string& f : { song1, song2 })
            levels(m, f, 200);
    }
    return 0;
}
