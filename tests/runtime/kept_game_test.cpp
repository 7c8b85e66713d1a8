// A kept game read back: what a damaged or foreign text does, and what a
// good one brings back beside the widgets (window order, pause, the box).
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using namespace valdrin;
using nlohmann::json;

namespace {

// The game a little way in, with the password screen open and its box
// holding text, the caret inside it.
void play_a_little(test::Harness& game)
{
    // start() without a screen name, which the tests below see open start1.
    game.rt.start();
    game.advance(4000);
    game.rt.perform([&] { game.rt.show("Pass"); });
    game.rt.type_text("Pass", "OHD");
    // Left moves the caret from the end of the three typed characters back to index 2, so the kept
    // caret lies inside the text.
    game.rt.press_key("Pass", Key::Left);
}

// Only the saved text is returned; the harness that played the game is discarded.
std::string kept_game()
{
    test::Harness game { screens::game_catalog() };
    play_a_little(game);
    return game.rt.save();
}

// Finds the Pass entry by name and returns it for editing. It throws if Pass is absent, so no
// damage case edits nothing without notice.
json& pass_screen(json& kept)
{
    for (json& s : kept["screens"])
        if (s["name"] == "Pass")
            return s;
    throw std::logic_error("no Pass screen kept");
}

struct Damage {
    std::string name;
    // Takes the json by value, so each case damages its own copy of the good game.
    std::function<std::string(json)> make;  // the damaged text, from the good one
    std::string said;                       // part of the error's message
};

TEST(KeptGame, ADamagedOrForeignTextIsRefusedAndTheGameIsUntouched)
{
    const std::string good = kept_game();
    // Each expected message only has to appear somewhere in the error's text.
    const std::vector<Damage> damages = {
        { "empty", [](json) { return std::string(); }, "not readable JSON" },
        { "cut in half", [&](json) { return good.substr(0, good.size() / 2); }, "not readable JSON" },
        { "binary", [](json) { return std::string("\x89PNG\r\n\x1a\n\0\0", 10); }, "not readable JSON" },
        { "a list", [](json) { return std::string("[1,2,3]"); }, "not a kept game" },
        { "another game's", [](json k) { k["game"] = "other"; return k.dump(); }, "not a kept game" },
        { "a later format", [](json k) { k["format"] = 2; return k.dump(); }, "format 2" },
        { "no time", [](json k) { k.erase("time"); return k.dump(); }, "damaged" },
        { "an unknown screen", [](json k) { k["screens"][0]["name"] = "Nowhere"; return k.dump(); },
            "screen 'Nowhere'" },
        { "a screen twice", [](json k) { k["screens"].push_back(k["screens"][0]); return k.dump(); }, "twice" },
        { "an unknown widget",
            [](json k) { pass_screen(k)["widgets"]["Nothing9"] = json::object(); return k.dump(); },
            "widget 'Nothing9'" },
        { "an unknown property",
            [](json k) {
                pass_screen(k)["widgets"]["Label1"]["props"]["colour"] = 1;
                return k.dump();
            },
            "property 'colour'" },
        { "a property of the wrong type",
            [](json k) {
                pass_screen(k)["widgets"]["Label1"]["props"]["visible"] = "yes";
                return k.dump();
            },
            "damaged" },
        { "time kept for a label",
            [](json k) {
                pass_screen(k)["widgets"]["Label1"]["timer"] = { { "left", 5 }, { "order", 1 } };
                return k.dump();
            },
            "no timer" },
        { "a caret beyond the text",
            [](json k) {
                pass_screen(k)["widgets"]["Text1"]["text_box"]["caret"] = 99;
                return k.dump();
            },
            "beyond its text" },
        { "the focus on a widget that is not there",
            [](json k) { pass_screen(k)["focus"] = "Command99"; return k.dump(); }, "focus" },
        { "a box followed by what no screen binds",
            [](json k) {
                k["box"] = { { "title", "T" }, { "prompt", "P" }, { "style", 0 }, { "owner", "" },
                    { "screen", "Shop" }, { "after", "free money" }, { "handler_screens", json::array() } };
                return k.dump();
            },
            "'free money'" },
    };
    const json kept = json::parse(good);
    json with_pass = kept;
    // Checked on a copy, because pass_screen's kept["screens"] would add a member to a json
    // lacking one.
    ASSERT_NO_THROW(pass_screen(with_pass));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        test::Harness game { screens::game_catalog() };
        try {
            // restore must throw SnapshotError; returning normally fails the case, and any other
            // exception escapes the test.
            game.rt.restore(d.make(kept));
            ADD_FAILURE() << "restored";
        } catch (const SnapshotError& e) {
            EXPECT_NE(std::string(e.what()).find(d.said), std::string::npos) << e.what();
        }
        // A refused restore leaves no screens, no windows and no audio calls behind.
        EXPECT_TRUE(game.rt.screens().empty());
        EXPECT_TRUE(game.windows.front_to_back().empty());
        EXPECT_TRUE(game.audio.calls().empty());
        // And a new game starts on it as on any other.
        game.rt.start();
        EXPECT_EQ(game.rt.state("start1"), ScreenState::Visible);
    }
}

TEST(KeptGame, IsRestoredOnlyIntoAGameNotYetStarted)
{
    const std::string good = kept_game();
    test::Harness game { screens::game_catalog() };
    game.rt.start();
    // Once start has run, restore is refused as a programming error rather than a damaged text.
    EXPECT_THROW(game.rt.restore(good), ProgrammingError);
}

TEST(KeptGame, BringsBackTheWindowsInTheOrderTheyWereShownAndTheTextBoxAsItWas)
{
    test::Harness before { screens::game_catalog() };
    play_a_little(before);
    const Widget& box_before = *before.rt.find("Pass")->find("Text1");

    // A different start time, so the restored game must not depend on the new harness's clock.
    test::Harness after { screens::game_catalog(), { .start_time = 100000 } };
    after.rt.restore(before.rt.save());
    EXPECT_EQ(after.windows.front_to_back(), before.windows.front_to_back());
    const Widget& box_after = *after.rt.find("Pass")->find("Text1");
    EXPECT_EQ(box_after.props.text, box_before.props.text);
    EXPECT_EQ(box_after.caret, box_before.caret);
    EXPECT_EQ(box_after.anchor, box_before.anchor);
    EXPECT_EQ(after.rt.find("Pass")->focus(), before.rt.find("Pass")->focus());
    // The music goes on.
    EXPECT_EQ(after.audio.playing(), before.audio.playing());
}

TEST(KeptGame, PutsEveryWindowBackWhereThePlayerMovedIt)
{
    test::Harness before { screens::game_catalog() };
    play_a_little(before);
    // Setting places stands for the player dragging the Pass window.
    before.windows.places["Pass"] = { 300, 450 };
    test::Harness after { screens::game_catalog() };
    after.rt.restore(before.rt.save());
    EXPECT_EQ(after.windows.places, before.windows.places);

    json kept = json::parse(before.rt.save());
    // An x too large for a window place must be refused, not restored.
    pass_screen(kept)["place"] = { 1e39, 0 };
    test::Harness nowhere { screens::game_catalog() };
    EXPECT_THROW(nowhere.rt.restore(kept.dump()), SnapshotError);
}

TEST(KeptGame, APausedGameComesBackPausedAndGoesOnWhenThePlayerSays)
{
    test::Harness before { screens::game_catalog() };
    before.rt.start();
    before.advance(1000);
    before.rt.set_paused(true);
    // 50000 ms pass while paused, and they must not count against any timer.
    before.advance(50000);

    test::Harness after { screens::game_catalog(), { .start_time = 7 } };
    after.rt.restore(before.rt.save());
    EXPECT_TRUE(after.rt.paused());
    EXPECT_TRUE(after.audio.paused());
    // While paused, no deadline is pending.
    EXPECT_FALSE(after.rt.next_deadline());
    after.advance(10000);
    EXPECT_EQ(after.rt.state("start1"), ScreenState::Visible) << "no tick while paused";
    after.rt.set_paused(false);
    before.rt.set_paused(false);
    // With both games unpaused, the time left to the next deadline is the same, so neither the
    // pause nor the restore changed it.
    EXPECT_EQ(*after.rt.next_deadline() - after.rt.now(), *before.rt.next_deadline() - before.rt.now());
}

} // namespace
