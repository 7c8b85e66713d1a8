// Running the runtime's display lists with an SDL renderer, and measuring
// text and pictures for the runtime as this renderer will draw them.
#pragma once

#include "fonts.h"
#include "pictures.h"
#include "runtime/display_list.h"
#include "runtime/draw_screen.h"
#include "runtime/layout.h"
#include "sdl_handles.h"

#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace valdrin::sdl {

// Text and picture sizes as SDL_ttf and the picture store give them.
class SdlMeasure final : public TextMeasure, public PictureMeasure {
public:
    SdlMeasure(PictureStore& pictures, FontBook& fonts) : m_pictures(pictures), m_fonts(fonts) { }
    int width(const Font& font, std::string_view text) const override;
    int line_skip(const Font& font) const override;
    int height(const Font& font) const override;
    std::optional<PixelSize> size(std::string_view asset, int want_w, int want_h) const override;
    DrawContext context() const { return DrawContext { *this, *this, m_fonts.scale() }; }

private:
    PictureStore& m_pictures;
    FontBook& m_fonts;
};

// One window's renderer with the pictures and text it has drawn before.
class Canvas final : public TextMeasure, public PictureMeasure {
public:
    Canvas(SDL_Renderer* renderer, PictureStore& pictures, FontBook& fonts, float scale);

    // What the runtime draws with on this canvas.
    DrawContext context() const { return DrawContext { *this, *this, m_scale }; }
    void run(const DisplayList& list);
    void run(const DrawCommand& command);
    // Until reset, nothing is drawn outside `damage` (in the coordinates of
    // the renderer's viewport), whatever the list clips to; a clear fills it.
    void set_damage(std::optional<SDL_Rect> damage);

    // TextMeasure and PictureMeasure, in this canvas's fonts and pictures.
    int width(const Font& font, std::string_view text) const override;
    int line_skip(const Font& font) const override;
    int height(const Font& font) const override;
    std::optional<PixelSize> size(std::string_view asset, int want_w, int want_h) const override;

    // The width of a one-pixel line at this scale.
    int unit() const { return m_unit; }
    float scale() const { return m_scale; }

    void fill(const SDL_Rect& r, SDL_Color c);
    // Top and left edges in one colour, bottom and right in the other.
    void bevel(const SDL_Rect& r, SDL_Color top_left, SDL_Color bottom_right, int width);
    void line(int x1, int y1, int x2, int y2, SDL_Color c, int width);
    void dotted_frame(const SDL_Rect& r, SDL_Color c);
    // Null: no clip but the damage.
    void clip(const SDL_Rect* r);

    int text_width(TTF_Font* font, std::string_view text) const;
    void text(TTF_Font* font, std::string_view text, SDL_Color c, int x, int y);
    void picture(const Picture& picture, const SDL_Rect& dst);
    // The pixels drawn so far, or null when they cannot be read.
    SurfacePtr read_pixels();

    // Drawn texts are kept for the next frame up to this many bytes, the
    // least recently drawn given up first; a text bigger than that is drawn
    // and given up at once.
    static constexpr std::size_t kTextCacheBytes = std::size_t(8) << 20;
    std::size_t text_cache_bytes() const { return m_text_bytes; }

    SDL_Renderer* renderer() { return m_renderer; }
    PictureStore& pictures() { return m_pictures; }
    FontBook& fonts() { return m_fonts; }

private:
    // The list's clip, or `r`, within the damage.
    void set_clip(const SDL_Rect* r);

    SDL_Renderer* m_renderer;
    PictureStore& m_pictures;
    FontBook& m_fonts;
    float m_scale;
    int m_unit;
    std::optional<SDL_Rect> m_clip;  // set by the list's clip commands
    std::optional<SDL_Rect> m_damage;
    using TextKey = std::tuple<TTF_Font*, Uint32, std::string_view>;
    struct CachedText {
        TTF_Font* font { nullptr };
        Uint32 rgba { 0 };
        std::string text;
        TexturePtr texture;
        std::size_t bytes { 0 };
        // Keys view the texts of their own entries.
        TextKey key() const { return { font, rgba, text }; }
    };
    std::list<CachedText> m_texts;  // the most recently drawn first
    std::map<TextKey, std::list<CachedText>::iterator> m_text_index;
    std::size_t m_text_bytes { 0 };
    std::map<const Picture*, TexturePtr> m_pictures_drawn;
};

// Rectangles of pixels; an empty one is nowhere.
inline bool is_empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }
// Never of negative size: SDL would take that for no clip at all.
PixelRect intersection(const PixelRect& a, const PixelRect& b);
// The smallest rectangle holding both.
PixelRect united(const PixelRect& a, const PixelRect& b);

// What must be drawn again when `after` replaces `before` on the same
// pixels: the box around every command that differs, in either list, as
// clipped where it draws. Empty when nothing shows differently; none when
// the whole window must be drawn (a clear differs).
std::optional<PixelRect> changed_area(const DisplayList& before, const DisplayList& after);
// Where the list draws things that must be drawn whole or not at all:
// pictures (a stretched copy samples differently when clipped) and
// slanted lines (clipped, they step differently).
std::vector<PixelRect> unclippable_parts(const DisplayList& list);
// `area` grown until it holds every part it touches whole.
PixelRect grow_to_cover(PixelRect area, const std::vector<PixelRect>& parts);

// Client area of a screen's window in pixels.
SDL_Point window_size(const WindowSpec& window, float scale);

// A button drawn straight away (the message box's).
void draw_button(Canvas& canvas, const SDL_Rect& r, std::string_view caption, const Font& font, ButtonLook look);

} // namespace valdrin::sdl
