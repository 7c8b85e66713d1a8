// What the hub and the endings promise that a scenario script cannot see:
// where the keyboard starts on the hub, and that their music and explosion
// stop when their screens go.
#include "platform/headless/headless.h"
#include "runtime/runtime.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace valdrin;

namespace {

class HubTest : public ::testing::Test {
protected:
    HubTest() { rt.start(); }

    void advance(Millis ms) { headless::advance_virtual_time(rt, clock, clock.now() + ms); }
    void show(std::string_view screen) { rt.perform([&] { rt.show(screen); }); }

    bool playing(const std::string& file) const
    {
        const auto now = audio.playing();
        return std::find(now.begin(), now.end(), file) != now.end();
    }

    int opened(const std::string& file) const
    {
        return int(std::count_if(audio.calls().begin(), audio.calls().end(),
            [&](const headless::AudioCall& c) { return c.op == "open" && c.file == file; }));
    }

    headless::VirtualClock clock;
    headless::HeadlessWindows windows;
    headless::RecordingAudio audio;
    Runtime rt { screens::game_catalog(), Platform { clock, windows, audio } };
};

TEST_F(HubTest, KeyboardStartsOnWaterWorld)
{
    show("vyber");
    const Screen* hub = rt.find("vyber");
    ASSERT_NE(hub, nullptr);
    ASSERT_GE(hub->focus(), 0);
    EXPECT_EQ(hub->widgets()[hub->focus()].name, "Command2");
}

TEST_F(HubTest, HubMusicLastsAsLongAsTheHub)
{
    show("vyber");
    EXPECT_TRUE(playing("oldfield.mid"));
    advance(2000);  // the menu comes up over the hub
    rt.click("vyber", "Command7");  // Exit
    EXPECT_EQ(rt.state("vyber"), ScreenState::Absent);
    EXPECT_FALSE(playing("oldfield.mid"));
    show("vyber");
    EXPECT_TRUE(playing("oldfield.mid"));
    EXPECT_EQ(opened("oldfield.mid"), 2);
}

TEST_F(HubTest, ExplosionStopsWhenItsScreenCloses)
{
    show("vyber");
    show("autodestruction");
    EXPECT_TRUE(playing("Explode.wav"));
    EXPECT_TRUE(playing("oldfield.mid"));
    advance(5100);
    EXPECT_EQ(rt.state("autodestruction"), ScreenState::Absent);
    EXPECT_FALSE(playing("Explode.wav"));
    EXPECT_TRUE(playing("oldfield.mid"));
}

} // namespace
