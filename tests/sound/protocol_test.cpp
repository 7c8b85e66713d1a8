// The MediaPlayer protocol as the screens see it, on the headless back end:
// what PlaySound writes, what each command asks of the audio device, and
// which sounds are playing after the battle patterns of the game.
#include "sound_screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
struct Game : test::Harness {
    Game() : Harness(sound_catalog()) { }

    std::vector<std::string> playing() const
    {
        auto p = audio.playing();
        std::sort(p.begin(), p.end());
        return p;
    }

    // The writes to one player, from the trace: "Notify=false", ..., "Open", "Play".
    std::vector<std::string> player_writes(const std::string& player) const
    {
        std::vector<std::string> out;
        for (const test::TraceEvent& e : traced()) {
            if (e["ev"] == "set" && e["widget"] == player)
                out.push_back(e["prop"] + "=" + e["value"]);
            else if (e["ev"] == "sound" && e["player"] == player)
                out.push_back(e["command"]);
        }
        return out;
    }
};

TEST(PlaySound, WritesTheSevenPropertiesInOrder)
{
    struct Case {
        const char* file;
        Notify notify;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        { "16.wav", Notify::Off,
            { "Notify=false", "Wait=true", "Shareable=false", "DeviceType=WaveAudio", "FileName=16.wav", "Open",
                "Play" } },
        { "APPLAUSE.WAV", Notify::On,
            { "Notify=true", "Wait=true", "Shareable=false", "DeviceType=WaveAudio", "FileName=APPLAUSE.WAV", "Open",
                "Play" } },
        // MIDI files leave DeviceType alone: the extension chooses the sequencer.
        { "oldfield.mid", Notify::On,
            { "Notify=true", "Wait=true", "Shareable=false", "FileName=oldfield.mid", "Open", "Play" } },
        { "wav", Notify::Off, { "Notify=false", "Wait=true", "Shareable=false", "FileName=wav", "Open", "Play" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Game g;
        g.rt.start("Alien");
        g.as_handler([&] { PlaySound(g.rt, "Alien", "MMControl3", c.file, c.notify); });
        EXPECT_EQ(calls_of(g.audio), (Calls { std::string("open ") + c.file, std::string("play ") + c.file }));
        EXPECT_EQ(g.player_writes("MMControl3"), c.writes);
    }
}

TEST(SoundProtocol, OpenOverAHeldSoundReleasesItFirst)
{
    // The same file again starts it afresh; another file replaces it.
    for (const char* next : { "16.wav", "applause.wav" }) {
        SCOPED_TRACE(next);
        Game g;
        g.rt.start("Alien");
        g.as_handler([&] { PlaySound(g.rt, "Alien", "MMControl2", "16.wav", Notify::Off); });
        g.as_handler([&] { PlaySound(g.rt, "Alien", "MMControl2", next, Notify::Off); });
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
        PlaySound(g.rt, "Alien", "MMControl1", "applause.wav", Notify::Off);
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
