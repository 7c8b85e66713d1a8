// The password screen on the whole game in virtual time: every accepted form
// of every password, each in a new game so that its own effect shows, and
// texts a player may type or paste that must never match nor do harm.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <functional>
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
    Runtime& runtime() { return m_game.rt; }
    headless::HeadlessWindows& windows() { return m_game.windows; }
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

// The box as text: "|" marks the caret, "^" the other end of the
// selection when there is one.
std::string box_state(const Widget& box)
{
    std::string out = box.props.text;
    if (box.anchor != box.caret) {
        out.insert(std::max(box.caret, box.anchor), box.caret > box.anchor ? "|" : "^");
        out.insert(std::min(box.caret, box.anchor), box.caret > box.anchor ? "^" : "|");
    } else {
        out.insert(box.caret, "|");
    }
    return out;
}

using Step = std::function<void(Game&)>;

Step type(std::string text)
{
    return [text](Game& g) {
        // One character at a time, as the keyboard gives them.
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                ++n;
            g.runtime().type_text("Pass", text.substr(i, n));
            i += n;
        }
    };
}
Step key(Key k, KeyMods mods = KeyMods::None)
{
    return [=](Game& g) { g.runtime().press_key("Pass", k, mods); };
}
Step pointer(std::size_t offset, TextPointer how)
{
    return [=](Game& g) { g.runtime().point_text_box("Pass", "Text1", offset, how); };
}
Step clipboard(std::string text)
{
    return [text](Game& g) { g.windows().set_clipboard_text(text); };
}

TEST(PasswordScreen, TheBoxSelectsCutsCopiesAndPastesAsPlayersExpect)
{
    constexpr KeyMods shift = KeyMods::Shift;
    constexpr KeyMods ctrl = KeyMods::Ctrl;
    constexpr KeyMods ctrl_shift = KeyMods::Ctrl | KeyMods::Shift;
    const Step shift_left = key(Key::Left, shift);
    const std::string_view dedication = "Tuto hru věnuji Lumoře Vránové, mé milé dívce.";
    const std::string_view all = "CONGRATULATION, YOU HAVE ALL WORLD COMPLETE";
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string_view box;        // text, caret "|" and anchor "^"
        std::string_view clipboard;  // what the clipboard holds afterwards
        std::string_view answer = kPrompt;
    };
    const Case cases[] = {
        { "typing goes in at the caret", { type("Lumra"), key(Key::Left), key(Key::Left), type("o") }, "Lumo|ra", "",
            dedication },
        { "Shift with the arrows selects", { type("Lumoraxy"), shift_left, shift_left }, "Lumora|xy^", "" },
        { "Delete takes the selection", { type("Lumoraxy"), shift_left, shift_left, key(Key::Delete) }, "Lumora|", "",
            dedication },
        { "BackSpace takes the selection",
            { type("abc"), key(Key::Home), key(Key::Right, shift), key(Key::BackSpace) }, "|bc", "" },
        { "typing replaces the selection", { type("Lumora"), key(Key::Home, shift), type("Ktw") }, "Ktw|", "" },
        { "Shift+Home and Shift+End from the same anchor",
            { type("abcd"), key(Key::Left), key(Key::Left), key(Key::Home, shift), key(Key::End, shift) }, "ab^cd|",
            "" },
        { "Right ends a selection at its right end", { type("abcd"), key(Key::Home, shift), key(Key::Right) },
            "abcd|", "" },
        { "Left ends a selection at its left end", { type("abcd"), shift_left, shift_left, key(Key::Left) }, "ab|cd",
            "" },
        { "Ctrl+A selects everything", { type("abc"), key(Key::Left), key(Key::A, ctrl) }, "^abc|", "" },
        { "a wrong password cleared at once", { type("wrong"), key(Key::A, ctrl), key(Key::BackSpace) }, "|", "" },
        { "Ctrl+C copies and leaves the text", { type("Lumora"), key(Key::A, ctrl), key(Key::C, ctrl) }, "^Lumora|",
            "Lumora", dedication },
        { "Ctrl+X cuts a word picked with Ctrl+Shift+Right",
            { type("Ohdkm Fluyqxwc"), key(Key::Home), key(Key::Right, ctrl_shift), key(Key::X, ctrl) }, "|Fluyqxwc",
            "Ohdkm " },
        { "Ctrl+V pastes at the caret",
            { type("Fluyqxwc"), key(Key::A, ctrl), key(Key::X, ctrl), type("Ohdkm "), key(Key::V, ctrl) },
            "Ohdkm Fluyqxwc|", "Fluyqxwc", "OK, YOU HAVE ALIEN WORLD COMPLETE" },
        { "Ctrl+V replaces the selection",
            { clipboard("Lumora"), type("xyz"), key(Key::A, ctrl), key(Key::V, ctrl) }, "Lumora|", "Lumora",
            dedication },
        { "a pasted line break becomes a blank", { clipboard("Ktw\r\nHtwlasbq\n"), key(Key::V, ctrl) },
            "Ktw Htwlasbq |", "Ktw\r\nHtwlasbq\n" },
        { "copying or cutting nothing keeps the clipboard",
            { clipboard("keep"), type("abc"), key(Key::C, ctrl), key(Key::X, ctrl) }, "abc|", "keep" },
        { "Shift+Delete cuts, Shift+Insert pastes, Ctrl+Insert copies",
            { type("abc"), shift_left, key(Key::Delete, shift), key(Key::Home), key(Key::Insert, shift),
                key(Key::End, shift), key(Key::Insert, ctrl) },
            "c^ab|", "ab" },
        { "letters without Ctrl are no commands", { type("abc"), key(Key::A), key(Key::X), key(Key::V) }, "abc|", "" },
        { "whole characters at a time",
            { type("věnuji"), shift_left, shift_left, shift_left, shift_left, key(Key::C, ctrl) }, "vě|nuji^",
            "nuji" },
        { "Ctrl with the arrows goes word by word",
            { type("Ktw Htwlasbq"), key(Key::Left, ctrl), key(Key::Left, ctrl), key(Key::Right, ctrl) },
            "Ktw |Htwlasbq", "", all },
        { "a press puts the caret, a drag selects",
            { type("Lumora Ktw"), pointer(3, TextPointer::Press), pointer(6, TextPointer::Drag) }, "Lum^ora| Ktw",
            "" },
        { "a drag back selects backwards",
            { type("Lumora Ktw"), pointer(6, TextPointer::Press), pointer(0, TextPointer::Drag) }, "|Lumora^ Ktw",
            "" },
        { "a double-click selects the word", { type("Ktw Htwlasbq"), pointer(6, TextPointer::DoubleClick) },
            "Ktw ^Htwlasbq|", "", all },
        { "a double-click on a blank selects the blanks", { type("Ktw  Htwlasbq"), pointer(4, TextPointer::DoubleClick) },
            "Ktw^  |Htwlasbq", "" },
        { "a double-click past the end selects the last word", { type("Ktw Htw"), pointer(99, TextPointer::DoubleClick) },
            "Ktw ^Htw|", "" },
        { "a point inside a character goes to its start", { type("vě"), pointer(2, TextPointer::Press) }, "v|ě", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        for (const Step& step : c.steps)
            step(game);
        const Widget& box = *game.runtime().find("Pass")->find("Text1");
        EXPECT_EQ(box_state(box), c.box);
        EXPECT_EQ(game.windows().clipboard_text(), c.clipboard);
        EXPECT_EQ(game.text(), box.props.text);
        game.wait_for_look();
        EXPECT_EQ(game.label(), c.answer) << "the check reads the text as the box shows it";
    }
}

} // namespace
