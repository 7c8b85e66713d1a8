// Turning a screen into the display list its window shows, in the classic
// desktop look, scaled: positions in twips become pixels at 15 twips per
// pixel times the scale, and fonts, frames and lines grow with it.
//
// Text and pictures are measured by the platform that will draw them, so
// that lines break and text boxes scroll where its fonts need.
#pragma once

#include "display_list.h"
#include "screen.h"

#include <optional>
#include <string_view>

namespace valdrin {

// Text sizes in pixels at the drawing scale; a default `Font {}` is the
// platform's dialog font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(const Font& font, std::string_view text) const = 0;
    // From one line's top to the next one's.
    virtual int line_skip(const Font& font) const = 0;
    // One line's own height, for the caret and the selection.
    virtual int height(const Font& font) const = 0;
};

struct PixelSize {
    int w { 0 };
    int h { 0 };
};

// The natural size of a layout picture, before scaling; nothing when the
// picture is missing.
class PictureMeasure {
public:
    virtual ~PictureMeasure() = default;
    virtual std::optional<PixelSize> size(std::string_view asset, int want_w, int want_h) const = 0;
};

struct DrawContext {
    const TextMeasure& text;
    const PictureMeasure& pictures;
    float scale { 1.0f };

    int px(Twips t) const;
    PixelRect rect(Twips left, Twips top, Twips width, Twips height) const;
    // The width of a one-pixel line at this scale.
    int unit() const;
};

// The whole client area. Drawing scrolls each text box as far as needed to
// keep its caret in view, and keeps that scroll in the box (`first_shown`).
DisplayList draw_screen(Screen& screen, const DrawContext& context);

// The byte offset of a text box's text nearest to a pixel column, as the
// box is drawn now; left or right of the box, the character just out of
// view on that side.
std::size_t text_box_offset_at(const Widget& box, const DrawContext& context, int x);

// How a command button is drawn besides its caption; parts combine with |.
enum class ButtonLook : unsigned {
    Normal = 0,
    Disabled = 1 << 0,  // greyed caption
    Focused = 1 << 1,   // black frame and dotted rectangle
    Pressed = 1 << 2,   // held down with the pointer over it
};
constexpr ButtonLook operator|(ButtonLook a, ButtonLook b) { return ButtonLook(unsigned(a) | unsigned(b)); }
constexpr bool has(ButtonLook look, ButtonLook part) { return (unsigned(look) & unsigned(part)) != 0; }

// A button in `r`, appended to `out`; the message box's OK button too.
void draw_button(DisplayList& out, const DrawContext& context, const PixelRect& r, std::string_view caption,
    const Font& font, ButtonLook look);

} // namespace valdrin
