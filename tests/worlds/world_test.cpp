// What the world scripts cannot see: where each creature takes the click,
// the flying creature reached wherever it is on the screen (also when a late
// timer lets it fly on towards the right edge), and the notify flag of each
// world's applause. The whole game runs headless, in virtual time.
#include "traced_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

struct WorldCase {
    const char* screen;
    bool applause_notify;
};

void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.screen; }

// The worlds' own screen width: 12000 twips.
constexpr Twips kScreenWidth = 12000;

class WorldTest : public ::testing::TestWithParam<WorldCase>, protected test::TracedGame {
protected:
    WorldTest()
        : TracedGame("world")
    {
        EXPECT_TRUE(trace_opened());
        rt.start();
    }

    std::string_view world() const { return GetParam().screen; }
    WidgetRef widget(std::string_view name) { return rt.widget(world(), name); }
    const Widget& live(std::string_view name) const { return *rt.find(world())->find(name); }

    // Start, then kill creatures 1 to 15 by their own clicks.
    void play_to_flight()
    {
        rt.perform([&] { rt.show(world()); });
        rt.click(world(), "Command2");
        for (int n = 1; n <= 15; ++n)
            rt.click(world(), "Image" + std::to_string(n));
        ASSERT_EQ(live("Label4").props.caption, "15");
        ASSERT_TRUE(live("Image16").props.visible);
    }

    // The name of the widget that takes a click at a point, or "".
    std::string hit(Twips x, Twips y) const
    {
        const Widget* w = rt.find(world())->widget_at(x, y);
        return w ? w->name : std::string();
    }

    // The values written to one property of one of the world's widgets, in order.
    std::vector<std::string> written(std::string_view widget_name, std::string_view prop) const
    {
        const std::string key = "\"screen\":\"" + std::string(world()) + "\",\"widget\":\"" + std::string(widget_name)
            + "\",\"prop\":\"" + std::string(prop) + "\",\"value\":";
        std::vector<std::string> values;
        for (const std::string& line : trace_lines())
            if (const auto at = line.find(key); at != std::string::npos)
                values.push_back(line.substr(at + key.size(), line.size() - at - key.size() - 1));
        return values;
    }
};

// Every creature takes the click over the whole of its picture: no label,
// line, button or other creature lies over any part of it, even with all
// sixteen shown at once during a round.
TEST_P(WorldTest, EachCreatureTakesTheClickOverItsWholePicture)
{
    rt.perform([&] { rt.show(world()); });
    rt.click(world(), "Command2");
    rt.perform([&] {
        for (int n = 1; n <= 16; ++n)
            widget("Image" + std::to_string(n)).set_visible(true);
    });
    for (int n = 1; n <= 16; ++n) {
        const std::string name = "Image" + std::to_string(n);
        const Props& p = live(name).props;
        for (Twips y = p.top; y < p.top + p.height; y += kTwipsPerPixel)
            for (Twips x = p.left; x < p.left + p.width; x += kTwipsPerPixel)
                ASSERT_EQ(hit(x, y), name) << "at " << x << ", " << y;
    }
}

// The flight moves 211 twips at a time at a fixed height. With the escape
// held back, as a late timer would, it flies on until it has left the
// screen; at every step its visible part takes the click.
TEST_P(WorldTest, FlyingCreatureIsHitWhereverItIsSeen)
{
    play_to_flight();
    rt.perform([&] { widget("Timer6").set_enabled(false); });
    const Props start = live("Image16").props;
    for (int step = 0;; ++step) {
        const Props& p = live("Image16").props;
        ASSERT_EQ(p.left, start.left + 211 * step);
        ASSERT_EQ(p.top, start.top);
        ASSERT_EQ(p.width, start.width);
        if (p.left >= kScreenWidth)
            break;
        const Twips right = std::min(p.left + p.width, kScreenWidth) - 1;
        const Twips bottom = p.top + p.height - 1;
        const std::pair<Twips, Twips> corners[] = { { p.left, p.top }, { right, p.top }, { p.left, bottom }, { right, bottom } };
        for (const auto& [x, y] : corners)
            ASSERT_EQ(hit(x, y), "Image16") << "step " << step << " at " << x << ", " << y;
        advance(65);
    }

    // One step back, the creature stands partly beyond the right edge; a
    // click on its last visible column catches it.
    rt.perform([&] { widget("Image16").move(live("Image16").props.left - 211); });
    const Props& p = live("Image16").props;
    ASSERT_GT(p.left + p.width, kScreenWidth);
    rt.click_at(world(), kScreenWidth - 1, p.top + p.height / 2);
    EXPECT_EQ(live("Label4").props.caption, "16");
    EXPECT_EQ(live("Label2").props.caption, "YOU COMPLETE THIS MISSION!");
}

// The sounds of a round go out with the notify flag of their world: only the
// applause differs between worlds.
TEST_P(WorldTest, SoundsCarryTheirWorldsNotifyFlag)
{
    play_to_flight();
    EXPECT_EQ(live("MMControl2").player.open_file, "16.wav");
    rt.click(world(), "Image16");
    EXPECT_EQ(live("MMControl1").player.open_file, "applause.wav");
    EXPECT_EQ(written("MMControl2", "Notify"), std::vector<std::string> { "false" });
    EXPECT_EQ(written("MMControl1", "Notify"),
        std::vector<std::string> { GetParam().applause_notify ? "true" : "false" });
    const auto playing = audio.playing();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "16.wav"), 0);
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "applause.wav"), 1);

    // The unload closes every player of the world.
    rt.perform([&] { rt.unload(world()); });
    for (const std::string& file : audio.playing())
        EXPECT_TRUE(file.ends_with(".mid")) << file << " plays on";
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldTest,
    ::testing::Values(WorldCase { "Alien", false }, WorldCase { "water", true }, WorldCase { "Animal", true },
        WorldCase { "swamp", false }, WorldCase { "forest", true }),
    [](const auto& info) { return std::string(info.param.screen); });

} // namespace
