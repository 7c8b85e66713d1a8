// What the deathmatch scripts cannot see: every write to the deathmatch's
// sound players in order, what is still heard afterwards, every property of
// every hub widget left as it was, and where each picture takes the click.
// The whole game runs headless, in virtual time.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace valdrin;

namespace {

using Lines = std::vector<std::string>;

// One run of the whole game.
struct Game : test::Harness {
    Game()
        : Harness(screens::game_catalog())
    {
    }

    // The hub as the bonus leaves it: every world completed, 2196 credits,
    // "Deathmatch" and Mission 1 open.
    void open_hub_after_bonus()
    {
        rt.start("vyber");
        rt.perform([&] {
            for (const char* button : { "Command1", "Command2", "Command3", "Command4", "Command5" }) {
                rt.widget("vyber", button).set_enabled(false);
                rt.widget("vyber", button).set_caption("COMPLETE");
            }
            rt.widget("vyber", "Label3").set_caption("1830");
        });
        advance(111);  // the bonus box closes at once on this back end
        ASSERT_EQ(live("vyber", "Label3").props.caption, "2196");
        ASSERT_TRUE(live("vyber", "Command8").props.enabled);
    }

    const Widget& live(std::string_view screen, std::string_view name) const { return *rt.find(screen)->find(name); }
    void click(std::string_view name) { rt.click("Match", name); }

    // Start, then the six creatures shot at once.
    void play_to_guess()
    {
        for (const char* name : { "Image2", "Image1", "Image4", "Image5", "Image6", "Image7", "Image8" })
            click(name);
        ASSERT_TRUE(live("Match", "Image10").props.visible);
    }

    // Every property of every hub widget a handler could change, and
    // whether each hub timer is counting.
    Lines hub_state() const
    {
        Lines out { std::string(to_string(rt.state("vyber"))) };
        for (const Widget& w : rt.find("vyber")->widgets()) {
            const Props& p = w.props;
            out.push_back(w.name + " caption=" + p.caption + " visible=" + std::to_string(p.visible)
                + " enabled=" + std::to_string(p.enabled) + " interval=" + std::to_string(p.interval)
                + " border=" + std::to_string(p.border_style) + " at=" + std::to_string(p.left) + ","
                + std::to_string(p.top) + " counting=" + std::to_string(w.counting())
                + " sound=" + w.player.open_file.value_or("none"));
        }
        return out;
    }

    // The writes and commands to the deathmatch's players, in order:
    // "MMControl2 Notify=false", ..., "MMControl2 Open", "MMControl2 Play".
    Lines player_writes() const
    {
        Lines out;
        for (const test::TraceEvent& e : traced({ { "screen", "Match" } })) {
            const std::string player = e["player"].empty() ? e["widget"] : e["player"];
            if (!player.starts_with("MMControl"))
                continue;
            out.push_back(player + " " + (e["ev"] == "sound" ? e["command"] : e["prop"] + "=" + e["value"]));
        }
        return out;
    }

    std::vector<std::string> playing() const
    {
        auto files = audio.playing();
        std::sort(files.begin(), files.end());
        return files;
    }
};

Lines play_writes(const std::string& player, const std::string& file, bool notify)
{
    return { player + " Notify=" + (notify ? "true" : "false"), player + " Wait=true", player + " Shareable=false",
        player + " DeviceType=WaveAudio", player + " FileName=" + file, player + " Open", player + " Play" };
}

Lines close_write(const std::string& player) { return { player + " Close" }; }

Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// OK closes the three players, and so does the unload it causes.
const Lines kClosedTwice = close_write("MMControl1") + close_write("MMControl2") + close_write("MMControl3") + close_write("MMControl1")
    + close_write("MMControl2") + close_write("MMControl3");

// Each way a deathmatch ends: the players' writes from Start to the unload,
// the effects that are heard until OK, and the hub exactly as it was before.
TEST(Deathmatch, EachOutcomeSoundsAsItShouldAndLeavesTheHubAsItWas)
{
    struct Case {
        const char* name;
        bool to_the_guess;                // Start and the six creatures first
        std::vector<const char*> clicks;  // then these, at once
        Millis pause;                     // then this long
        Lines writes;
        std::vector<std::string> heard;  // besides the hub's music
    };
    const Lines start = play_writes("MMControl2", "16.wav", false);
    const Lines failure = close_write("MMControl2") + play_writes("MMControl3", "offworldact.wav", false);
    const Lines success = close_write("MMControl2") + play_writes("MMControl1", "applause.wav", true);
    const Case cases[] = {
        { "won", true, { "Image10" }, 0, start + success, { "applause.wav" } },
        { "too slow", false, { "Image2", "Image1" }, 611, start + failure, { "offworldact.wav" } },
        { "wrong guess", true, { "Image11" }, 11, start + failure, { "offworldact.wav" } },
        { "right after wrong", true, { "Image9", "Image10" }, 11, start + success + failure,
            { "applause.wav", "offworldact.wav" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game t;
        t.open_hub_after_bonus();
        const Lines hub_before = t.hub_state();
        t.rt.click("vyber", "Command8");
        ASSERT_EQ(t.rt.state("Match"), ScreenState::Visible);
        if (c.to_the_guess)
            t.play_to_guess();
        for (const char* name : c.clicks)
            t.click(name);
        t.advance(c.pause);
        ASSERT_TRUE(t.live("Match", "Image3").props.visible);

        // No timer is left to sound the ending again.
        t.advance(60000);
        std::vector<std::string> heard = c.heard;
        heard.push_back("oldfield.mid");
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(t.playing(), heard);
        EXPECT_EQ(t.player_writes(), c.writes);
        EXPECT_EQ(t.hub_state(), hub_before);

        t.click("Image3");
        EXPECT_EQ(t.rt.state("Match"), ScreenState::Absent);
        EXPECT_EQ(t.playing(), std::vector<std::string> { "oldfield.mid" });
        EXPECT_EQ(t.player_writes(), c.writes + kClosedTwice);
        EXPECT_EQ(t.hub_state(), hub_before);
    }
}

// Each picture, shown as the game shows it, takes the click over the whole
// of itself: the wide message label beneath the creatures hides none of them.
TEST(Deathmatch, EachPictureTakesTheClickOverItsWholeSelf)
{
    Game g;
    Runtime& rt = g.rt;
    rt.start("vyber");
    rt.perform([&] {
        rt.show("Match");
        rt.widget("Match", "Label1").set_caption("Sorry, you failed this Mission");
        rt.widget("Match", "Label2").set_caption("Only one is right");
    });
    const Screen& match = *rt.find("Match");
    const char* pictures[] = { "Image2", "Image3", "Image1", "Image4", "Image5", "Image6", "Image7", "Image8",
        "Image9", "Image10", "Image11" };
    for (const char* name : pictures) {
        SCOPED_TRACE(name);
        rt.perform([&] {
            for (const char* other : pictures)
                rt.widget("Match", other).set_visible(std::string_view(other) == name);
        });
        const Props& p = g.live("Match", name).props;
        for (Twips y = p.top; y < p.top + p.height; y += kTwipsPerPixel)
            for (Twips x = p.left; x < p.left + p.width; x += kTwipsPerPixel) {
                const Widget* hit = match.widget_at(x, y);
                ASSERT_TRUE(hit && hit->name == name) << "at " << x << ", " << y;
            }
    }
}

} // namespace
