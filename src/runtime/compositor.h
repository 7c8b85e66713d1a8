// The whole game in one surface: every shown screen is a window inside it,
// stacked in the order the game raised them. A bordered screen gets a frame
// and a title bar in the game's own style (its caption, its icon, a close
// box); a borderless one is drawn as it is; centred screens sit in the
// middle of the surface. The player drags a window by its title bar, the
// close box asks the window to close as a window manager's would, a press
// goes to the topmost window under it, and an open message box stands above
// its owner and takes all input.
//
// It knows no platform: it is told of windows by the platform's window
// system, takes the pointer in surface pixels, and hands the runtime plain
// input in twips over one window. The platform draws what windows() lists.
#pragma once

#include "display_list.h"
#include "draw_screen.h"
#include "layout.h"
#include "runtime.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin {

// One window as the surface shows it.
struct SurfaceWindow {
    std::string name;       // the screen's, or kMessageBoxWindow
    std::string title;
    std::string icon;       // the picture in its title bar ("" for none)
    Border border { Border::None };
    PixelRect outer;        // frame and title bar included
    PixelRect client;       // where the screen's client area is drawn
    PixelRect title_bar;    // empty for a borderless window
    PixelRect close_box;
    bool shown { false };
};

enum class WindowPart { Client, TitleBar, CloseBox, Frame };

// A bordered window's frame and title bar in the game's style, in surface
// pixels: its caption, its icon and a close box, the bar dark blue while the
// window is in front. The platform draws it under the window's own list.
DisplayList draw_window_frame(const SurfaceWindow& window, bool in_front, const DrawContext& context);

class Compositor {
public:
    // The surface holds the largest client area at `scale`.
    Compositor(Runtime& runtime, float scale, int surface_width, int surface_height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    float scale() const { return m_scale; }

    // --- From the platform's window system -------------------------------------
    void window_created(const Screen& screen);
    void window_shown(const Screen& screen);
    void window_destroyed(const Screen& screen);
    // The message box, `width` × `height` pixels of client area, over the
    // middle of its owner's window (or of the surface).
    void box_opened(const Screen* owner, std::string_view title, int width, int height);
    void box_closed();

    // Where a window's frame stands, and putting it there (its title bar
    // kept on the surface), for a kept game: in twips, whatever the scale.
    std::optional<TwipsPoint> place_of(std::string_view name) const;
    void put(std::string_view name, TwipsPoint place);

    // Shown windows, bottom first; the message box last.
    std::vector<const SurfaceWindow*> stacking_order() const;
    const SurfaceWindow* find(std::string_view name) const;
    // Where keys go: the open box, or the window in front.
    std::string key_window() const;
    // The topmost shown window under a point, and which part of it.
    struct Hit {
        const SurfaceWindow* window { nullptr };
        WindowPart part { WindowPart::Client };
    };
    Hit hit(int x, int y) const;

    // --- The player's pointer in surface pixels ----------------------------------
    void pointer_down(int x, int y, KeyMods mods, int clicks);
    void pointer_up(int x, int y);
    void pointer_move(int x, int y);

    // Whether windows moved, opened or closed since the platform last drew.
    bool take_changed()
    {
        const bool was = m_changed;
        m_changed = false;
        return was;
    }

    // Frame metrics in pixels at scale 1.
    static constexpr int kBorder = 3;
    static constexpr int kTitleHeight = 18;
    static constexpr int kCloseBox = 14;

private:
    SurfaceWindow* find_mutable(std::string_view name);
    void raise(std::string_view name);
    void frame(SurfaceWindow& w, int client_x, int client_y, int client_w, int client_h);
    // Puts the window's outer edge at (x, y), its title bar kept on the surface.
    void move_to(SurfaceWindow& w, int x, int y);
    Twips to_twips(int pixels) const;

    Runtime& m_runtime;
    float m_scale;
    int m_width;
    int m_height;
    std::vector<SurfaceWindow> m_windows;  // bottom first
    std::optional<SurfaceWindow> m_box;
    int m_placed_uncentred { 0 };
    // What the held left button is doing.
    enum class Holding { Nothing, Client, Title, Close };
    Holding m_holding { Holding::Nothing };
    std::string m_held_window;
    int m_drag_dx { 0 };
    int m_drag_dy { 0 };
    bool m_changed { true };
};

} // namespace valdrin
