// What the hub and the endings promise that a scenario script cannot see:
// where the keyboard starts on the hub, and that their music and explosion
// stop when their screens go.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace valdrin;

namespace {

class HubTest : public ::testing::Test, public test::Harness {
protected:
    HubTest() : Harness(screens::game_catalog()) { rt.start(); }

    void show(std::string_view screen) { rt.perform([&] { rt.show(screen); }); }
    bool playing(const std::string& file) const { return is_playing(file); }
    int opened(const std::string& file) const { return audio_calls("open", file); }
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
