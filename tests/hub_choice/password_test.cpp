// The password screen on the whole game in virtual time: every accepted form
// of every password, each in a new game so that its own effect shows, and
// texts a player may type or paste that must never match nor do harm.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace valdrin;
using namespace std::string_literals;

namespace {

constexpr std::string_view kWorlds[] = { "Alien", "water", "Animal", "swamp", "forest" };
constexpr std::string_view kPrompt = "Please, Enter Password";

// A new game with only the password screen open.
class Game {
public:
    Game() { m_game.rt.start("Pass"); }

    // The text arrives in one piece, as a paste does.
    void paste(std::string_view text) { m_game.rt.type_text("Pass", text); }
    // Long enough for the screen to look at the box at least once.
    void wait_for_look() { m_game.advance(26); }

    std::string label() const { return m_game.rt.find("Pass")->find("Label1")->props.caption; }
    std::string text() const { return m_game.rt.find("Pass")->find("Text1")->props.text; }
    bool ended() const { return m_game.rt.ended(); }

    // The worlds that exist, each with "COMPLETE" open or not: "Alien+" is a
    // hidden Alien with the button open.
    std::vector<std::string> worlds() const
    {
        std::vector<std::string> out;
        for (const std::string_view name : kWorlds)
            if (const Screen* world = m_game.rt.find(name)) {
                const bool hidden = !world->visible();
                const bool open = world->find("Command4")->props.visible;
                out.push_back(std::string(name) + (hidden ? "" : " shown") + (open ? "+" : ""));
            }
        return out;
    }

private:
    test::Harness m_game { screens::game_catalog() };
};

struct Accepted {
    std::string_view text;
    std::vector<std::string> worlds;
    std::string_view message;
};

TEST(PasswordScreen, EveryFormOfEveryPasswordOpensItsWorldsAndAnswers)
{
    const std::string_view alien = "OK, YOU HAVE ALIEN WORLD COMPLETE";
    const std::string_view water = "OK, YOU HAVE WATER WORLD COMPLETE";
    const std::string_view animal = "OK, YOU HAVE ANIMAL WORLD COMPLETE";
    const std::string_view dedication = "Tuto hru věnuji Lumoře Vránové, mé milé dívce.";
    const std::string_view swamp = "OK, YOU HAVE SWAMP WORLD COMPLETE";
    const std::string_view forest = "OK, YOU HAVE FOREST WORLD COMPLETE";
    const std::string_view all = "CONGRATULATION, YOU HAVE ALL WORLD COMPLETE";
    const std::vector<std::string> every_world { "Alien+", "water+", "Animal+", "swamp+", "forest+" };
    const Accepted cases[] = {
        { "Ohdkm Fluyqxwc", { "Alien+" }, alien },
        { "ohdkm fluyqxwc", { "Alien+" }, alien },
        { "OHDKM FLUYQXWC", { "Alien+" }, alien },
        { "Miqml Ybxcohgq", { "water+" }, water },
        { "miqml ybxcohgq", { "water+" }, water },
        { "MIQML YBXCOHGQ", { "water+" }, water },
        { "Biyvrj Ightcxfp", { "Animal+" }, animal },
        { "biyvrj ightcxfp", { "Animal+" }, animal },
        { "BIYVRJ IGHTCXFP", { "Animal+" }, animal },
        { "Lumora", { "Alien+" }, dedication },
        { "lumora", { "Alien+" }, dedication },
        { "LUMORA", { "Alien+" }, dedication },
        { "Daxeq Gmcuaguw", { "swamp+" }, swamp },
        { "daxeq gmcuaguw", { "swamp+" }, swamp },
        { "DAXEQ GMCUAGUW", { "swamp+" }, swamp },
        { "Hisdgc Dddzmbyd", { "forest+" }, forest },
        { "hisdgc dddzmbyd", { "forest+" }, forest },
        { "HISDGC DDDZMBYD", { "forest+" }, forest },
        { "Ktw Htwlasbq", every_world, all },
        { "ktw htwlasbq", every_world, all },
        { "KTW HTWLASBQ", every_world, all },
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        Game game;
        game.paste(c.text);
        EXPECT_EQ(game.label(), kPrompt) << "answered before the screen looked";
        game.wait_for_look();
        EXPECT_EQ(game.label(), c.message);
        EXPECT_EQ(game.worlds(), c.worlds);
    }
}

TEST(PasswordScreen, AnyOtherTextIsHarmlessAndNeverMatches)
{
    const std::string mebibyte(1 << 20, 'a');
    std::string many_passwords;
    for (int i = 0; i < 10000; ++i)
        many_passwords += "Lumora";
    const std::string cases[] = {
        "",
        mebibyte,
        mebibyte + "Lumora",
        many_passwords,
        // Control characters typed or pasted around and inside a password.
        "Lumora\n",
        "Lumora\r\n",
        "\tLumora",
        "Lumora\0"s,
        "\0Lumora"s,
        "Ktw\0Htwlasbq"s,
        "\x1b[2JLumora",
        "Lumorax\b",
        "Lumora\x7f",
        // Bytes that are no UTF-8 at all.
        "\xff\xfe\xfd",
        "Lumor\xc3",
        "\x80Lumora",
        "\xc0\xafLumora",
        // Letters that only look like a password's.
        "Lumorа",                 // Cyrillic a
        "ＬＵＭＯＲＡ",           // full width
        "Lumora\u0301",           // a combining accent on the last letter
        "Ktw\u00a0Htwlasbq",      // a no-break space
        "Ktw\u200bHtwlasbq",      // a zero-width space
        "\ufeffLumora",           // a byte order mark
        "\u202eLumora",           // a right-to-left override
        "bıyvrj ıghtcxfp",        // dotless i
        "BİYVRJ İGHTCXFP",        // dotted capital I
        "Lumora🙂",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)) + " (" + std::to_string(text.size()) + " bytes)");
        Game game;
        game.paste(text);
        game.wait_for_look();
        game.wait_for_look();
        EXPECT_FALSE(game.ended());
        EXPECT_EQ(game.text(), text) << "the box keeps exactly what was typed";
        EXPECT_EQ(game.label(), kPrompt);
        EXPECT_EQ(game.worlds(), std::vector<std::string> {});
    }
}

} // namespace
