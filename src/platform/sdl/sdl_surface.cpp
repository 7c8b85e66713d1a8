#include "sdl_surface.h"

#include "colors.h"
#include "runtime/runtime.h"
#include "runtime/system_colors.h"
#include "sdl_windows.h"

#include <algorithm>
#include <cmath>

namespace valdrin::sdl {

namespace {

// The desktop behind the windows, and the title bars of the game's style.
constexpr SDL_Color kDesktop { 0x00, 0x80, 0x80, 255 };
constexpr SDL_Color kActiveTitle { 0x00, 0x00, 0x80, 255 };
constexpr SDL_Color kInactiveTitle { 0x80, 0x80, 0x80, 255 };
constexpr SDL_Color kTitleText { 0xFF, 0xFF, 0xFF, 255 };
constexpr SDL_Color kBlack { 0, 0, 0, 255 };

SDL_Rect sdl_rect(const PixelRect& r) { return SDL_Rect { r.x, r.y, r.w, r.h }; }

} // namespace

SdlSurface::SdlSurface(PictureStore& pictures, FontBook& fonts, int width, int height)
    : m_pictures(pictures)
    , m_fonts(fonts)
    , m_width(width)
    , m_height(height)
{
    m_window.reset(SDL_CreateWindow("Valdrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE));
    if (!m_window)
        throw WindowFailure(std::string("cannot create the game's window: ") + SDL_GetError());
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer)
        throw WindowFailure(std::string("cannot draw in the game's window: ") + SDL_GetError());
    // The surface keeps its size; a larger window or the full screen shows it
    // scaled, its aspect kept.
    SDL_RenderSetLogicalSize(m_renderer.get(), width, height);
    SDL_RenderSetIntegerScale(m_renderer.get(), SDL_TRUE);
    m_canvas = std::make_unique<Canvas>(m_renderer.get(), pictures, fonts, fonts.scale());
    m_id = SDL_GetWindowID(m_window.get());
}

SdlSurface::~SdlSurface() = default;

void SdlSurface::attach(Runtime& runtime)
{
    m_runtime = &runtime;
    m_compositor = std::make_unique<Compositor>(runtime, m_fonts.scale(), m_width, m_height);
}

void SdlSurface::create_window(Screen& screen)
{
    m_screens[std::string(screen.name())] = &screen;
    m_compositor->window_created(screen);
    if (!m_window_icon_set && !screen.window().icon.empty())
        if (const Picture* icon = m_pictures.layout_picture(screen.window().icon, 32, 32)) {
            SDL_SetWindowIcon(m_window.get(), icon->surface.get());
            m_window_icon_set = true;
        }
    pointer_changed(screen);
}

void SdlSurface::destroy_window(const Screen& screen)
{
    m_compositor->window_destroyed(screen);
    m_screens.erase(std::string(screen.name()));
    m_cursors.erase(std::string(screen.name()));
    m_dirty = true;
}

void SdlSurface::show_window(Screen& screen)
{
    m_compositor->window_shown(screen);
    m_dirty = true;
}

void SdlSurface::redraw(Screen&) { m_dirty = true; }

void SdlSurface::pointer_changed(const Screen& screen)
{
    CursorPtr& cursor = m_cursors[std::string(screen.name())];
    cursor.reset();
    if (screen.mouse_pointer() == 99) {
        const Picture* picture = screen.mouse_icon_file().empty()
            ? m_pictures.layout_picture(screen.window().mouse_icon, 32, 32)
            : m_pictures.pointer_file(screen.mouse_icon_file());
        if (picture)
            cursor = make_cursor(*picture, m_fonts.scale());
    }
    if (m_pointer_over == screen.name())
        SDL_SetCursor(cursor ? cursor.get() : SDL_GetDefaultCursor());
}

void SdlSurface::update_pointer(int x, int y)
{
    const Compositor::Hit hit = m_compositor->hit(x, y);
    const std::string over = hit.window && hit.part == WindowPart::Client ? hit.window->name : std::string();
    if (over == m_pointer_over)
        return;
    m_pointer_over = over;
    const auto it = m_cursors.find(over);
    SDL_SetCursor(it != m_cursors.end() && it->second ? it->second.get() : SDL_GetDefaultCursor());
}

BoxAnswer SdlSurface::open_message_box(const MessageBoxView& box)
{
    m_box = DisplayList {};
    m_compositor->box_opened(box.owner, box.title, box.width, box.height);
    m_dirty = true;
    return BoxAnswer::Open;
}

void SdlSurface::draw_message_box(const DisplayList& list)
{
    m_box = list;
    m_dirty = true;
}

void SdlSurface::close_message_box()
{
    m_box.reset();
    m_compositor->box_closed();
    m_dirty = true;
}

bool SdlSurface::pointer_file_usable(const std::string& file)
{
    return m_pictures.pointer_file(file) != nullptr;
}

void SdlSurface::window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_dirty = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_pointer_over.clear();
        break;
    default: break;
    }
}

void SdlSurface::toggle_full_screen()
{
    m_full_screen = !m_full_screen;
    SDL_SetWindowFullscreen(m_window.get(), m_full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window, the surface's own size: not every desktop restores it.
    if (!m_full_screen)
        SDL_SetWindowSize(m_window.get(), m_width, m_height);
    // A whole-number scale when one fits the display, else the largest that fits.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &w, &h);
    SDL_RenderSetIntegerScale(m_renderer.get(), w >= m_width && h >= m_height ? SDL_TRUE : SDL_FALSE);
    m_dirty = true;
}

void SdlSurface::present_changes()
{
    if (m_compositor && m_compositor->take_changed())
        m_dirty = true;
    if (!m_dirty)
        return;
    m_dirty = false;
    draw();
    SDL_RenderPresent(m_renderer.get());
    if (++m_frames == 1 && on_first_frame)
        on_first_frame();
}

SurfacePtr SdlSurface::capture()
{
    draw();
    return m_canvas->read_pixels();
}

void SdlSurface::draw_frame(const SurfaceWindow& w, bool active)
{
    Canvas& c = *m_canvas;
    const int u = c.unit();
    const SDL_Rect outer = sdl_rect(w.outer);
    c.fill(outer, to_sdl(kFace));
    c.bevel(outer, to_sdl(kLight), to_sdl(kDarkShadow), u);
    c.bevel(SDL_Rect { outer.x + u, outer.y + u, outer.w - 2 * u, outer.h - 2 * u }, to_sdl(kHighlight),
        to_sdl(kShadow), u);
    const SDL_Rect bar = sdl_rect(w.title_bar);
    c.fill(bar, active ? kActiveTitle : kInactiveTitle);
    int text_x = bar.x + 2 * u;
    if (!w.icon.empty()) {
        const int size = bar.h - 2 * u;
        if (const Picture* icon = m_pictures.layout_picture(w.icon, 16, 16)) {
            c.picture(*icon, SDL_Rect { bar.x + u, bar.y + u, size, size });
            text_x += size + u;
        }
    }
    if (TTF_Font* font = m_fonts.font(Font { .face = "Arial", .points = 8.25f, .bold = true })) {
        const SDL_Rect clip { bar.x, bar.y, std::max(0, w.close_box.x - bar.x - u), bar.h };
        c.clip(&clip);
        c.text(font, w.title, kTitleText, text_x, bar.y + (bar.h - TTF_FontHeight(font)) / 2);
        c.clip(nullptr);
    }
    // The close box: a small raised button with a cross.
    const SDL_Rect close = sdl_rect(w.close_box);
    c.fill(close, to_sdl(kFace));
    c.bevel(close, to_sdl(kHighlight), to_sdl(kDarkShadow), u);
    const int inset = close.w / 4;
    for (int d = 0; d < 2 * u; ++d) {
        c.line(close.x + inset + d, close.y + inset, close.x + close.w - inset - 2 * u + d, close.y + close.h - inset - u,
            kBlack, 1);
        c.line(close.x + close.w - inset - 2 * u + d, close.y + inset, close.x + inset + d, close.y + close.h - inset - u,
            kBlack, 1);
    }
}

void SdlSurface::draw()
{
    SDL_Renderer* r = m_renderer.get();
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, kDesktop.r, kDesktop.g, kDesktop.b, 255);
    SDL_RenderClear(r);
    const auto order = m_compositor->stacking_order();
    for (const SurfaceWindow* w : order) {
        if (w->border != Border::None)
            draw_frame(*w, w == order.back());
        const SDL_Rect client = sdl_rect(w->client);
        SDL_RenderSetViewport(r, &client);
        if (w->name == kMessageBoxWindow) {
            if (m_box)
                m_canvas->run(*m_box);
        } else if (const auto it = m_screens.find(w->name); it != m_screens.end()) {
            Screen& screen = *it->second;
            screen.set_dirty(false);
            for (const DrawCommand& command : draw_screen(screen, m_canvas->context())) {
                // A clear would wipe the whole surface: here it fills the client area.
                if (const auto* clear = std::get_if<draw::Clear>(&command))
                    m_canvas->fill(SDL_Rect { 0, 0, client.w, client.h }, to_sdl(clear->color));
                else
                    m_canvas->run(command);
            }
        }
        m_canvas->clip(nullptr);
        SDL_RenderSetViewport(r, nullptr);
    }
}

} // namespace valdrin::sdl
