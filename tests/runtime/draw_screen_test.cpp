// What the runtime draws, checked on its display lists with the headless
// back end's fixed text sizes (7 pixels a character at 8.25 points).
#include "runtime/draw_screen.h"
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdrin {
namespace {

const headless::FixedTextMeasure kText;
const headless::FittingPictures kPictures;
// Far more than the password box shows (17 characters).
constexpr std::string_view kLong = "abcdefghijklmnopqrstuvwxyz0123456789";

std::vector<draw::Text> texts(const DisplayList& list)
{
    std::vector<draw::Text> out;
    for (const DrawCommand& command : list)
        if (const auto* text = std::get_if<draw::Text>(&command))
            out.push_back(*text);
    return out;
}

bool inside(const PixelRect& inner, const PixelRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w
        && inner.y + inner.h <= outer.y + outer.h;
}

PixelRect widget_rect(const Widget& w, const DrawContext& context)
{
    return context.rect(w.props.left, w.props.top, w.props.width, w.props.height);
}

// The gun screen's "Password" button is narrower than its caption in bold
// 15.75 points; the caption stays one word, clipped to the button.
struct ButtonCase {
    const char* what;
    float scale;
    bool focused;
    bool enabled;
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.what;
}

class PasswordButton : public testing::TestWithParam<ButtonCase> { };

TEST_P(PasswordButton, KeepsItsCaptionWholeAndInsideTheButton)
{
    const ButtonCase& c = GetParam();
    Screen screen(*screens::game_catalog().find("vybguner"));
    Widget& button = *screen.find("Command6");
    button.props.enabled = c.enabled;
    if (c.focused)
        screen.set_focus(int(&button - screen.widgets().data()));
    const headless::FixedTextMeasure text(c.scale);
    const DrawContext context { text, kPictures, c.scale };
    const PixelRect r = widget_rect(button, context);
    std::string shown;
    int runs = 0;
    for (const draw::Text& t : texts(draw_screen(screen, context))) {
        if (t.font != button.props.font)
            continue;
        if (t.text == "Password" || std::string_view("Password").find(t.text) != std::string_view::npos) {
            ++runs;
            shown = t.text;
            EXPECT_TRUE(inside(t.clip, r)) << c.what << ": \"" << t.text << "\" is clipped outside the button";
        }
    }
    EXPECT_EQ(shown, "Password") << c.what;
    // A disabled caption is drawn twice, engraved.
    EXPECT_EQ(runs, c.enabled ? 1 : 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordButton,
    testing::Values(ButtonCase { "scale 1", 1.0f, false, true }, ButtonCase { "scale 1 with focus", 1.0f, true, true },
        ButtonCase { "scale 1.5", 1.5f, false, true }, ButtonCase { "scale 1.5 disabled", 1.5f, false, false },
        ButtonCase { "scale 2 with focus", 2.0f, true, true }),
    [](const testing::TestParamInfo<ButtonCase>& info) { return "case" + std::to_string(info.index); });

// The password box in a whole game: after each step, what the box shows.
class PasswordBox : public testing::Test {
protected:
    PasswordBox() { m_game.rt.start("Pass"); }

    void type(std::string_view text) { m_game.rt.type_text("Pass", text); }
    void key(Key k, KeyMods mods = KeyMods::None) { m_game.rt.press_key("Pass", k, mods); }

    // The box's text runs, joined, from the window's last drawing.
    std::string shown() const
    {
        const DisplayList* list = m_game.windows.display_list("Pass");
        if (!list)
            return "(not drawn)";
        const Widget& box = *m_game.rt.find("Pass")->find("Text1");
        const PixelRect r = widget_rect(box, DrawContext { kText, kPictures, 1.0f });
        std::string out;
        for (const draw::Text& t : texts(*list))
            if (inside(t.clip, r))
                out += t.text;
        return out;
    }

    test::Harness m_game { screens::game_catalog() };
};

TEST_F(PasswordBox, ShowsThePartAroundTheCaret)
{
    type(kLong);
    const std::string end = shown();
    EXPECT_EQ(end.back(), '9') << end;
    EXPECT_LT(end.size(), kLong.size()) << end;
    key(Key::Home);
    EXPECT_EQ(shown().substr(0, 3), "abc") << shown();
}

TEST_F(PasswordBox, ShowsAShortTextFromItsStartAfterALongOne)
{
    type(kLong);
    key(Key::A, KeyMods::Ctrl);
    for (const char c : std::string_view("hello"))
        type(std::string(1, c));
    EXPECT_EQ(shown(), "hello");
}

TEST_F(PasswordBox, ShowsTheWholeTextOnceErasingMakesItFit)
{
    type(kLong);
    for (std::size_t i = 10; i < kLong.size(); ++i)
        key(Key::BackSpace);
    EXPECT_EQ(shown(), "abcdefghij");
}

TEST_F(PasswordBox, ShowsTextBeforeTheCaretWhenAllInViewIsErased)
{
    // Pasted whole, the text shows from "y" on (the caret at three quarters
    // of the box); erasing exactly that part leaves the caret where the
    // view began, still longer than the box.
    type(kLong);
    ASSERT_EQ(shown(), kLong.substr(24));
    for (int i = 0; i < 12; ++i)
        key(Key::Left, KeyMods::Shift);
    key(Key::Delete);
    const std::string left = shown();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), 'x') << left;
}

// The pointer's column in the box gives the nearest character boundary;
// outside the box, the character just out of view on that side.
TEST(TextBoxOffset, NearestBoundaryToAColumn)
{
    Screen screen(*screens::game_catalog().find("Pass"));
    Widget& box = *screen.find("Text1");
    box.props.text = kLong;
    box.first_shown = 10;  // "k" is the first character in view
    const DrawContext context { kText, kPictures, 1.0f };
    const PixelRect r = widget_rect(box, context);
    const int x0 = r.x + 4;  // where the first character starts
    struct Case {
        int x;
        std::size_t offset;
    };
    for (const Case c : { Case { x0, 10 }, Case { x0 + 3, 10 }, Case { x0 + 4, 11 }, Case { x0 + 7 * 5 + 2, 15 },
             Case { r.x, 9 }, Case { r.x + r.w + 3, 28 } })
        EXPECT_EQ(text_box_offset_at(box, context, c.x), c.offset) << "at column " << c.x - x0;
}

} // namespace
} // namespace valdrin
