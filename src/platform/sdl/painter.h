// Drawing a screen with an SDL renderer.
//
// Every widget kind has its classic desktop look, scaled: positions in twips
// become pixels at 15 twips per pixel times the scale, and fonts, frames and
// lines grow with it.
#pragma once

#include "fonts.h"
#include "pictures.h"
#include "runtime/platform.h"
#include "runtime/screen.h"
#include "sdl_handles.h"

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace valdrin::sdl {

// What the player sees of a window besides the screen's own state.
struct ViewState {
    // Each text box's first character in view (a byte offset): how far it
    // is scrolled, kept from one drawing to the next.
    std::map<std::string, std::size_t, std::less<>> first_shown;
};

// One window's renderer with the pictures and text it has drawn before.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, PictureStore& pictures, FontBook& fonts, float scale);

    int px(Twips t) const;
    SDL_Rect rect(Twips left, Twips top, Twips width, Twips height) const;
    // The width of a one-pixel line at this scale.
    int unit() const { return m_unit; }
    float scale() const { return m_scale; }

    void fill(const SDL_Rect& r, SDL_Color c);
    void frame(const SDL_Rect& r, SDL_Color c, int width);
    // Top and left edges in one colour, bottom and right in the other.
    void bevel(const SDL_Rect& r, SDL_Color top_left, SDL_Color bottom_right, int width);
    void line(int x1, int y1, int x2, int y2, SDL_Color c, int width);
    void dotted_frame(const SDL_Rect& r, SDL_Color c);
    void clip(const SDL_Rect* r);

    int text_width(TTF_Font* font, std::string_view text);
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
    SDL_Renderer* m_renderer;
    PictureStore& m_pictures;
    FontBook& m_fonts;
    float m_scale;
    int m_unit;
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

// Client area of a screen's window in pixels.
SDL_Point window_size(const WindowSpec& window, float scale);

// Draws the whole client area; text boxes scroll to keep the caret in view.
void paint_screen(Canvas& canvas, const Screen& screen, ViewState& view);

// The byte offset of a text box's text nearest to a pixel column, as the
// box is drawn now; left or right of the box, the character just out of
// view on that side.
std::size_t text_box_offset_at(Canvas& canvas, const Widget& box, const ViewState& view, int x);

// Everything drawn by paint_screen, as text: a window is drawn again only
// when this changes. A text box's text, however long, counts by its edits.
std::string view_key(const Screen& screen, const ViewState& view);

// How a command button is drawn besides its caption; parts combine with |.
enum class ButtonLook : unsigned {
    Normal = 0,
    Disabled = 1 << 0,  // greyed caption
    Focused = 1 << 1,   // black frame and dotted rectangle
    Pressed = 1 << 2,   // held down with the pointer over it
};
constexpr ButtonLook operator|(ButtonLook a, ButtonLook b)
{
    return ButtonLook(unsigned(a) | unsigned(b));
}
constexpr bool has(ButtonLook look, ButtonLook part)
{
    return (unsigned(look) & unsigned(part)) != 0;
}

void draw_button(Canvas& canvas, const SDL_Rect& r, std::string_view caption, TTF_Font* font, ButtonLook look);

} // namespace valdrin::sdl
