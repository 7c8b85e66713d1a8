// The menu's promises that a scenario script cannot see: which window is in
// front, how often the music was opened, which handlers ran on the way out,
// and the icon of the "Options" box. The whole game runs headless, in
// virtual time, with a trace of everything that happened.
#include "traced_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

class FrontTest : public ::testing::Test, protected test::TracedGame {
protected:
    FrontTest()
        : TracedGame("front")
    {
        EXPECT_TRUE(trace_opened());
        rt.start();
        advance(2000);  // the splash gives way to the menu
    }

    // Trace lines that contain every one of the fragments.
    int traced(std::initializer_list<std::string> fragments) const
    {
        int n = 0;
        for (const std::string& line : trace_lines())
            n += std::all_of(fragments.begin(), fragments.end(),
                [&](const std::string& f) { return line.find(f) != std::string::npos; });
        return n;
    }

    int audio_calls(const std::string& op, const std::string& file) const
    {
        return int(std::count_if(audio.calls().begin(), audio.calls().end(),
            [&](const headless::AudioCall& c) { return c.op == op && c.file == file; }));
    }

    bool music_playing() const
    {
        const auto playing = audio.playing();
        return std::find(playing.begin(), playing.end(), "Explode.mid") != playing.end();
    }

    const std::string& front() const { return windows.front_to_back().front(); }
};

// The intro ends by showing the menu, which is still open behind it: the
// menu comes to the front, is not created again, and its music goes on
// without a second "Open". A handler's Show of the open menu is the same.
TEST_F(FrontTest, ShowingTheOpenMenuRaisesItWithoutRestartingTheMusic)
{
    ASSERT_EQ(front(), "Menu");
    EXPECT_EQ(audio_calls("open", "Explode.mid"), 1);

    rt.click("Menu", "Command3");
    EXPECT_EQ(front(), "INTRO");
    advance(11723);
    ASSERT_EQ(rt.state("INTRO"), ScreenState::Absent);
    EXPECT_EQ(front(), "Menu");

    rt.click("Menu", "Command2");
    EXPECT_EQ(front(), "info");
    rt.perform([&] { rt.show("Menu"); });
    EXPECT_EQ(front(), "Menu");

    EXPECT_EQ(traced({ R"("ev":"create")", R"("screen":"Menu")" }), 1);
    EXPECT_EQ(traced({ R"("command":"Open")", R"("screen":"Menu")" }), 1);
    EXPECT_EQ(audio_calls("open", "Explode.mid"), 1);
    EXPECT_EQ(audio_calls("close", "Explode.mid"), 0);
    EXPECT_TRUE(music_playing());
}

// "Info" while the info screen is open brings it back to the front, and
// does not create it again.
TEST_F(FrontTest, InfoWhileOpenOnlyRaisesIt)
{
    rt.click("Menu", "Command2");
    rt.click("info", "Command1");
    rt.perform([&] { rt.show("Menu"); });
    ASSERT_EQ(front(), "Menu");

    rt.click("Menu", "Command2");
    EXPECT_EQ(front(), "info");
    EXPECT_EQ(traced({ R"("ev":"create")", R"("screen":"info")" }), 1);
}

// "Start Game" unloads the menu through its Unload handler, which stops the
// music; the info screen stays open.
TEST_F(FrontTest, StartGameStopsTheMusicAndLeavesInfoOpen)
{
    rt.click("Menu", "Command2");
    ASSERT_TRUE(music_playing());

    rt.click("Menu", "Command1");
    EXPECT_EQ(rt.state("Menu"), ScreenState::Absent);
    EXPECT_EQ(rt.state("info"), ScreenState::Visible);
    EXPECT_EQ(traced({ R"("screen":"Menu")", R"("event":"Unload")" }), 1);
    EXPECT_EQ(traced({ R"("screen":"Menu")", R"("command":"Close")" }), 1);
    EXPECT_FALSE(music_playing());
    EXPECT_FALSE(rt.ended());
}

// "Exit" ends the game at once with other screens open: every window goes
// and every sound stops, but no Unload handler runs, so the menu never
// closes its player itself.
TEST_F(FrontTest, ExitEndsAtOnceWithoutUnloadHandlers)
{
    rt.click("Menu", "Command2");
    rt.click("info", "Command1");
    rt.click("Menu", "Command3");
    advance(3000);

    rt.click("Menu", "Command4");
    EXPECT_TRUE(rt.ended());
    EXPECT_TRUE(rt.screens().empty());
    EXPECT_TRUE(windows.front_to_back().empty());
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_EQ(traced({ R"("event":"Unload")" }), 0);
    EXPECT_EQ(traced({ R"("command":"Close")" }), 0);
    EXPECT_EQ(traced({ R"("ev":"end")" }), 1);
}

// "Options" is an information box.
TEST_F(FrontTest, OptionsShowsAnInformationBox)
{
    rt.click("Menu", "Command2");
    rt.click("info", "Command2");
    ASSERT_EQ(windows.message_boxes().size(), 1u);
    EXPECT_EQ(windows.message_boxes().back().title, "Options");
    EXPECT_EQ(windows.message_boxes().back().style, MsgBoxStyle::Information);
}

} // namespace
