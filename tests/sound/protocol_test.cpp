// The MediaPlayer protocol as the screens see it, on the headless back end:
// what PlaySound writes, what each command asks of the audio device, and
// which sounds are playing after the battle patterns of the game.
#include "platform/headless/headless.h"
#include "sound_screens.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using namespace valdrin;
using namespace valdrin::sound_test;

namespace {

using Calls = std::vector<std::string>;

// "open 16.wav", "play 16.wav", "close 16.wav", in the order the device saw them.
Calls calls_of(const headless::RecordingAudio& audio)
{
    Calls out;
    for (const auto& c : audio.calls())
        out.push_back(c.op + " " + c.file);
    return out;
}

// One run of the game on the test screens.
struct Game {
    void advance(Millis ms) { headless::advance_virtual_time(rt, clock, clock.now() + ms); }
    void as_handler(const std::function<void()>& body) { rt.perform(body); }
    std::vector<std::string> playing() const
    {
        auto p = audio.playing();
        std::sort(p.begin(), p.end());
        return p;
    }

    ScreenCatalog catalog = sound_catalog();
    headless::VirtualClock clock;
    headless::HeadlessWindows windows;
    headless::RecordingAudio audio;
    Runtime rt { catalog, Platform { clock, windows, audio } };
};

// The value of a field of a trace line ("" when absent), quotes dropped.
std::string field(const std::string& line, const std::string& key)
{
    const std::string tag = "\"" + key + "\":";
    const auto at = line.find(tag);
    if (at == std::string::npos)
        return {};
    auto from = at + tag.size();
    if (line[from] == '"')
        return line.substr(from + 1, line.find('"', from + 1) - from - 1);
    return line.substr(from, line.find_first_of(",}", from) - from);
}

// The writes to one player, from the trace: "Notify=false", ..., "Open", "Play".
std::vector<std::string> player_writes(const std::filesystem::path& trace, const std::string& player)
{
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::string ev = field(line, "ev");
        if (ev == "set" && field(line, "widget") == player)
            out.push_back(field(line, "prop") + "=" + field(line, "value"));
        else if (ev == "sound" && field(line, "player") == player)
            out.push_back(field(line, "command"));
    }
    return out;
}

TEST(PlaySound, WritesTheSevenPropertiesInOrder)
{
    struct Case {
        const char* file;
        bool notify;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        { "16.wav", false,
            { "Notify=false", "Wait=true", "Shareable=false", "DeviceType=WaveAudio", "FileName=16.wav", "Open",
                "Play" } },
        { "APPLAUSE.WAV", true,
            { "Notify=true", "Wait=true", "Shareable=false", "DeviceType=WaveAudio", "FileName=APPLAUSE.WAV", "Open",
                "Play" } },
        // MIDI files leave DeviceType alone: the extension chooses the sequencer.
        { "oldfield.mid", true,
            { "Notify=true", "Wait=true", "Shareable=false", "FileName=oldfield.mid", "Open", "Play" } },
        { "wav", false, { "Notify=false", "Wait=true", "Shareable=false", "FileName=wav", "Open", "Play" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = std::filesystem::temp_directory_path() / ("valdrin-sound-trace-" + std::to_string(::getpid()));
        {
            ScreenCatalog catalog = sound_catalog();
            headless::VirtualClock clock;
            headless::HeadlessWindows windows;
            headless::RecordingAudio audio;
            Trace trace;
            ASSERT_TRUE(trace.open(path.string()));
            Runtime rt { catalog, Platform { clock, windows, audio }, &trace };
            rt.start("Alien");
            rt.perform([&] { PlaySound(rt, "Alien", "MMControl3", c.file, c.notify); });
            EXPECT_EQ(calls_of(audio), (Calls { std::string("open ") + c.file, std::string("play ") + c.file }));
        }
        EXPECT_EQ(player_writes(path, "MMControl3"), c.writes);
        std::filesystem::remove(path);
    }
}

TEST(SoundProtocol, OpenOverAHeldSoundReleasesItFirst)
{
    // The same file again starts it afresh; another file replaces it.
    for (const char* next : { "16.wav", "applause.wav" }) {
        SCOPED_TRACE(next);
        Game g;
        g.rt.start("Alien");
        g.as_handler([&] { PlaySound(g.rt, "Alien", "MMControl2", "16.wav", false); });
        g.as_handler([&] { PlaySound(g.rt, "Alien", "MMControl2", next, false); });
        EXPECT_EQ(calls_of(g.audio),
            (Calls { "open 16.wav", "play 16.wav", "close 16.wav", std::string("open ") + next,
                std::string("play ") + next }));
        EXPECT_EQ(g.playing(), std::vector<std::string> { next });
    }
}

TEST(SoundProtocol, CommandsOnAnEmptyPlayerDoNothing)
{
    Game g;
    g.rt.start("Alien");
    g.as_handler([&] {
        CloseSound(g.rt, "Alien", "MMControl3");                   // never opened
        g.rt.widget("Alien", "MMControl3").set_command("Play");   // nothing to play
        PlaySound(g.rt, "Alien", "MMControl1", "applause.wav", false);
        CloseSound(g.rt, "Alien", "MMControl1");
        CloseSound(g.rt, "Alien", "MMControl1");                   // already closed
        g.rt.widget("Alien", "MMControl1").set_command("Play");
    });
    EXPECT_EQ(calls_of(g.audio), (Calls { "open applause.wav", "play applause.wav", "close applause.wav" }));
    EXPECT_TRUE(g.playing().empty());
}

TEST(SoundProtocol, UnloadingAScreenStopsItsSoundsOnce)
{
    Game g;
    g.rt.start("vyber");
    g.as_handler([&] { g.rt.show("Alien"); });
    g.rt.click("Alien", "Command2");
    g.as_handler([&] { g.rt.show("autodestruction"); });
    ASSERT_EQ(g.playing(), (std::vector<std::string> { "16.wav", "Explode.wav", "oldfield.mid" }));

    // The battle's Unload handler closes its players; the screen that has
    // no such handler loses its sound when it is destroyed.
    g.as_handler([&] {
        g.rt.unload("Alien");
        g.rt.unload("autodestruction");
    });
    EXPECT_EQ(g.playing(), std::vector<std::string> { "oldfield.mid" });
    const Calls calls = calls_of(g.audio);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "close 16.wav"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "close Explode.wav"), 1);

    // A new screen is a new set of players: its load sound plays again.
    g.as_handler([&] { g.rt.show("autodestruction"); });
    EXPECT_EQ(g.playing(), (std::vector<std::string> { "Explode.wav", "oldfield.mid" }));
}

TEST(SoundProtocol, TheStartSoundStopsBeforeTheEndingPlays)
{
    struct Case {
        const char* name;
        std::function<void(Game&)> end_battle;
        const char* ending;
        const char* label;
    };
    const Case cases[] = {
        { "won", [](Game& g) { g.rt.click("Alien", "Image16"); }, "applause.wav", "won" },
        { "lost", [](Game& g) { g.advance(3000); }, "offworldact.wav", "lost" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.rt.start("vyber");
        g.as_handler([&] { g.rt.show("Alien"); });
        g.rt.click("Alien", "Command2");
        c.end_battle(g);
        EXPECT_EQ(calls_of(g.audio),
            (Calls { "open oldfield.mid", "play oldfield.mid", "open 16.wav", "play 16.wav", "close 16.wav",
                std::string("open ") + c.ending, std::string("play ") + c.ending }));
        // The hub's music goes on under both.
        EXPECT_EQ(g.playing(), (std::vector<std::string> { c.ending, "oldfield.mid" }));
        EXPECT_EQ(g.rt.find("Alien")->find("Label1")->props.caption, c.label);
        // Unloading the battle leaves the hub's music alone.
        g.as_handler([&] { g.rt.unload("Alien"); });
        EXPECT_EQ(g.playing(), std::vector<std::string> { "oldfield.mid" });
    }
}

} // namespace
