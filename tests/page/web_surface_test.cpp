// The page's surface: a frame goes to the page only when something on the
// surface changed, it is JSON the page can read and holds the shown
// windows bottom first; fonts are named as the page loads them; the pointer
// follows the window under it.
#include "platform/headless/headless.h"
#include "platform/web/web_surface.h"
#include "screens/screens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace valdrin;
using nlohmann::json;

namespace {

class FakePage final : public web::WebHost {
public:
    void draw(const std::string& frame) override { frames.push_back(json::parse(frame)); }
    int text_width(const std::string&, std::string_view text) override { return 7 * int(text.size()); }
    int font_height(const std::string&) override { return 14; }
    std::optional<PixelSize> picture_size(std::string_view, int, int) override { return PixelSize { 32, 32 }; }
    bool has_pointer_file(std::string_view file) override { return file == "EXPLORE.cur"; }
    void set_pointer(std::string_view file) override { pointers.emplace_back(file); }

    std::vector<json> frames;
    std::vector<std::string> pointers;
};

struct PageGame {
    PageGame() { surface.attach(rt); }
    std::vector<std::string> window_names(const json& frame) const
    {
        std::vector<std::string> names;
        for (const json& w : frame["windows"])
            names.push_back(w["name"]);
        return names;
    }

    headless::VirtualClock clock;
    FakePage page;
    headless::RecordingAudio audio;
    web::WebSurface surface { page, 1.0f, 800, 600 };
    Runtime rt { screens::game_catalog(), Platform { clock, surface, audio } };
};

TEST(WebSurface, AFrameGoesOutOnlyWhenSomethingChanged)
{
    PageGame game;
    game.rt.start("start1");
    game.surface.present_changes();
    game.surface.present_changes();
    ASSERT_EQ(game.page.frames.size(), 1u) << "nothing changed between the two";
    EXPECT_EQ(game.window_names(game.page.frames[0]), std::vector<std::string> { "start1" });

    // The splash's timer brings the menu.
    game.clock.advance(2000);
    game.rt.deliver_due_timers();
    game.surface.present_changes();
    ASSERT_EQ(game.page.frames.size(), 2u);
    const json& frame = game.page.frames[1];
    EXPECT_EQ(game.window_names(frame), std::vector<std::string> { "Menu" });
    EXPECT_EQ(frame["w"], 800);
    EXPECT_TRUE(frame["banner"].empty()) << "no pause banner while the game runs";

    // The frame's window stands where the page is told windows are, and
    // its title bar and its buttons are drawn with the page's fonts.
    const json windows = json::parse(game.surface.windows_json());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(frame["windows"][0]["client"], windows[0]["client"]);
    EXPECT_FALSE(frame["windows"][0]["frame"].empty()) << "the menu has a title bar";
    bool start_game = false;
    for (const json& command : frame["windows"][0]["list"])
        if (command[0] == "T" && command[2] == "Start Game") {
            start_game = true;
            EXPECT_EQ(command[1], "bold 15.00px ValdrinSans");
        }
    EXPECT_TRUE(start_game) << frame["windows"][0]["list"].dump();

    // Paused, the frame carries the banner the desktop draws too.
    game.surface.show_paused(true);
    game.surface.present_changes();
    ASSERT_EQ(game.page.frames.size(), 3u);
    bool said = false;
    for (const json& command : game.page.frames[2]["banner"])
        said = said || (command[0] == "T" && command[2] == "Paused: press P to go on");
    EXPECT_TRUE(said) << game.page.frames[2]["banner"].dump();
}

TEST(WebSurface, FontsAreNamedAsThePageLoadsThem)
{
    struct Case {
        Font font;
        float scale;
        const char* css;
    };
    const Case cases[] {
        { arial_bold(8.25f), 1.0f, "bold 11.00px ValdrinSans" },
        { Font {}, 2.0f, "22.00px ValdrinSans" },  // the dialog font
        { Font { "Viner Hand ITC", 15.75f, false }, 1.0f, "21.00px ValdrinScript" },
        { Font { "Viner Hand ITC", 12.0f, true }, 1.25f, "bold 20.00px ValdrinScript" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::css_font(c.font, c.scale), c.css);
}

TEST(WebSurface, ThePointerIsTheOneOfTheWindowUnderIt)
{
    PageGame game;
    game.rt.start("Menu");
    game.surface.present_changes();
    const json menu = json::parse(game.surface.windows_json())[0];
    const int x = menu["client"][0].get<int>() + 5;
    const int y = menu["client"][1].get<int>() + 5;
    game.surface.update_pointer(x, y);
    game.surface.update_pointer(x + 1, y + 1);
    game.surface.update_pointer(1, 1);  // the desktop
    EXPECT_EQ(game.page.pointers, (std::vector<std::string> { "pointer_gunsight.ico", "" }))
        << "once when it changes, the arrow over the desktop";
}

} // namespace
