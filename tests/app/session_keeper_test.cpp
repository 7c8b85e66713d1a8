// When the player's session is kept, and what is kept: the game as it stood
// just before an action took the hub away, and every 30 s of play.
#include "app/session_keeper.h"
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace valdrin;

namespace {

struct Kept {
    std::vector<std::string> texts;
    int forgotten { 0 };
};

// The hub open with a balance, the keeper watching.
struct HubGame {
    Kept kept;
    test::Harness game { screens::game_catalog() };
    SessionKeeper keeper { { [this](std::string_view text) { kept.texts.emplace_back(text); },
        [this] { ++kept.forgotten; } } };

    HubGame()
    {
        game.rt.start();
        game.rt.set_keeper(&keeper);
        game.rt.perform([&] {
            game.rt.show("vyber");
            game.rt.widget("vyber", "Label3").set_caption("1098");
        });
    }

    // The balance of the hub in a kept game, brought back.
    std::string balance_in(const std::string& text)
    {
        test::Harness again { screens::game_catalog() };
        again.rt.restore(text);
        return again.rt.widget("vyber", "Label3").caption();
    }
};

TEST(SessionKeeper, KeepsTheGameAsItStoodBeforeAnActionTookTheHubAway)
{
    const std::vector<std::pair<std::string, std::function<void(Runtime&)>>> actions = {
        { "the hub's Exit", [](Runtime& rt) { rt.click("vyber", "Command7"); } },
        { "the hub's close box", [](Runtime& rt) { rt.close_requested("vyber"); } },
        { "quitting (Ctrl+Q, the desktop's quit)", [](Runtime& rt) { rt.quit_requested(); } },
    };
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        HubGame g;
        act(g.game.rt);
        EXPECT_EQ(g.game.rt.state("vyber"), ScreenState::Absent);
        ASSERT_EQ(g.kept.texts.size(), 1u);
        EXPECT_EQ(g.balance_in(g.kept.texts[0]), "1098");
        EXPECT_EQ(g.kept.forgotten, 0);
    }
}

TEST(SessionKeeper, AnActionThatLeavesTheHubKeepsNothing)
{
    HubGame g;
    g.game.rt.click("vyber", "Command1");  // off to a world; the hub stays behind it
    g.game.rt.key_down("vyber", Key::Tab, KeyMods::None);
    EXPECT_NE(g.game.rt.state("vyber"), ScreenState::Absent);
    EXPECT_TRUE(g.kept.texts.empty());
}

TEST(SessionKeeper, KeepsTheGameEveryThirtySecondsOfPlayWhileTheHubIsThere)
{
    HubGame g;
    const auto turn_after = [&](Millis ms) {
        g.game.advance(ms);
        return g.keeper.between_events(g.game.rt);
    };
    EXPECT_EQ(turn_after(0), SessionKeeper::kEvery);
    EXPECT_EQ(turn_after(29999), 1);
    EXPECT_TRUE(g.kept.texts.empty());
    EXPECT_EQ(turn_after(1), SessionKeeper::kEvery);
    EXPECT_EQ(g.kept.texts.size(), 1u);

    // A pause is no play.
    g.game.rt.set_paused(true);
    EXPECT_EQ(turn_after(100000), std::nullopt);
    g.game.rt.set_paused(false);
    EXPECT_EQ(turn_after(0), SessionKeeper::kEvery);
    EXPECT_EQ(g.kept.texts.size(), 1u);
    turn_after(SessionKeeper::kEvery);
    EXPECT_EQ(g.kept.texts.size(), 2u);

    // Without the hub there is nothing to keep, and no hurry.
    g.game.rt.click("vyber", "Command7");
    const std::size_t after_exit = g.kept.texts.size();
    EXPECT_EQ(turn_after(SessionKeeper::kEvery * 3), std::nullopt);
    EXPECT_EQ(g.kept.texts.size(), after_exit);
}

TEST(SessionKeeper, KeepingNowKeepsTheHubAsItStandsAndStartsTheThirtySecondsAgain)
{
    HubGame g;
    g.keeper.between_events(g.game.rt);
    g.game.advance(20000);
    EXPECT_EQ(g.keeper.between_events(g.game.rt), 10000);
    g.game.rt.perform([&] { g.game.rt.widget("vyber", "Label3").set_caption("1200"); });
    g.keeper.keep_now(g.game.rt);
    ASSERT_EQ(g.kept.texts.size(), 1u);
    EXPECT_EQ(g.balance_in(g.kept.texts[0]), "1200");
    EXPECT_EQ(g.keeper.between_events(g.game.rt), SessionKeeper::kEvery);

    // Without the hub there is nothing worth keeping.
    g.game.rt.click("vyber", "Command7");
    const std::size_t after_exit = g.kept.texts.size();
    g.keeper.keep_now(g.game.rt);
    EXPECT_EQ(g.kept.texts.size(), after_exit);
}

TEST(SessionKeeper, PlayingTheGameAgainForgetsTheSession)
{
    HubGame g;
    g.game.rt.perform([&] { g.game.rt.show("Failed"); });
    g.game.rt.click("Failed", "Command1");
    EXPECT_EQ(g.game.rt.state("vyber"), ScreenState::Absent);
    EXPECT_EQ(g.kept.forgotten, 1);
    EXPECT_TRUE(g.kept.texts.empty());
}

} // namespace
