// The sound device as the game makes it: the real mix through SDL's disk
// audio driver, a machine without a usable device, and a game started muted.
#include "sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace valdrin;
using namespace valdrin::sdl;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = VALDRIN_SOUND_FIXTURES;

// Sets SDL's audio driver for one test.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~AudioDriver()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

// The samples the disk driver wrote, removed after reading.
std::vector<float> disk_samples(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float v; in.read(reinterpret_cast<char*>(&v), sizeof v);)
        samples.push_back(v);
    fs::remove(file);
    return samples;
}

TEST(SoundDevice, PlaysTheMixThroughSdl)
{
    const fs::path out = fs::temp_directory_path() / ("valdrin-disk-audio-" + std::to_string(::getpid()));
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        auto audio = make_sdl_audio({ .search_dirs = { ".", kFixtures } });
        // The disk driver writes in real time; a short effect is enough.
        const auto id = audio->open("tone_s16_stereo_44100.wav", "WaveAudio");
        ASSERT_NE(id, 0u);
        audio->play(id);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio->close(id);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // 32-bit float stereo frames, as the mixer asked for: the tone is on the left only.
    const std::vector<float> samples = disk_samples(out);
    float left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        left = std::max(left, std::fabs(samples[i]));
        right = std::max(right, std::fabs(samples[i + 1]));
    }
    EXPECT_NEAR(left, 0.5f, 0.05f);
    EXPECT_EQ(right, 0.0f);
}

// Started muted, the device plays silence without a word, until the player
// turns the sound on.
TEST(SoundDevice, StartedMutedItIsSilentUntilTurnedOn)
{
    const fs::path out = fs::temp_directory_path() / ("valdrin-disk-audio-muted-" + std::to_string(::getpid()));
    AudioDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    testing::internal::CaptureStderr();
    std::size_t muted_part = 0;
    {
        auto audio = make_sdl_audio({ .mute = true, .search_dirs = { kFixtures } });
        const auto first = audio->open("tone_s16_stereo_44100.wav", "WaveAudio");
        ASSERT_NE(first, 0u);
        audio->play(first);
        // The 0.25 s tone plays out unheard.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        muted_part = fs::file_size(out) / sizeof(float);
        audio->set_muted(false);
        const auto second = audio->open("tone_s16_stereo_44100.wav", "WaveAudio");
        audio->play(second);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // SDL itself warns of its disk driver.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("valdrin:"), std::string::npos) << said;
    const std::vector<float> samples = disk_samples(out);
    ASSERT_GT(muted_part, 0u);
    ASSERT_GT(samples.size(), muted_part);
    float before = 0, after = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2)
        (i < muted_part ? before : after) = std::max(i < muted_part ? before : after, std::fabs(samples[i]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_NEAR(after, 0.5f, 0.05f);
}

TEST(SoundDevice, WithoutADeviceEverythingIsSilent)
{
    struct Case {
        const char* name;
        const char* driver;
        bool mute;
        const char* said;
    };
    const Case cases[] = {
        { "no device", "no-such-driver", false, "no sound" },
        // ALSA with nothing configured: its own lines stay off the terminal.
        { "ALSA without a card", "alsa", false, "no sound" },
        // Started muted: the player asked for no sound.
        { "muted without a device", "no-such-driver", true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDriver driver(c.driver);
        setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
        testing::internal::CaptureStderr();
        {
            auto audio = make_sdl_audio({ .mute = c.mute, .search_dirs = { kFixtures } });
            for (int i = 0; i < 2; ++i) {
                const auto id = audio->open("tone_s16_stereo_44100.wav", "WaveAudio");
                EXPECT_EQ(id, 0u);
                audio->play(id);
                audio->close(id);
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        unsetenv("ALSA_CONFIG_PATH");
    }
}

} // namespace
