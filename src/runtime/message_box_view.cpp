/*
 * Lays out and draws the message box the runtime opens. layout_message_box measures, at the
 * platform's scale, the prompt wrapped to 360 scaled pixels, the optional icon, the title and a 75
 * × 23 OK button, and fixes every rectangle from the client area's top left. draw_message_box
 * turns that layout into a display list: a face-coloured fill, the icon, one text item per wrapped
 * line, then the button. The layout is computed once; drawing can run again from it, with only the
 * button's look changing.
 */
#include "message_box_view.h"

#include "system_colors.h"
#include "text_wrap.h"

#include <algorithm>
#include <cmath>

namespace valdrin {

namespace {

// Room a window manager takes beside a title: the window's icon, its close
// box and their margins, at scale 1.
constexpr int kTitleBarExtras = 72;

constexpr Rgb kWhite { 255, 255, 255 };
constexpr Rgb kIconBlue { 0x1E, 0x4E, 0xC8 };

// An empty or inverted rectangle adds nothing, so a scan row of zero width leaves no item in the
// list.
void fill(DisplayList& out, PixelRect r, Rgb color)
{
    if (r.w > 0 && r.h > 0)
        out.push_back(draw::Fill { r, color });
}

// A blue disc with a white rim and a white "i".
void draw_information_icon(DisplayList& out, const PixelRect& r, int unit)
{
    // The disc is filled one pixel row at a time. Each row is sampled at its centre (y + 0.5), and
    // the half chord sqrt(radius² − dy²) gives the white span. A circle inset by 1.5 units then
    // gives the blue span painted over it.
    const double radius = r.w / 2.0;
    const double cx = r.x + radius;
    const double cy = r.y + radius;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const double dy = y + 0.5 - cy;
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int x0 = int(std::lround(cx - half));
        const int x1 = int(std::lround(cx + half));
        fill(out, PixelRect { x0, y, x1 - x0, 1 }, kWhite);
        const double inner = radius - unit * 1.5;
        if (std::fabs(dy) < inner) {
            const double h2 = std::sqrt(inner * inner - dy * dy);
            const int i0 = int(std::lround(cx - h2));
            const int i1 = int(std::lround(cx + h2));
            fill(out, PixelRect { i0, y, i1 - i0, 1 }, kIconBlue);
        }
    }
    // The letter's stroke is 4/32 of the icon and at least 1 pixel. For a 32-pixel icon, u = 4:
    // the dot starts 7 pixels down, and the 12-pixel stem starts 13 pixels down.
    const int u = std::max(1, int(std::lround(r.w / 32.0 * 4)));
    fill(out, PixelRect { int(cx) - u / 2, r.y + r.h * 7 / 32, u, u }, kWhite);
    fill(out, PixelRect { int(cx) - u / 2, r.y + r.h * 13 / 32, u, r.h * 12 / 32 }, kWhite);
}

} // namespace

MessageBoxLayout layout_message_box(
    std::string_view title, std::string_view prompt, MsgBoxStyle style, const DrawContext& context)
{
    // Design pixels become platform pixels, rounded; at scale 1.5, sc(12) is 18.
    const auto sc = [&](int v) { return int(std::lround(v * context.scale)); };
    const Font dialog {};
    const auto width_of = [&](std::string_view text) { return context.text.width(dialog, text); };
    MessageBoxLayout l;
    const int margin = sc(12);
    l.icon = style == MsgBoxStyle::Information;
    const int icon = l.icon ? sc(32) : 0;
    const int gap = l.icon ? sc(14) : 0;
    l.lines = wrap_text(prompt, sc(360), width_of);
    int text_w = 0;
    for (const std::string& line : l.lines)
        text_w = std::max(text_w, width_of(line));
    const int skip = context.text.line_skip(dialog);
    const int text_h = skip * int(l.lines.size());
    const int content_h = std::max(icon, text_h);
    const PixelSize button { sc(75), sc(23) };
    const int title_w = width_of(title) + sc(kTitleBarExtras);
    // The box is as wide as the widest of the icon-and-text row, the button with its margins, a
    // 120 minimum, and the title with its bar extras.
    l.width = std::max({ margin * 2 + icon + gap + text_w, button.w + 2 * margin, sc(120), title_w });
    l.height = margin + content_h + sc(16) + button.h + margin;
    l.icon_rect = PixelRect { margin, margin, icon, icon };
    l.text_x = margin + icon + gap;
    // Text shorter than the icon is centred against it vertically.
    l.text_y = margin + (content_h - text_h) / 2;
    l.button = PixelRect { (l.width - button.w) / 2, l.height - margin - button.h, button.w, button.h };
    return l;
}

DisplayList draw_message_box(const MessageBoxLayout& l, OkButton ok, const DrawContext& context)
{
    DisplayList out;
    const PixelRect all { 0, 0, l.width, l.height };
    // A fill rather than a clear: in one window the box stands over the game.
    fill(out, all, to_rgb(kFace));
    if (l.icon)
        draw_information_icon(out, l.icon_rect, context.unit());
    const Font dialog {};
    int y = l.text_y;
    for (const std::string& line : l.lines) {
        out.push_back(draw::Text { dialog, line, to_rgb(kWindowText), l.text_x, y, all });
        y += context.text.line_skip(dialog);
    }
    // OK always looks focused, and looks pressed only while held.
    const ButtonLook look = ok == OkButton::Held ? ButtonLook::Focused | ButtonLook::Pressed : ButtonLook::Focused;
    draw_button(out, context, l.button, "OK", dialog, look);
    return out;
}

} // namespace valdrin
