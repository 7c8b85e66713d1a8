#include "message_box.h"

#include "colors.h"
#include "painter.h"
#include "sdl_windows.h"
#include "runtime/text_wrap.h"

#include <algorithm>
#include <cmath>

namespace valdrin::sdl {

namespace {

constexpr SDL_Color kWhite { 255, 255, 255, 255 };

// The box's one button always has the focus.
constexpr ButtonLook kOk = ButtonLook::Focused;
constexpr ButtonLook kOkHeld = ButtonLook::Focused | ButtonLook::Pressed;

struct MessageBoxLayout {
    int width { 0 };
    int height { 0 };
    bool icon { false };
    SDL_Rect icon_rect {};
    SDL_Point text_at {};
    std::vector<std::string> lines;
    SDL_Rect button {};
};

MessageBoxLayout layout_message_box(Canvas& canvas, std::string_view prompt, MsgBoxStyle style)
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
    l.width = std::max({ margin * 2 + icon + gap + text_w, button.x + 2 * margin, sc(120) });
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

void paint_message_box(Canvas& canvas, const MessageBoxLayout& l, ButtonLook ok)
{
    SDL_Renderer* r = canvas.renderer();
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Color face = to_sdl(kFace);
    SDL_SetRenderDrawColor(r, face.r, face.g, face.b, 255);
    SDL_RenderClear(r);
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

MessageBoxEnd run_message_box(const MessageBoxHost& host, std::string_view title, std::string_view prompt,
    MsgBoxStyle style)
{
    WindowPtr box(SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 100,
        100, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR));
    RendererPtr renderer(box ? SDL_CreateRenderer(box.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
    if (!renderer)
        throw WindowFailure(std::string("cannot open a message box: ") + SDL_GetError());
    Canvas canvas(renderer.get(), host.pictures, host.fonts, host.scale);
    const MessageBoxLayout layout = layout_message_box(canvas, prompt, style);
    SDL_SetWindowSize(box.get(), layout.width, layout.height);
    if (host.owner) {
        // Over the middle of the window that asked for it.
        int px = 0, py = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(host.owner, &px, &py);
        SDL_GetWindowSize(host.owner, &pw, &ph);
        SDL_SetWindowPosition(box.get(), px + (pw - layout.width) / 2, py + (ph - layout.height) / 2);
    } else {
        SDL_SetWindowPosition(box.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowWindow(box.get());
    SDL_RaiseWindow(box.get());
    if (host.owner)
        SDL_SetWindowModalFor(box.get(), host.owner);
    const Uint32 box_id = SDL_GetWindowID(box.get());

    bool pressed = false;   // the left button went down on OK
    bool over = false;      // and the pointer is over it now
    auto draw = [&] {
        paint_message_box(canvas, layout, pressed && over ? kOkHeld : kOk);
        host.present(renderer.get());
    };
    draw();
    if (host.on_shown) {
        paint_message_box(canvas, layout, kOk);
        SurfacePtr pixels = canvas.read_pixels();
        if (pixels && host.on_shown(*pixels))
            return MessageBoxEnd::Closed;
    }
    while (true) {
        SDL_Event ev;
        if (!SDL_WaitEvent(&ev))
            return MessageBoxEnd::Closed;
        switch (ev.type) {
        case SDL_QUIT: return MessageBoxEnd::QuitRequested;
        case SDL_WINDOWEVENT:
            if (ev.window.windowID != box_id) {
                // The game's windows go on repainting, but take no input.
                if (ev.window.event != SDL_WINDOWEVENT_CLOSE)
                    host.game_window_event(ev.window);
                // A window the player brought forward must not bury the box.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    SDL_RaiseWindow(box.get());
            } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                return MessageBoxEnd::Closed;
            } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                draw();
            } else if (ev.window.event == SDL_WINDOWEVENT_ENTER) {
                SDL_SetCursor(SDL_GetDefaultCursor());
            }
            break;
        case SDL_KEYDOWN:
            // Keys may come without a window when nothing manages focus.
            if (!ev.key.repeat
                && (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER
                    || ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_SPACE))
                return MessageBoxEnd::Closed;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.windowID != box_id)
                SDL_RaiseWindow(box.get());
            else if (ev.button.button == SDL_BUTTON_LEFT
                && inside(layout.button, ev.button.x, ev.button.y)) {
                pressed = over = true;
                draw();
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed && ev.motion.windowID == box_id) {
                const bool now_over = inside(layout.button, ev.motion.x, ev.motion.y);
                if (now_over != over) {
                    over = now_over;
                    draw();
                }
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (pressed && ev.button.button == SDL_BUTTON_LEFT) {
                pressed = false;
                if (ev.button.windowID == box_id && inside(layout.button, ev.button.x, ev.button.y))
                    return MessageBoxEnd::Closed;
                draw();
            }
            break;
        default: break;
        }
    }
}

} // namespace valdrin::sdl
