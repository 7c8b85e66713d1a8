// The whole game in one SDL window: the compositor stacks every shown
// screen inside it as a window with the game's own title bar, and this draws
// them and hands it the pointer. Full screen scales the surface to fit the
// display, its aspect kept, by a whole number when one fits.
#pragma once

#include "clipboard.h"
#include "fonts.h"
#include "message_box.h"
#include "painter.h"
#include "pictures.h"
#include "runtime/compositor.h"
#include "runtime/platform.h"
#include "sdl_handles.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace valdrin::sdl {

class SdlSurface final : public WindowSystem {
public:
    SdlSurface(PictureStore& pictures, FontBook& fonts, int width, int height);
    ~SdlSurface() override;
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;

    // The compositor needs the runtime, which needs this window system.
    void attach(Runtime& runtime);

    void create_window(Screen& screen) override;
    void destroy_window(const Screen& screen) override;
    void show_window(Screen& screen) override;
    void redraw(Screen& screen) override;
    void pointer_changed(const Screen& screen) override;
    BoxAnswer open_message_box(const MessageBoxView& box) override;
    void draw_message_box(const DisplayList& list) override;
    void close_message_box() override;
    std::optional<TwipsPoint> window_place(const Screen& screen) const override;
    void place_window(const Screen& screen, TwipsPoint place) override;
    DrawContext drawing() override { return m_canvas->context(); }
    bool pointer_file_usable(const std::string& file) override;
    std::string clipboard_text() override { return desktop_clipboard_text(); }
    void set_clipboard_text(std::string_view text) override { set_desktop_clipboard_text(text); }

    // --- For the event loop ---------------------------------------------------
    Uint32 id() const { return m_id; }
    Compositor& compositor() { return *m_compositor; }
    // Draws the surface if anything on it changed since it was last drawn.
    void present_changes();
    void window_event(const SDL_WindowEvent& event);
    // Pointer movement: the pointer of the window under it.
    void update_pointer(int x, int y);
    void toggle_full_screen();
    bool full_screen() const { return m_full_screen; }
    // The game paused or going on: the title says so, and a banner over the
    // whole surface until then.
    void show_paused(bool paused);
    // The window as the player sees it now, at full screen the whole display.
    SurfacePtr screenshot();

    // --- For tests ---------------------------------------------------------------
    SDL_Window* sdl_window() const { return m_window.get(); }
    SurfacePtr capture();
    int frames() const { return m_frames; }
    std::function<void()> on_first_frame;
    // Runs as soon as each frame has reached the screen.
    std::function<void()> on_present;

private:
    enum class Extent { All, Changed };
    // Draws every window, or only the part of the surface that differs from
    // what was drawn last.
    void draw(Extent extent);

    PictureStore& m_pictures;
    FontBook& m_fonts;
    WindowPtr m_window;
    RendererPtr m_renderer;
    std::unique_ptr<Canvas> m_canvas;
    std::unique_ptr<Compositor> m_compositor;
    Runtime* m_runtime { nullptr };
    std::map<std::string, Screen*, std::less<>> m_screens;
    std::map<std::string, CursorPtr, std::less<>> m_cursors;
    std::string m_pointer_over;  // the screen whose pointer shows
    // What the open message box shows.
    std::optional<DisplayList> m_box;
    Uint32 m_id { 0 };
    int m_width;
    int m_height;
    // Where a window stands and how its frame looks, as last drawn.
    struct Placement {
        std::string name;
        std::string title;
        std::string icon;
        Border border { Border::None };
        PixelRect outer;
        PixelRect client;
        PixelRect title_bar;
        PixelRect close_box;
        bool active { false };
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    // What is on the surface: the windows bottom first and their screens'
    // lists; none until all of it is drawn.
    struct Painted {
        std::vector<Placement> windows;
        std::map<std::string, DisplayList, std::less<>> lists;
    };
    std::optional<Painted> m_painted;
    // The part of the surface to draw again, in its pixels; none for all.
    std::optional<PixelRect> changed_part(const Painted& before, const Painted& after) const;
    bool m_dirty { true };    // all of it must be drawn again
    bool m_pending { false }; // a screen may look different
    bool m_window_icon_set { false };
    bool m_full_screen { false };
    bool m_paused { false };
    int m_frames { 0 };
};

} // namespace valdrin::sdl
