// How a desktop game begins: where the player left it, or anew when the
// kept session cannot be brought back; nothing is deleted on the way.
#include "app/resume.h"
#include "screens/screens.h"
#include "support/harness.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace valdrin::app {
namespace {

using testing::line_count;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

// A session kept on the hub, with a balance of 1098.
std::string hub_session()
{
    // The saved text comes from the real catalogue and the real save, so the tests below restore
    // exactly what the game writes, or damage it with string edits.
    test::Harness game { screens::game_catalog() };
    game.rt.start();
    game.rt.perform([&] {
        game.rt.show("vyber");
        game.rt.widget("vyber", "Label3").set_caption("1098");
    });
    game.advance(3000);
    return game.rt.save();
}

// Only the first match is replaced. If the text is absent, EXPECT_NE fails the calling test and
// the text comes back unchanged, so a table row whose edit did not happen shows as a failure
// instead of passing as an intact session.
std::string replaced(std::string text, std::string_view what, std::string_view by)
{
    const auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
    return text;
}

TEST(BeginGame, GoesOnWithTheKeptSessionUnlessANewGameIsAskedFor)
{
    TempFolder folder;
    const auto file = folder / "session.json";
    const std::string kept = hub_session();
    // Both passes use the same kept text: false must restore the hub with its balance, and true
    // must open start1 with the hub absent.
    for (const bool new_game : { false, true }) {
        SCOPED_TRACE(new_game ? "--new-game" : "a kept session");
        // Rewritten on each pass, so the second pass starts from the same bytes whatever the first
        // pass did to the file.
        write_text(file, kept);
        std::ostringstream said;
        SessionFile session(file, said);
        test::Harness game { screens::game_catalog() };
        begin_game(game.rt, &session, new_game);
        if (new_game) {
            EXPECT_EQ(game.rt.state("start1"), ScreenState::Visible);
            EXPECT_EQ(game.rt.state("vyber"), ScreenState::Absent);
        } else {
            EXPECT_EQ(game.rt.state("vyber"), ScreenState::Visible);
            EXPECT_EQ(game.rt.widget("vyber", "Label3").caption(), "1098");
        }
        // Neither a restore nor a chosen new game prints anything.
        EXPECT_EQ(said.str(), "");
        EXPECT_EQ(read_text(file), kept) << "the file is left alone";
    }
}

TEST(BeginGame, ASessionThatCannotBeBroughtBackIsSetAsideAndANewGameBegins)
{
    const std::string kept = hub_session();
    const struct {
        const char* name;
        std::string text;
        const char* said;  // part of the one line
    } cases[] = {
        { "damaged JSON", kept.substr(0, kept.size() - 7), "not readable JSON" },
        { "a later version", replaced(kept, "\"format\":1", "\"format\":7"), "format 7" },
        { "a screen the game does not have", replaced(kept, "\"name\":\"vyber\"", "\"name\":\"Moon\""),
            "screen 'Moon'" },
        { "a widget the game does not have", replaced(kept, "\"Label3\"", "\"Label33\""), "widget 'Label33'" },
        { "another program's JSON", "{\"window\": {\"width\": 3}}", "not a kept game" },
        { "binary garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "is not text" },
        { "empty", "", "is empty" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the moved file always takes the first free name,
        // .broken, with no leftovers from an earlier case.
        TempFolder folder;
        const auto file = folder / "session.json";
        write_text(file, c.text);
        std::ostringstream said;
        SessionFile session(file, said);
        test::Harness game { screens::game_catalog() };
        // new_game is false here, so start1 can only come from the restore failing.
        begin_game(game.rt, &session, false);
        EXPECT_EQ(game.rt.state("start1"), ScreenState::Visible) << "a new game";
        EXPECT_EQ(line_count(said.str()), 1) << said.str();
        EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        // The file is moved, not deleted: its own name is gone and its exact bytes are found under
        // .broken.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(read_text(folder / "session.json.broken"), c.text) << "nothing is lost";
    }
}

TEST(BeginGame, WithNowhereToKeepASessionTheGameBeginsAnew)
{
    test::Harness game { screens::game_catalog() };
    // With a null session there is no file to read, and begin_game must still start a new game.
    begin_game(game.rt, nullptr, false);
    EXPECT_EQ(game.rt.state("start1"), ScreenState::Visible);
}

} // namespace
} // namespace valdrin::app
