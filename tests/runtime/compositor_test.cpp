// The whole game in one surface: presses reach the topmost window under
// them, title bars drag their own window only, close boxes act as a window
// manager's close request, and an open message box takes all input.
#include "runtime/compositor.h"
#include "screens/screens.h"
#include "support/harness.h"

#include <gtest/gtest.h>

using namespace valdrin;

namespace {

// The surface of the worlds at scale 1, with the compositor told of windows
// as a platform's window system would tell it.
class OneSurface : public testing::Test {
protected:
    OneSurface()
    {
        game.windows.boxes = headless::HeadlessWindows::Boxes::LeaveOpen;
        game.rt.start("Menu");
    }
    void open(std::string_view screen)
    {
        game.as_handler([&] { game.rt.show(screen); });
        Screen& s = *game.rt.find(screen);
        if (!surface.find(screen))
            surface.window_created(s);
        surface.window_shown(s);
    }
    // The centre of a widget of a window, in surface pixels.
    std::pair<int, int> centre(std::string_view screen, std::string_view widget) const
    {
        const SurfaceWindow& w = *surface.find(screen);
        const Props& p = game.rt.find(screen)->find(widget)->props;
        return { w.client.x + int((p.left + p.width / 2) / kTwipsPerPixel),
            w.client.y + int((p.top + p.height / 2) / kTwipsPerPixel) };
    }
    void click(int x, int y)
    {
        surface.pointer_down(x, y, KeyMods::None, 1);
        surface.pointer_up(x, y);
    }

    test::Harness game { screens::game_catalog() };
    Compositor surface { game.rt, 1.0f, 800, 600 };
};

TEST_F(OneSurface, APressReachesTheTopmostWindowUnderIt)
{
    open("Pass");
    open("Menu");  // centred too, over the password screen's middle
    const auto [x, y] = centre("Menu", "Command2");  // "Info"
    ASSERT_TRUE(surface.find("Pass")->client.contains(x, y)) << "the password screen lies under the point as well";
    click(x, y);
    EXPECT_EQ(game.rt.state("info"), ScreenState::Visible) << "the menu, on top, was clicked";
    EXPECT_EQ(surface.hit(x, y).window->name, "Menu");
    // Pressed, a window comes to the front.
    const PixelRect pass = surface.find("Pass")->client;
    click(pass.x + 2, pass.y + 2);
    EXPECT_EQ(surface.stacking_order().back()->name, "Pass");
}

// Raised by the press, the window must still take it at its own place,
// whatever window stood above it in the list.
TEST_F(OneSurface, APressOnALowerWindowReachesItsOwnWidget)
{
    struct Case {
        const char* above;
        bool shown;
    };
    for (const Case c : { Case { "Menu", true }, Case { "Animal", false } }) {
        SCOPED_TRACE(c.above);
        open("Pass");
        // The password creates the worlds hidden, after its own window.
        game.as_handler([&] { c.shown ? game.rt.show(c.above) : game.rt.widget(c.above, "Command4").set_visible(true); });
        surface.window_created(*game.rt.find(c.above));
        if (c.shown)
            surface.window_shown(*game.rt.find(c.above));
        const auto [x, y] = centre("Pass", "Command1");  // "Exit", clear of the menu
        ASSERT_EQ(surface.hit(x, y).window->name, "Pass");
        click(x, y);
        EXPECT_EQ(game.rt.state("Pass"), ScreenState::Absent) << "the password screen's Exit was clicked";
        surface.window_destroyed(*game.rt.find(c.above));
    }
}

TEST_F(OneSurface, ATitleBarDragMovesItsWindowOnly)
{
    open("Menu");
    open("Pass");
    const PixelRect menu = surface.find("Menu")->outer;
    const SurfaceWindow& pass = *surface.find("Pass");
    const PixelRect before = pass.outer;
    const int bx = pass.title_bar.x + 10;
    const int by = pass.title_bar.y + 5;
    surface.pointer_down(bx, by, KeyMods::None, 1);
    surface.pointer_move(bx - 100, by + 150);
    surface.pointer_up(bx - 100, by + 150);
    EXPECT_EQ(pass.outer.x, before.x - 100);
    EXPECT_EQ(pass.outer.y, before.y + 150);
    EXPECT_EQ(pass.client.x - pass.outer.x, Compositor::kBorder) << "the client area moves with its frame";
    EXPECT_EQ(surface.find("Menu")->outer, menu);
    // Dragged far off, the title bar stays on the surface.
    surface.pointer_down(pass.title_bar.x + 10, pass.title_bar.y + 5, KeyMods::None, 1);
    surface.pointer_move(5000, -5000);
    surface.pointer_up(5000, -5000);
    EXPECT_EQ(pass.outer.y, 0);
    EXPECT_EQ(pass.outer.x + pass.outer.w, 800);
}

// A kept game puts a window back where the player dragged it, at any
// scale, and never out of reach on a smaller surface.
TEST_F(OneSurface, AWindowsPlaceIsKeptInTwipsAndPutBackWithinReach)
{
    open("Pass");
    const SurfaceWindow& pass = *surface.find("Pass");
    surface.pointer_down(pass.title_bar.x + 10, pass.title_bar.y + 5, KeyMods::None, 1);
    surface.pointer_move(pass.title_bar.x - 90, pass.title_bar.y + 65);
    surface.pointer_up(pass.title_bar.x - 90, pass.title_bar.y + 65);
    const PixelRect dragged = pass.outer;
    ASSERT_GT(dragged.y + dragged.h, 300) << "the window reaches beyond the smaller surface";
    const TwipsPoint place = *surface.place_of("Pass");

    const struct {
        float scale;
        int width, height;
        PixelRect expected_place;  // x and y only
    } cases[] = {
        { 1.0f, 800, 600, { dragged.x, dragged.y } },
        { 2.0f, 1600, 1200, { dragged.x * 2, dragged.y * 2 } },
        { 1.0f, 400, 300, { dragged.x, dragged.y } },  // moved in, its title bar on the surface
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Compositor again { game.rt, c.scale, c.width, c.height };
        again.window_created(*game.rt.find("Pass"));
        again.put("Pass", place);
        const PixelRect outer = again.find("Pass")->outer;
        EXPECT_EQ(outer.y, std::min(c.expected_place.y, std::max(0, c.height - outer.h)));
        EXPECT_EQ(outer.x, std::min(c.expected_place.x, std::max(0, c.width - outer.w)));
    }
}

TEST_F(OneSurface, TheCloseBoxActsAsAWindowManagersCloseRequest)
{
    open("Menu");
    open("Pass");
    const PixelRect close = surface.find("Pass")->close_box;
    // Pressed, then let go elsewhere: nothing closes.
    surface.pointer_down(close.x + 2, close.y + 2, KeyMods::None, 1);
    surface.pointer_up(close.x - 40, close.y + 2);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Visible);
    click(close.x + 2, close.y + 2);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Absent);
    // The borderless splash has no close box at all.
    open("start1");
    EXPECT_EQ(surface.find("start1")->close_box, PixelRect {});
}

TEST_F(OneSurface, WhileABoxIsOpenNoOtherWindowTakesInput)
{
    open("Menu");
    open("info");
    open("Pass");
    const auto [ox, oy] = centre("info", "Command2");  // "Options"
    // Bring info forward with a press on its title bar, then ask for the options.
    const SurfaceWindow& info = *surface.find("info");
    click(info.title_bar.x + 5, info.title_bar.y + 5);
    click(ox, oy);
    ASSERT_TRUE(game.rt.message_box_open());
    surface.box_opened(game.rt.find("info"), "Options", 300, 120);
    EXPECT_EQ(surface.key_window(), kMessageBoxWindow);
    const auto [px, py] = centre("Pass", "Command1");
    click(px, py);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Visible) << "the password screen took no click";
    const PixelRect pass_close = surface.find("Pass")->close_box;
    click(pass_close.x + 2, pass_close.y + 2);
    EXPECT_EQ(game.rt.state("Pass"), ScreenState::Visible) << "nor a close";
    // The box stands over the middle of its owner and closes by its close box.
    const SurfaceWindow& box = *surface.find(kMessageBoxWindow);
    EXPECT_NEAR(box.outer.x + box.outer.w / 2, info.outer.x + info.outer.w / 2, 1);
    click(box.close_box.x + 2, box.close_box.y + 2);
    EXPECT_FALSE(game.rt.message_box_open());
}

TEST_F(OneSurface, ATitleBarShowsItsCaptionAndIconBeforeItsCloseBox)
{
    open("Menu");
    open("Pass");
    for (const bool in_front : { true, false }) {
        const SurfaceWindow& pass = *surface.find("Pass");
        const DisplayList frame = draw_window_frame(pass, in_front, game.windows.drawing());
        const auto* bar = std::get_if<draw::Fill>(&frame.at(3));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->rect, pass.title_bar);
        const Rgb expected = in_front ? Rgb { 0, 0, 0x80 } : Rgb { 0x80, 0x80, 0x80 };
        EXPECT_EQ(bar->color, expected) << "dark blue in front, grey behind";
        bool captioned = false;
        for (const DrawCommand& command : frame)
            if (const auto* text = std::get_if<draw::Text>(&command)) {
                captioned = text->text == "PASSWORD";
                EXPECT_LE(text->clip.x + text->clip.w, pass.close_box.x) << "the caption stops before the close box";
            }
        EXPECT_TRUE(captioned);
    }
}

} // namespace
