#include "message_box.h"

#include "colors.h"
#include "painter.h"
#include "sdl_windows.h"
#include "runtime/text_wrap.h"
#include "x11_support.h"

#include <algorithm>
#include <cmath>

namespace valdrin::sdl {

namespace {

constexpr SDL_Color kWhite { 255, 255, 255, 255 };

// The box's one button always has the focus.
constexpr ButtonLook kOk = ButtonLook::Focused;
constexpr ButtonLook kOkHeld = ButtonLook::Focused | ButtonLook::Pressed;

using MessageBoxLayout = SdlMessageBox::Layout;

// Room the window manager takes beside a title: the window's icon, its close
// box and their margins, at scale 1.
constexpr int kTitleBarExtras = 72;

MessageBoxLayout layout_box(Canvas& canvas, std::string_view title, std::string_view prompt, MsgBoxStyle style)
{
    const float s = canvas.scale();
    auto sc = [s](int v) { return int(std::lround(v * s)); };
    MessageBoxLayout l;
    TTF_Font* font = canvas.fonts().dialog_font();
    const int margin = sc(12);
    l.icon = style == MsgBoxStyle::Information;
    const int icon = l.icon ? sc(32) : 0;
    const int gap = l.icon ? sc(14) : 0;
    l.lines = wrap_text(prompt, sc(360), [&](std::string_view text) { return canvas.text_width(font, text); });
    int text_w = 0;
    for (const std::string& line : l.lines)
        text_w = std::max(text_w, canvas.text_width(font, line));
    const int skip = font ? TTF_FontLineSkip(font) : sc(13);
    const int text_h = skip * int(l.lines.size());
    const int content_h = std::max(icon, text_h);
    const SDL_Point button { sc(75), sc(23) };
    // Wide enough for the title too, so that the window manager need not
    // cut it.
    const int title_w = canvas.text_width(font, title) + sc(kTitleBarExtras);
    l.width = std::max({ margin * 2 + icon + gap + text_w, button.x + 2 * margin, sc(120), title_w });
    l.height = margin + content_h + sc(16) + button.y + margin;
    l.icon_rect = SDL_Rect { margin, margin, icon, icon };
    l.text_at = SDL_Point { margin + icon + gap, margin + (content_h - text_h) / 2 };
    l.button = SDL_Rect { (l.width - button.x) / 2, l.height - margin - button.y, button.x, button.y };
    return l;
}

void draw_information_icon(Canvas& canvas, const SDL_Rect& r)
{
    // A blue disc with a white rim and a white "i".
    const double radius = r.w / 2.0;
    const double cx = r.x + radius;
    const double cy = r.y + radius;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const double dy = y + 0.5 - cy;
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int x0 = int(std::lround(cx - half));
        const int x1 = int(std::lround(cx + half));
        canvas.fill(SDL_Rect { x0, y, x1 - x0, 1 }, kWhite);
        const double inner = radius - canvas.unit() * 1.5;
        if (std::fabs(dy) < inner) {
            const double h2 = std::sqrt(inner * inner - dy * dy);
            const int i0 = int(std::lround(cx - h2));
            const int i1 = int(std::lround(cx + h2));
            canvas.fill(SDL_Rect { i0, y, i1 - i0, 1 }, SDL_Color { 0x1E, 0x4E, 0xC8, 255 });
        }
    }
    const int u = std::max(1, int(std::lround(r.w / 32.0 * 4)));
    canvas.fill(SDL_Rect { int(cx) - u / 2, r.y + r.h * 7 / 32, u, u }, kWhite);
    canvas.fill(SDL_Rect { int(cx) - u / 2, r.y + r.h * 13 / 32, u, r.h * 12 / 32 }, kWhite);
}

void paint_box(Canvas& canvas, const MessageBoxLayout& l, ButtonLook ok)
{
    SDL_Renderer* r = canvas.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Color face = to_sdl(kFace);
    // A fill rather than a clear: in one window the box is drawn over the game.
    canvas.fill(SDL_Rect { 0, 0, l.width, l.height }, face);
    (void)r;
    if (l.icon)
        draw_information_icon(canvas, l.icon_rect);
    TTF_Font* font = canvas.fonts().dialog_font();
    if (font) {
        int y = l.text_at.y;
        for (const std::string& line : l.lines) {
            canvas.text(font, line, to_sdl(kWindowText), l.text_at.x, y);
            y += TTF_FontLineSkip(font);
        }
    }
    draw_button(canvas, l.button, "OK", Font {}, ok);
}

bool inside(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

SdlMessageBox::Layout layout_message_box(
    Canvas& canvas, std::string_view title, std::string_view prompt, MsgBoxStyle style)
{
    return layout_box(canvas, title, prompt, style);
}

void paint_message_box(Canvas& canvas, const SdlMessageBox::Layout& layout, BoxButton button)
{
    paint_box(canvas, layout, button == BoxButton::Held ? kOkHeld : kOk);
}

SdlMessageBox::SdlMessageBox(
    const MessageBoxHost& host, std::string_view title, std::string_view prompt, MsgBoxStyle style)
    : m_host(host)
{
    m_window.reset(SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 100,
        100, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR));
    m_renderer.reset(m_window ? SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
    if (!m_renderer)
        throw WindowFailure(std::string("cannot open a message box: ") + SDL_GetError());
    // A dialog: a close box only, and the game's icon rather than none.
    allow_only_close_button(m_window.get());
    if (host.icon)
        SDL_SetWindowIcon(m_window.get(), host.icon->surface.get());
    m_canvas = std::make_unique<Canvas>(m_renderer.get(), host.pictures, host.fonts, host.scale);
    m_layout = layout_box(*m_canvas, title, prompt, style);
    SDL_SetWindowSize(m_window.get(), m_layout.width, m_layout.height);
    if (host.owner) {
        // Over the middle of the window that asked for it.
        int px = 0, py = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(host.owner, &px, &py);
        SDL_GetWindowSize(host.owner, &pw, &ph);
        SDL_SetWindowPosition(m_window.get(), px + (pw - m_layout.width) / 2, py + (ph - m_layout.height) / 2);
    } else {
        SDL_SetWindowPosition(m_window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowWindow(m_window.get());
    SDL_RaiseWindow(m_window.get());
    if (host.owner)
        SDL_SetWindowModalFor(m_window.get(), host.owner);
    m_id = SDL_GetWindowID(m_window.get());
    draw();
}

SdlMessageBox::~SdlMessageBox() = default;

void SdlMessageBox::draw()
{
    paint_box(*m_canvas, m_layout, m_pressed && m_over ? kOkHeld : kOk);
    m_host.present(m_renderer.get());
}

SurfacePtr SdlMessageBox::capture()
{
    paint_box(*m_canvas, m_layout, kOk);
    return m_canvas->read_pixels();
}

SdlMessageBox::Outcome SdlMessageBox::handle(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            return Outcome::Closed;
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            draw();
        else if (ev.window.event == SDL_WINDOWEVENT_ENTER)
            SDL_SetCursor(SDL_GetDefaultCursor());
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && inside(m_layout.button, ev.button.x, ev.button.y)) {
            m_pressed = m_over = true;
            draw();
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_pressed) {
            const bool now_over = inside(m_layout.button, ev.motion.x, ev.motion.y);
            if (now_over != m_over) {
                m_over = now_over;
                draw();
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (m_pressed && ev.button.button == SDL_BUTTON_LEFT) {
            m_pressed = false;
            if (inside(m_layout.button, ev.button.x, ev.button.y))
                return Outcome::Closed;
            draw();
        }
        break;
    default: break;
    }
    return Outcome::StillOpen;
}

} // namespace valdrin::sdl
