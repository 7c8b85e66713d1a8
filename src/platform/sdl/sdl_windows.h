// The game's windows on SDL: one top-level window per screen, drawn with
// the software renderer, plus our own modal message box.
#pragma once

#include "display_fit.h"
#include "clipboard.h"
#include "fonts.h"
#include "message_box.h"
#include "painter.h"
#include "pictures.h"
#include "runtime/platform.h"
#include "sdl_handles.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace valdrin::sdl {

// A window could not be made: the game cannot go on.
struct WindowFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A pointer picture as an SDL cursor, grown with the game's scale; null
// where the video driver makes no cursors.
CursorPtr make_cursor(const Picture& picture, float scale);
// The pointer a screen asks for: its own picture (its layout's, or the file
// a handler loaded) when its MousePointer is 99; null for the arrow.
CursorPtr screen_cursor(const Screen& screen, PictureStore& pictures, float scale);

class SdlWindows final : public WindowSystem {
public:
    SdlWindows(PictureStore& pictures, FontBook& fonts);
    ~SdlWindows() override;
    SdlWindows(const SdlWindows&) = delete;
    SdlWindows& operator=(const SdlWindows&) = delete;

    void create_window(Screen& screen) override;
    void destroy_window(const Screen& screen) override;
    void show_window(Screen& screen) override;
    void redraw(Screen& screen) override;
    void pointer_changed(const Screen& screen) override;
    BoxAnswer open_message_box(const MessageBoxView& box) override;
    void draw_message_box(const DisplayList& list) override;
    void close_message_box() override { m_box.reset(); }
    std::optional<TwipsPoint> window_place(const Screen& screen) const override;
    void place_window(const Screen& screen, TwipsPoint place) override;
    DrawContext drawing() override { return m_measure.context(); }
    bool pointer_file_usable(const std::string& file) override;
    std::string clipboard_text() override { return desktop_clipboard_text(); }
    void set_clipboard_text(std::string_view text) override { set_desktop_clipboard_text(text); }

    // --- For the event loop ---------------------------------------------------
    // The screen whose window has this SDL id, or null.
    const Screen* screen_of(Uint32 window_id) const;
    // Where keys go that SDL gives no window for: the window shown or
    // activated last.
    const Screen* active_screen() const;
    // Exposure, resizing, the pointer entering, activation.
    void window_event(const SDL_WindowEvent& event);
    // Draws the window again whether or not anything changed.
    void repaint(const Screen& screen);
    float scale() const { return m_fonts.scale(); }
    // Where centred windows go: the middle of this area of the display.
    // Without one, SDL centres them on the whole display.
    void set_display_area(const DisplayArea& usable) { m_display_area = usable; }
    // The open message box, or null.
    SdlMessageBox* message_box() const { return m_box.get(); }
    // The picture in the title bar of windows that have none of their own
    // (the message box's).
    void set_game_icon(std::string picture) { m_game_icon = std::move(picture); }
    // The game paused or going on: the window in front says so in its title
    // and over its content until then.
    void show_paused(bool paused);
    // The window in front as the player sees it now, or null.
    SurfacePtr screenshot();

    // --- For tests and measurements --------------------------------------------
    SDL_Window* sdl_window(const Screen& screen) const;
    // The client area as it is drawn now.
    SurfacePtr capture(const Screen& screen);
    // Frames put on screen so far, message boxes included.
    int frames() const { return m_frames; }
    // The bytes of drawn text kept for the screen's window.
    std::size_t text_cache_bytes(const Screen& screen) const;
    // Runs after the first frame of the game reaches the screen.
    std::function<void()> on_first_frame;
    // Runs as soon as each frame has reached the screen (input latency).
    std::function<void()> on_present;

private:
    struct GameWindow;
    GameWindow* find(const Screen& screen) const;
    GameWindow* find(Uint32 window_id) const;
    enum class Repaint { IfChanged, Always };
    void paint(GameWindow& w, Repaint when);
    void present(SDL_Renderer* renderer);
    void update_cursor(GameWindow& w);
    void bring_to_front(GameWindow& w);
    // What the window shows: its screen, and the pause banner over it.
    DisplayList contents(GameWindow& w);

    PictureStore& m_pictures;
    FontBook& m_fonts;
    std::vector<std::unique_ptr<GameWindow>> m_windows;  // front first, as last shown or activated
    std::optional<DisplayArea> m_display_area;
    SdlMeasure m_measure;
    std::unique_ptr<SdlMessageBox> m_box;
    std::string m_game_icon;
    // The window that says the game is paused, while it is.
    const Screen* m_paused { nullptr };
    int m_frames { 0 };
};

} // namespace valdrin::sdl
