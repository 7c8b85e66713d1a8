// The whole game on one canvas of a web page: the compositor stacks every
// shown screen inside it as a window with the game's own title bar, and
// this hands the page the surface's display lists, as one frame of JSON,
// whenever something on it changed. The page draws them with the canvas's
// 2D context, measures text with its web fonts and knows the pictures it
// preloaded; all of that goes through WebHost, so that this part builds
// and is tested anywhere.
#pragma once

#include "runtime/compositor.h"
#include "runtime/platform.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace valdrin::web {

// What the page does for the game.
class WebHost {
public:
    virtual ~WebHost() = default;
    // One frame: the whole surface, as frame_json() writes it.
    virtual void draw(const std::string& frame) = 0;
    // Text measured with the font as a CSS font (css_font()).
    virtual int text_width(const std::string& css_font, std::string_view text) = 0;
    // From the font's highest ascent to its lowest descent, in pixels.
    virtual int font_height(const std::string& css_font) = 0;
    // A preloaded picture's size: the image an icon file shows at that size.
    virtual std::optional<PixelSize> picture_size(std::string_view asset, int want_w, int want_h) = 0;
    // Whether the page holds a pointer file of that name.
    virtual bool has_pointer_file(std::string_view file) = 0;
    // The canvas's CSS cursor: a pointer file, or the arrow for "".
    virtual void set_pointer(std::string_view file) = 0;
};

// "bold 11px ValdrinSans": the layouts' Arial as Liberation Sans, the
// splash's script face as Dancing Script, points at 96 dpi times the scale.
std::string css_font(const Font& font, float scale);

// The frame for the page: {"w":..,"h":..,"windows":[{"name":..,
// "frame":[commands in surface pixels],"client":[x,y,w,h],"list":[commands
// in client pixels]}] bottom first,"banner":[commands over it all]}. A command is an array led by a letter.
std::string command_json(const DrawCommand& command, float scale);

class WebSurface final : public WindowSystem, private TextMeasure, private PictureMeasure {
public:
    WebSurface(WebHost& host, float scale, int width, int height);
    ~WebSurface() override;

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
    DrawContext drawing() override { return DrawContext { *this, *this, m_scale }; }
    bool pointer_file_usable(const std::string& file) override { return m_host.has_pointer_file(file); }
    // The page may read the system's clipboard only in a paste event, and
    // write it only in a copy or cut: the page hands it over there.
    std::string clipboard_text() override { return m_clipboard; }
    void set_clipboard_text(std::string_view text) override
    {
        m_clipboard = std::string(text);
        ++m_clipboard_writes;
    }
    int clipboard_writes() const { return m_clipboard_writes; }

    // --- For the page's step ------------------------------------------------------
    Compositor& compositor() { return *m_compositor; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Hands the page a frame if anything on the surface changed.
    void present_changes();
    // The pointer over a point of the surface: that window's pointer.
    void update_pointer(int x, int y);
    void show_paused(bool paused);
    int frames() const { return m_frames; }
    // Each shown window's screen name, title and rectangles (outer, client,
    // and close box when it has a frame) in surface pixels, as JSON.
    std::string windows_json() const;

private:
    int width(const Font& font, std::string_view text) const override;
    int line_skip(const Font& font) const override;
    int height(const Font& font) const override;
    std::optional<PixelSize> size(std::string_view asset, int want_w, int want_h) const override;
    std::string frame_json();
    std::string pointer_of(std::string_view screen) const;

    WebHost& m_host;
    float m_scale;
    int m_width;
    int m_height;
    std::unique_ptr<Compositor> m_compositor;
    std::map<std::string, Screen*, std::less<>> m_screens;
    std::optional<DisplayList> m_box;
    std::string m_pointer_over;
    std::string m_pointer_shown;
    std::string m_clipboard;
    int m_clipboard_writes { 0 };
    mutable std::map<std::string, int, std::less<>> m_heights;
    bool m_pending { true };
    bool m_paused { false };
    int m_frames { 0 };
};

} // namespace valdrin::web
