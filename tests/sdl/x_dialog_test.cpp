// Runs on a real X server (tests/sdl/with-xvfb.sh): in separate windows the
// message box is a dialog (a close box, no minimise or maximise), carries
// the game's icon, stands over the window that asked for it, and is wide
// enough that no window manager need cut its title. The full-screen test
// needs a window manager to grant full screen (with-window-manager.sh).
// gtest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/sdl/fonts.h"
#include "platform/sdl/sdl_surface.h"
#include "runtime/runtime.h"
#include "screens/screens.h"
#include "platform/sdl/sdl_windows.h"
#include "platform/sdl/x11_support.h"
#include "runtime/message_box_view.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace valdrin::sdl {
namespace {

struct XWindow {
    Display* display { nullptr };
    ::Window window { 0 };
};

XWindow x_window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return { info.info.x11.display, info.info.x11.window };
}

// The property's 32-bit items, empty when the window has none.
std::vector<long> property(const XWindow& w, const char* name)
{
    const Atom atom = XInternAtom(w.display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(w.display, w.window, atom, 0, 1 << 16, False, AnyPropertyType, &type, &format, &items,
            &left, &data)
            == Success
        && data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data)
        XFree(data);
    return out;
}

// SDL on the X server, with the game's pictures and fonts.
class OnX : public testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // As the game does: no detour through OpenGL for the window surfaces.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(start_video(), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        pictures = std::make_unique<PictureStore>(
            std::vector<std::string> { assets + "/pictures" }, std::vector<std::string> { assets + "/files" });
        fonts = std::make_unique<FontBook>(1.0f);
    }
    void TearDown() override
    {
        fonts.reset();
        pictures.reset();
        TTF_Quit();
        SDL_Quit();
    }

    const std::string assets = std::string(VALDRIN_SOURCE_DIR) + "/assets";
    std::unique_ptr<PictureStore> pictures;
    std::unique_ptr<FontBook> fonts;
};

TEST_F(OnX, TheMessageBoxIsADialogWithTheGamesIconWideEnoughForItsTitle)
{
    {
        SdlWindows windows { *pictures, *fonts };
        windows.set_game_icon("window_icon.ico");
        const std::string title = "super Bonus! All world Complete";
        const DrawContext context = windows.drawing();
        const MessageBoxLayout layout
            = layout_message_box(title, "SUPER BONUS 366 KREDIT!", MsgBoxStyle::Plain, context);
        windows.open_message_box(
            MessageBoxView { nullptr, title, "SUPER BONUS 366 KREDIT!", MsgBoxStyle::Plain, layout.width, layout.height });
        ASSERT_NE(windows.message_box(), nullptr);
        const XWindow box = x_window(windows.message_box()->window());
        ASSERT_NE(box.display, nullptr);

        // Motif hints: the functions are move and close only.
        const std::vector<long> hints = property(box, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3u);
        constexpr long kFunctionMinimize = 8, kFunctionMaximize = 16, kFunctionClose = 32;
        EXPECT_EQ(hints[1] & (kFunctionMinimize | kFunctionMaximize), 0) << "no minimise or maximise";
        EXPECT_NE(hints[1] & kFunctionClose, 0) << "a close box";
        // The game's icon: width, height, then the pixels.
        const std::vector<long> icon = property(box, "_NET_WM_ICON");
        ASSERT_GE(icon.size(), 2u);
        EXPECT_EQ(std::size_t(icon[0] * icon[1] + 2), icon.size());
        EXPECT_GE(icon[0], 16);
        // Wider than the title in the dialog font, with room for a title bar's buttons.
        EXPECT_GT(layout.width, context.text.width(Font {}, title));
        int w = 0, h = 0;
        SDL_GetWindowSize(windows.message_box()->window(), &w, &h);
        EXPECT_EQ(w, layout.width);
        windows.close_message_box();
    }
}

struct NoSound final : AudioDevice {
    SoundId open(const std::string&, std::string_view) override { return 0; }
    void play(SoundId) override { }
    void close(SoundId) override { }
};

struct FixedClock final : Clock {
    Millis now() const override { return 0; }
};

TEST_F(OnX, FullScreenOnAndOffKeepsEveryWindowInTheOneWindowInItsPlace)
{
    {
        SdlSurface surface { *pictures, *fonts, 800, 600 };
        FixedClock clock;
        NoSound audio;
        Runtime runtime { screens::game_catalog(), Platform { clock, surface, audio } };
        surface.attach(runtime);
        runtime.start("Menu");
        runtime.perform([&] { runtime.show("Pass"); });
        surface.present_changes();
        const auto places = [&] {
            std::vector<std::pair<std::string, PixelRect>> out;
            for (const SurfaceWindow* w : surface.compositor().stacking_order())
                out.emplace_back(w->name, w->outer);
            return out;
        };
        const auto before = places();
        ASSERT_EQ(before.size(), 2u);
        SDL_DisplayMode display {};
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0);
        for (const bool full : { true, false }) {
            surface.toggle_full_screen();
            // The window manager's answer comes as events.
            for (int i = 0; i < 20; ++i) {
                SDL_PumpEvents();
                SDL_Delay(10);
            }
            surface.present_changes();
            EXPECT_EQ(surface.full_screen(), full);
            int w = 0, h = 0;
            SDL_GetWindowSize(surface.sdl_window(), &w, &h);
            if (full) {
                EXPECT_EQ(w, display.w);
                EXPECT_EQ(h, display.h);
                // The surface sits in the middle of the display, at the largest
                // whole scale that fits: the front window's title bar and client
                // area show there.
                const int scale = std::max(1, std::min(display.w / 800, display.h / 600));
                const SurfaceWindow& front = *surface.compositor().stacking_order().back();
                const XWindow game = x_window(surface.sdl_window());
                XSync(game.display, False);
                const auto shown_at = [&](int surface_x, int surface_y) {
                    const int x = (display.w - 800 * scale) / 2 + scale * surface_x;
                    const int y = (display.h - 600 * scale) / 2 + scale * surface_y;
                    XImage* image
                        = XGetImage(game.display, DefaultRootWindow(game.display), x, y, 1, 1, AllPlanes, ZPixmap);
                    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
                    if (image)
                        XDestroyImage(image);
                    return pixel;
                };
                EXPECT_EQ(shown_at(front.title_bar.x + front.title_bar.w / 2, front.title_bar.y + 2), 0x000080ul)
                    << "the active title bar's navy";
                // The password screen's client area: inside its text box (16, 56
                // pixels from the corner), white.
                EXPECT_EQ(shown_at(front.client.x + 26, front.client.y + 66), 0xFFFFFFul) << "the password box";
            } else {
                EXPECT_EQ(w, 800);
                EXPECT_EQ(h, 600);
            }
            int logical_w = 0, logical_h = 0;
            SDL_RenderGetLogicalSize(SDL_GetRenderer(surface.sdl_window()), &logical_w, &logical_h);
            EXPECT_EQ(logical_w, 800) << "the surface keeps its size, scaled to fit";
            EXPECT_EQ(logical_h, 600);
            EXPECT_EQ(places(), before) << (full ? "full screen" : "back in a window");
        }
    }
}

} // namespace
} // namespace valdrin::sdl
