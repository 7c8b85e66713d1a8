#include "sdl_surface.h"

#include "colors.h"
#include "player_keys.h"
#include "runtime/runtime.h"
#include "runtime/system_colors.h"
#include "sdl_windows.h"

#include <algorithm>
#include <cmath>

namespace valdrin::sdl {

namespace {

// The desktop behind the windows.
constexpr SDL_Color kDesktop { 0x00, 0x80, 0x80, 255 };

SDL_Rect sdl_rect(const PixelRect& r) { return SDL_Rect { r.x, r.y, r.w, r.h }; }

bool overlaps(const PixelRect& a, const PixelRect& b) { return !is_empty(intersection(a, b)); }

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
    // A window newly shown or raised changes the stacking, seen when drawing.
    m_pending = true;
}

void SdlSurface::redraw(Screen&)
{
    m_pending = true;
    // The first frame goes out at once: a game brought back may still have
    // its music to open before the loop's next step.
    if (m_frames == 0)
        present_changes();
}

void SdlSurface::pointer_changed(const Screen& screen)
{
    CursorPtr& cursor = m_cursors[std::string(screen.name())];
    cursor = screen_cursor(screen, m_pictures, m_fonts.scale());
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

void SdlSurface::show_paused(bool paused)
{
    m_paused = paused;
    SDL_SetWindowTitle(m_window.get(), paused ? (std::string("Valdrin") + std::string(kPausedTitle)).c_str() : "Valdrin");
    m_dirty = true;
}

SurfacePtr SdlSurface::screenshot()
{
    draw(Extent::All);
    // The whole of the window's pixels, the bars beside a scaled surface too.
    SDL_Renderer* r = m_renderer.get();
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetScale(r, 1, 1);
    SurfacePtr out = m_canvas->read_pixels();
    SDL_RenderSetLogicalSize(r, m_width, m_height);
    m_dirty = true;
    return out;
}

std::optional<TwipsPoint> SdlSurface::window_place(const Screen& screen) const
{
    return m_compositor ? m_compositor->place_of(screen.name()) : std::nullopt;
}

void SdlSurface::place_window(const Screen& screen, TwipsPoint place)
{
    if (m_compositor)
        m_compositor->put(screen.name(), place);
}

void SdlSurface::present_changes()
{
    // The compositor says so on every raise, moved or not; drawing compares.
    if (m_compositor && m_compositor->take_changed())
        m_pending = true;
    if (!m_dirty && !m_pending)
        return;
    const Extent extent = m_dirty ? Extent::All : Extent::Changed;
    m_dirty = m_pending = false;
    draw(extent);
    SDL_RenderPresent(m_renderer.get());
    if (on_present)
        on_present();
    if (++m_frames == 1 && on_first_frame)
        on_first_frame();
}

SurfacePtr SdlSurface::capture()
{
    draw(Extent::All);
    return m_canvas->read_pixels();
}

void SdlSurface::draw(Extent extent)
{
    SDL_Renderer* r = m_renderer.get();
    const auto order = m_compositor->stacking_order();
    Painted now;
    for (const SurfaceWindow* w : order) {
        now.windows.push_back(Placement { w->name, w->title, w->icon, w->border, w->outer, w->client, w->title_bar,
            w->close_box, w == order.back() });
        const auto it = m_screens.find(w->name);
        if (w->name == kMessageBoxWindow || it == m_screens.end())
            continue;
        Screen& screen = *it->second;
        screen.set_dirty(false);
        DisplayList list = draw_screen(screen, m_canvas->context());
        // A clear would wipe the whole surface: here it fills the client area.
        for (DrawCommand& command : list)
            if (const auto* clear = std::get_if<draw::Clear>(&command))
                command = draw::Fill { PixelRect { 0, 0, w->client.w, w->client.h }, clear->color };
        now.lists.emplace(w->name, std::move(list));
    }

    // Only what differs, when the windows stand as they stood; a window moved,
    // opened or closed draws it all.
    std::optional<PixelRect> damage;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    // The banner of a paused game lies over every window: all is drawn.
    if (extent == Extent::Changed && !m_paused && m_painted && m_painted->windows == now.windows && sx == 1
        && sy == 1)
        damage = changed_part(*m_painted, now);
    m_painted = std::move(now);
    const Painted& painted = *m_painted;

    // The surface's place in the window: at full screen, SDL puts it in the
    // middle of the display. Setting the logical size again finds it
    // whatever the window's size now; each window's viewport lies inside it.
    SDL_RenderSetLogicalSize(r, m_width, m_height);
    SDL_Rect surface {};
    SDL_RenderGetViewport(r, &surface);
    const auto place = [&](const SDL_Rect& in) {
        return SDL_Rect { surface.x + in.x, surface.y + in.y, in.w, in.h };
    };
    SDL_SetRenderDrawColor(r, kDesktop.r, kDesktop.g, kDesktop.b, 255);
    if (damage) {
        if (damage->w <= 0 || damage->h <= 0)
            return;
        m_canvas->set_damage(sdl_rect(*damage));
        const SDL_Rect area = sdl_rect(*damage);
        SDL_RenderFillRect(r, &area);
    } else {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderClear(r);
    }
    for (const SurfaceWindow* w : order) {
        if (damage && !overlaps(w->outer, *damage))
            continue;
        if (w->border != Border::None)
            m_canvas->run(draw_window_frame(*w, w == order.back(), m_canvas->context()));
        const SDL_Rect client = sdl_rect(w->client);
        const SDL_Rect viewport = place(client);
        SDL_RenderSetViewport(r, &viewport);
        if (damage)
            m_canvas->set_damage(SDL_Rect { damage->x - client.x, damage->y - client.y, damage->w, damage->h });
        if (w->name == kMessageBoxWindow) {
            if (m_box)
                m_canvas->run(*m_box);
        } else if (const auto it = painted.lists.find(w->name); it != painted.lists.end()) {
            m_canvas->run(it->second);
        }
        m_canvas->clip(nullptr);
        SDL_RenderSetViewport(r, &surface);
        if (damage)
            m_canvas->set_damage(sdl_rect(*damage));
    }
    m_canvas->set_damage(std::nullopt);
    if (m_paused) {
        DisplayList banner;
        add_pause_banner(banner, m_canvas->context(), m_width, m_height);
        m_canvas->run(banner);
    }
}

std::optional<PixelRect> SdlSurface::changed_part(const Painted& before, const Painted& after) const
{
    PixelRect area;
    std::vector<PixelRect> whole_parts;
    for (const Placement& w : after.windows) {
        // Title bars hold a scaled icon and a slanted cross; the box draws itself.
        if (w.name == kMessageBoxWindow)
            whole_parts.push_back(w.outer);
        else if (w.border != Border::None)
            whole_parts.push_back(w.title_bar);
        const auto now = after.lists.find(w.name);
        if (now == after.lists.end())
            continue;
        const auto then = before.lists.find(w.name);
        if (then == before.lists.end())
            return std::nullopt;
        const auto on_surface = [&](PixelRect part) {
            return intersection(PixelRect { part.x + w.client.x, part.y + w.client.y, part.w, part.h }, w.client);
        };
        if (then->second != now->second) {
            const std::optional<PixelRect> changed = changed_area(then->second, now->second);
            area = united(area, changed ? on_surface(*changed) : w.client);
        }
        for (const PixelRect& part : unclippable_parts(now->second))
            whole_parts.push_back(on_surface(part));
    }
    return grow_to_cover(area, whole_parts);
}

} // namespace valdrin::sdl
