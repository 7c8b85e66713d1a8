// The password screen on the whole game in virtual time: every accepted form
// of every password, each in a new game so that its own effect shows, and
// texts a player may type or paste that must never match nor do harm.
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace valdrin;
using namespace std::string_literals;

namespace {

// The world screens that worlds() looks for, in this order, so every expected list below follows
// it.
constexpr std::string_view kWorlds[] = { "Alien", "water", "Animal", "swamp", "forest" };
// The label's caption before the screen has answered, and after any text that matches nothing.
constexpr std::string_view kPrompt = "Please, Enter Password";
// The most characters a text box holds.
constexpr std::size_t kMaxCharacters = 32767;

// A new game with only the password screen open.
class Game {
public:
    // Only the password screen is started, so any world screen found later was opened by what went
    // into the box.
    Game() { m_game.rt.start("Pass"); }

    // The text arrives in one piece, as a paste does.
    void paste(std::string_view text) { m_game.rt.type_text("Pass", text); }
    Runtime& runtime() { return m_game.rt; }
    // Steps reach keys, the pointer and the clipboard through these two, without going through the
    // Game's own helpers.
    headless::HeadlessWindows& windows() { return m_game.windows; }
    // Long enough for the screen to look at the box at least once.
    void wait_for_look() { m_game.advance(26); }

    // Both read the live Label1 caption and Text1 text of the Pass screen at the moment they are
    // called.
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
                // A world a password opens is expected to stay hidden, so a " shown" in the result
                // fails the case; none of the expected lists carries it.
                const bool hidden = !world->visible();
                const bool open = world->find("Command4")->props.visible;
                out.push_back(std::string(name) + (hidden ? "" : " shown") + (open ? "+" : ""));
            }
        return out;
    }

private:
    // Each Game owns a whole harness over the full catalogue, so nothing opened by one case
    // carries into the next.
    test::Harness m_game { screens::game_catalog() };
};

// One accepted form: the text pasted, the worlds() list it must leave and the caption the label
// must show.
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
    // Each password is tried as written, in lower case and in upper case, and all three forms must
    // give the same worlds and answer.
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
        // A fresh Game per case, so one password's worlds cannot show up in another's list.
        Game game;
        game.paste(c.text);
        // The screen answers only when it next looks at the box, so straight after the paste the
        // label must still hold the prompt.
        EXPECT_EQ(game.label(), kPrompt) << "answered before the screen looked";
        game.wait_for_look();
        EXPECT_EQ(game.label(), c.message);
        EXPECT_EQ(game.worlds(), c.worlds);
    }
}

TEST(PasswordScreen, AnyOtherTextIsHarmlessAndNeverMatches)
{
    // A run of one letter thirty-two times longer than the box holds, so the box must keep just
    // its first kMaxCharacters bytes.
    const std::string mebibyte(1 << 20, 'a');
    // 60 000 bytes of repeats; the box keeps 32 767 of them, which is 5461 whole copies and one
    // more letter, so the kept text ends partway through a copy.
    std::string many_passwords;
    for (int i = 0; i < 10000; ++i)
        many_passwords += "Lumora";
    // The "s literals keep their embedded NUL bytes, which a plain character-pointer literal would
    // stop at.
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
        // Only the first 40 bytes go into the trace, with the length, so a megabyte case does not
        // fill the failure output.
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)) + " (" + std::to_string(text.size()) + " bytes)");
        Game game;
        game.paste(text);
        game.wait_for_look();
        // Two waits give the screen at least two looks at the box, and neither may end the game,
        // answer or open a world.
        game.wait_for_look();
        EXPECT_FALSE(game.ended());
        // Every long case is plain ASCII: its first 32 767 bytes are its
        // first 32 767 characters.
        EXPECT_TRUE(game.text() == text.substr(0, kMaxCharacters))
            << "the box keeps what was typed, up to its limit; it holds " << game.text().size() << " bytes";
        // No case above may change the caption: every one of them must be told apart from every
        // accepted form.
        EXPECT_EQ(game.label(), kPrompt);
        EXPECT_EQ(game.worlds(), std::vector<std::string> {});
    }
}

// The box as text: "|" marks the caret, "^" the other end of the
// selection when there is one.
std::string box_state(const Widget& box)
{
    // Offsets are byte offsets into the text; with a selection the marker at the larger offset
    // goes in first, so the smaller offset still points at the same byte. Example: "abcd" with
    // anchor 2 and caret 4 becomes "abcd|" and then "ab^cd|".
    std::string out = box.props.text;
    if (box.anchor != box.caret) {
        out.insert(std::max(box.caret, box.anchor), box.caret > box.anchor ? "|" : "^");
        out.insert(std::min(box.caret, box.anchor), box.caret > box.anchor ? "^" : "|");
    } else {
        // With no selection only the caret is shown.
        out.insert(box.caret, "|");
    }
    return out;
}

using Step = std::function<void(Game&)>;

Step type(std::string text)
{
    // The text is split into UTF-8 characters: a lead byte plus every continuation byte (10xxxxxx)
    // after it. "vě" arrives as two calls, "v" and then the two bytes of "ě" together.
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
    // One key press on the Pass screen, with no modifier unless one is given.
    return [=](Game& g) { g.runtime().press_key("Pass", k, mods); };
}
Step pointer(std::size_t offset, TextPointer how)
{
    // The offset is a byte offset into Text1; how a press, a drag or a double-click moves the
    // caret and anchor is up to the runtime.
    return [=](Game& g) { g.runtime().point_text_box("Pass", "Text1", offset, how); };
}
Step clipboard(std::string text)
{
    // Puts text on the headless clipboard directly, without any key in the box.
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
        // Defaults to the prompt, for every case whose final text is no password.
        std::string_view answer = kPrompt;
    };
    // Worked example for the Shift+Delete case: "abc" with the last letter selected is cut,
    // leaving "ab|" and "c" on the clipboard; Home and Shift+Insert give "c|ab"; Shift+End selects
    // "ab" from anchor 1, and Ctrl+Insert copies it, so the box reads "c^ab|" and the clipboard
    // holds "ab".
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
        // The box is read after the last step and before any look, so what it shows comes from the
        // editing alone.
        const Widget& box = *game.runtime().find("Pass")->find("Text1");
        EXPECT_EQ(box_state(box), c.box);
        EXPECT_EQ(game.windows().clipboard_text(), c.clipboard);
        // game.text() reads the same widget, so both views of the box must agree.
        EXPECT_EQ(game.text(), box.props.text);
        game.wait_for_look();
        // Only after a look does the label answer; the pasted line-break case ends as "Ktw
        // Htwlasbq " with a trailing blank, so it stays on the prompt.
        EXPECT_EQ(game.label(), c.answer) << "the check reads the text as the box shows it";
    }
}

// The characters of a UTF-8 text: the bytes that start one.
std::size_t characters(std::string_view text)
{
    // Every byte that is not a UTF-8 continuation byte starts a character; "vě" is three bytes and
    // two characters.
    return std::size_t(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// TEXT repeated up to BYTES bytes.
std::string repeated(std::string_view text, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + text.size());
    // Whole copies are appended until the length reaches bytes, so the result may run past it by
    // up to one copy less a byte, which the reserve allows for.
    while (out.size() < bytes)
        out += text;
    return out;
}

// A paste of a megabyte or more must not hold up the screen that looks at
// the box, nor the clipboard that takes a copy of it: the box stops taking
// text at 32 767 characters, on a character's boundary.
TEST(PasswordScreen, TheBoxHoldsAtMost32767Characters)
{
    constexpr KeyMods ctrl = KeyMods::Ctrl;
    const std::size_t megabyte = 1 << 20;
    // 65 536 whole copies of the 16-byte phrase make exactly one mebibyte.
    const std::string words = repeated("věnuji Lumoře ", megabyte);
    // 524 288 two-byte characters, of which the box keeps 32 767, the 65 534 bytes of wide_full.
    const std::string wide = repeated("ě", megabyte);
    const std::string full = repeated("a", kMaxCharacters);
    const std::string wide_full = repeated("ě", 2 * kMaxCharacters);
    // 2340 times the 14 characters (16 bytes) of the words, then 7 more.
    const std::string words_fitting = repeated("věnuji Lumoře ", 2340 * 16) + "věnuji ";
    // A step that pastes in one piece through Game::paste, leaving the clipboard alone.
    auto paste = [](std::string text) { return [text](Game& g) { g.paste(text); }; };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string box;
        std::size_t caret;
        // Checked only when set; most cases here say nothing about the clipboard.
        std::optional<std::string> clipboard {};
    };
    // Worked numbers: 32 766 letters leave room for one emoji, so the caret stands at 32 766 + 4
    // bytes; a 32 760-letter box with two selected keeps 32 758, leaving room for nine of the
    // twenty pasted characters and the caret at 9; a full box takes neither "x" nor the blank, but
    // a selected last letter is replaced by "ě", putting the caret at 32 768.
    const Case cases[] = {
        { "a megabyte pasted with Ctrl+V keeps its first characters", { clipboard(words), key(Key::V, ctrl) },
            words_fitting, words_fitting.size() },
        { "two-byte characters count as one each", { paste(wide) }, wide_full, wide_full.size() },
        { "a character that does not fit stays out whole", { paste(full.substr(1)), paste("🙂🙂") },
            full.substr(1) + "🙂", full.size() - 1 + 4 },
        { "a paste over a selection of a nearly full box replaces it and stops at the limit",
            { paste(full.substr(7)), key(Key::Home), key(Key::Right, KeyMods::Shift), key(Key::Right, KeyMods::Shift),
                paste("0123456789ABCDEFGHIJ") },
            "012345678" + full.substr(9), 9 },
        { "typing at the limit adds nothing; over a selection it replaces",
            { paste(full), type("x"), key(Key::Space), key(Key::Left, KeyMods::Shift), type("ě") },
            full.substr(1) + "ě", full.size() + 1 },
        { "select all, copy, cut and paste keep every character",
            { paste(wide), key(Key::A, ctrl), key(Key::C, ctrl), key(Key::X, ctrl), key(Key::V, ctrl) }, wide_full,
            wide_full.size(), wide_full },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        for (const Step& step : c.steps)
            step(game);
        const Widget& box = *game.runtime().find("Pass")->find("Text1");
        // Characters are counted first, so a failure shows how far off the count is; the byte
        // compare sits inside EXPECT_TRUE so a megabyte of text is not printed.
        EXPECT_EQ(characters(box.props.text), characters(c.box));
        EXPECT_TRUE(box.props.text == c.box) << box.props.text.size() << " bytes";
        EXPECT_EQ(box.caret, c.caret);
        // No selection may be left: every case ends with the anchor on the caret.
        EXPECT_EQ(box.anchor, c.caret);
        if (c.clipboard) {
            EXPECT_TRUE(game.windows().clipboard_text() == *c.clipboard)
                << game.windows().clipboard_text().size() << " bytes on the clipboard";
        }
        game.wait_for_look();
        // None of these texts is a password, so after a look the label still holds the prompt.
        EXPECT_EQ(game.label(), kPrompt);
    }
}

} // namespace
