/*
 * Keeps one hidden-until-shown SDL window per screen, each with its own software renderer and
 * canvas, in a list ordered front first. show_window and focus changes move a window to the front,
 * and active_screen takes the first shown one. paint builds a screen's contents, with the pause
 * banner when it is the paused one. It skips the frame when the contents match what was last
 * painted, and draws only the damaged area when the old list is still on screen. capture and
 * screenshot draw straight onto the canvas and mark the window overdrawn, so that the next paint
 * draws it whole.
 */
#include "sdl_windows.h"

#include "message_box.h"
#include "player_keys.h"
#include "x11_support.h"

#include "runtime/screen.h"

#include <algorithm>
#include <cmath>

namespace valdrin::sdl {

// One per created screen, owned by m_windows. Members are destroyed in reverse order, so the
// canvas goes before its renderer and the renderer before its window.
struct SdlWindows::GameWindow {
    Screen* screen { nullptr };
    WindowPtr window;
    RendererPtr renderer;
    std::unique_ptr<Canvas> canvas;
    CursorPtr cursor;  // null: the arrow
    // What is on screen; a redraw that would draw it again presents nothing,
    // and one that would change part of it draws only that part.
    std::optional<DisplayList> painted;
    // The pixels are no longer what `painted` drew (a capture drew over them).
    bool overdrawn { false };
    // Set by the first show_window; redraw, repaint and exposure events skip windows not yet
    // shown.
    bool shown { false };
    Uint32 id { 0 };
};

// The pointer picture grows with the game so that it keeps its size
// against the widgets.
CursorPtr make_cursor(const Picture& picture, float scale)
{
    // A scale within 0.01 of 1 uses the picture's own surface; otherwise, for example, a 32 by 32
    // picture at scale 1.5 becomes 48 by 48.
    SDL_Surface* source = picture.surface.get();
    SurfacePtr scaled;
    if (std::fabs(scale - 1.0f) > 0.01f) {
        const int w = std::max(1, int(std::lround(source->w * scale)));
        const int h = std::max(1, int(std::lround(source->h * scale)));
        scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (scaled) {
            // With blending off the blit copies the picture's alpha into the blank surface instead
            // of blending onto it; blending is then set back on the picture.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect dst { 0, 0, w, h };
            SDL_BlitScaled(source, nullptr, scaled.get(), &dst);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
            source = scaled.get();
        }
    }
    // The hot spot follows the size ratio and is clamped to the last pixel: hot_x 31 at scale 1.5
    // gives lround(46.5) = 47, within the width of 48. If the scaled surface could not be made,
    // the ratio is 1.
    const int hx = std::min(source->w - 1, int(std::lround(picture.hot_x * (double(source->w) / picture.surface->w))));
    const int hy = std::min(source->h - 1, int(std::lround(picture.hot_y * (double(source->h) / picture.surface->h))));
    // Headless video drivers have no cursors at all; then the arrow stays.
    return CursorPtr(SDL_CreateColorCursor(source, hx, hy));
}


CursorPtr screen_cursor(const Screen& screen, PictureStore& pictures, float scale)
{
    // No pointer picture means the arrow: a null cursor.
    const auto shown = screen.pointer_picture();
    if (!shown)
        return nullptr;
    // A file a handler loaded is looked up by name; otherwise the layout picture is taken at 32 by
    // 32.
    const Picture* picture = shown->loaded_file ? pictures.pointer_file(std::string(shown->name))
                                                : pictures.layout_picture(shown->name, 32, 32);
    return picture ? make_cursor(*picture, scale) : nullptr;
}

SdlWindows::SdlWindows(PictureStore& pictures, FontBook& fonts)
    : m_pictures(pictures)
    , m_fonts(fonts)
    , m_measure(pictures, fonts)
{
}

SdlWindows::~SdlWindows() = default;

// Linear search over the windows; null when the screen has none.
SdlWindows::GameWindow* SdlWindows::find(const Screen& screen) const
{
    for (const auto& w : m_windows)
        if (w->screen == &screen)
            return w.get();
    return nullptr;
}

SdlWindows::GameWindow* SdlWindows::find(Uint32 window_id) const
{
    for (const auto& w : m_windows)
        if (w->id == window_id)
            return w.get();
    return nullptr;
}

const Screen* SdlWindows::screen_of(Uint32 window_id) const
{
    const GameWindow* w = find(window_id);
    return w ? w->screen : nullptr;
}

// m_windows is front first, so this is the shown window raised or activated last.
const Screen* SdlWindows::active_screen() const
{
    for (const auto& w : m_windows)
        if (w->shown)
            return w->screen;
    return nullptr;
}

SDL_Window* SdlWindows::sdl_window(const Screen& screen) const
{
    const GameWindow* w = find(screen);
    return w ? w->window.get() : nullptr;
}

std::optional<TwipsPoint> SdlWindows::window_place(const Screen& screen) const
{
    SDL_Window* window = sdl_window(screen);
    if (!window)
        return std::nullopt;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    // Pixels to twips, undoing the game's scale: x = 150 at scale 1.5 gives 100 * kTwipsPerPixel.
    return TwipsPoint { float(x) * kTwipsPerPixel / scale(), float(y) * kTwipsPerPixel / scale() };
}

void SdlWindows::place_window(const Screen& screen, TwipsPoint place)
{
    SDL_Window* window = sdl_window(screen);
    if (!window)
        return;
    // The inverse of window_place, rounded to whole pixels.
    const int x = int(std::lround(place.x * scale() / kTwipsPerPixel));
    const int y = int(std::lround(place.y * scale() / kTwipsPerPixel));
    // A display smaller than the one the game was left on keeps the window
    // where it was made, rather than somewhere out of reach.
    SDL_Rect usable {};
    // Only display 0 is checked; if its bounds cannot be read, the window is moved anyway. Any
    // edge outside the usable area leaves it where it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (x < usable.x || y < usable.y || x + w > usable.x + usable.w || y + h > usable.y + usable.h)
            return;
    }
    SDL_SetWindowPosition(window, x, y);
}

void SdlWindows::create_window(Screen& screen)
{
    const WindowSpec& spec = screen.window();
    // Created hidden; show_window reveals it.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (spec.border == Border::None)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    else if (spec.border == Border::Sizable)
        flags |= SDL_WINDOW_RESIZABLE;
    const SDL_Point size = window_size(spec, scale());
    SDL_Point where { SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED };
    // With a display area, the whole frame, not just the client size, is centred in it; without
    // one, SDL centres; otherwise SDL picks the place.
    if (spec.place_centered && m_display_area) {
        // The frame's top left corner goes where it is asked to.
        const WindowExtent extent = window_extent(spec);
        const WindowPlace place
            = centred_place(*m_display_area, size.x + extent.frame_width, size.y + extent.frame_height);
        where = { place.x, place.y };
    } else if (spec.place_centered) {
        where = { SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED };
    }
    auto w = std::make_unique<GameWindow>();
    w->screen = &screen;
    w->window.reset(SDL_CreateWindow(std::string(spec.title).c_str(), where.x, where.y, size.x, size.y, flags));
    if (!w->window)
        throw WindowFailure("cannot create the window of the screen " + std::string(screen.name()) + ": "
            + SDL_GetError());
    if (spec.border == Border::Fixed)
        allow_only_close_button(w->window.get());
    w->renderer.reset(SDL_CreateRenderer(w->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w->renderer)
        throw WindowFailure("cannot draw in the window of the screen " + std::string(screen.name()) + ": "
            + SDL_GetError());
    w->canvas = std::make_unique<Canvas>(w->renderer.get(), m_pictures, m_fonts, scale());
    w->id = SDL_GetWindowID(w->window.get());
    if (!spec.icon.empty())
        if (const Picture* icon = m_pictures.layout_picture(spec.icon, 32, 32))
            SDL_SetWindowIcon(w->window.get(), icon->surface.get());
    // The cursor is built before the window joins the list.
    update_cursor(*w);
    m_windows.push_back(std::move(w));
}

void SdlWindows::destroy_window(const Screen& screen)
{
    // Forgets the paused screen so that m_paused never points at a destroyed screen.
    if (m_paused == &screen)
        m_paused = nullptr;
    std::erase_if(m_windows, [&](const auto& w) { return w->screen == &screen; });
}

void SdlWindows::bring_to_front(GameWindow& w)
{
    // The rotate moves the window to the front and keeps the others' order: [A, B, C] with C
    // becomes [C, A, B].
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& p) { return p.get() == &w; });
    if (it != m_windows.end())
        std::rotate(m_windows.begin(), it, it + 1);
}

void SdlWindows::show_window(Screen& screen)
{
    GameWindow* w = find(screen);
    if (!w)
        return;
    if (!w->shown) {
        SDL_ShowWindow(w->window.get());
        w->shown = true;
    }
    // Raised on every call, while SDL_ShowWindow runs only the first time.
    SDL_RaiseWindow(w->window.get());
    bring_to_front(*w);
    // A first showing has nothing painted to compare with, so it draws in full.
    paint(*w, w->painted ? Repaint::IfChanged : Repaint::Always);
}

void SdlWindows::redraw(Screen& screen)
{
    if (GameWindow* w = find(screen); w && w->shown)
        paint(*w, Repaint::IfChanged);
}

void SdlWindows::repaint(const Screen& screen)
{
    if (GameWindow* w = find(screen); w && w->shown)
        paint(*w, Repaint::Always);
}

void SdlWindows::present(SDL_Renderer* renderer)
{
    SDL_RenderPresent(renderer);
    if (on_present)
        on_present();
    // on_first_frame runs only when this count reaches 1.
    if (++m_frames == 1 && on_first_frame)
        on_first_frame();
}

DisplayList SdlWindows::contents(GameWindow& w)
{
    DisplayList list = draw_screen(*w.screen, w.canvas->context());
    // The banner covers the renderer's whole output size.
    if (w.screen == m_paused) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(w.renderer.get(), &width, &height);
        add_pause_banner(list, w.canvas->context(), width, height);
    }
    return list;
}

void SdlWindows::show_paused(bool paused)
{
    // Pausing marks the screen in front; resuming acts on the screen marked then, even if another
    // one is in front now.
    const Screen* screen = paused ? active_screen() : m_paused;
    m_paused = paused ? screen : nullptr;
    GameWindow* w = screen ? find(*screen) : nullptr;
    if (!w)
        return;
    // The title is rebuilt from the screen's spec, so resuming drops the paused suffix.
    std::string title(w->screen->window().title);
    if (paused)
        title += kPausedTitle;
    SDL_SetWindowTitle(w->window.get(), title.c_str());
    if (w->shown)
        paint(*w, Repaint::Always);
}

SurfacePtr SdlWindows::screenshot()
{
    const Screen* front = active_screen();
    GameWindow* w = front ? find(*front) : nullptr;
    if (!w)
        return nullptr;
    // Drawn whole again, so that the pixels read are the ones on show.
    w->canvas->run(contents(*w));
    w->overdrawn = true;
    return w->canvas->read_pixels();
}

void SdlWindows::paint(GameWindow& w, Repaint when)
{
    DisplayList list = contents(w);
    // Identical contents draw and present nothing, and no frame is counted.
    if (when == Repaint::IfChanged && w.painted == list)
        return;
    std::optional<PixelRect> damage;
    // Partial drawing needs the old list and pixels that still match it. changed_area may return
    // none, and then the list is drawn whole.
    if (when == Repaint::IfChanged && w.painted && !w.overdrawn)
        damage = changed_area(*w.painted, list);
    if (!damage) {
        w.canvas->run(list);
    } else if (const PixelRect area = grow_to_cover(*damage, unclippable_parts(list)); area.w > 0 && area.h > 0) {
        w.canvas->set_damage(SDL_Rect { area.x, area.y, area.w, area.h });
        w.canvas->run(list);
        w.canvas->set_damage(std::nullopt);
    }
    w.overdrawn = false;
    w.painted = std::move(list);
    present(w.renderer.get());
}

SurfacePtr SdlWindows::capture(const Screen& screen)
{
    GameWindow* w = find(screen);
    if (!w)
        return nullptr;
    // Only the screen is drawn here, without the pause banner.
    w->canvas->run(draw_screen(*w->screen, w->canvas->context()));
    w->overdrawn = true;
    return w->canvas->read_pixels();
}

std::size_t SdlWindows::text_cache_bytes(const Screen& screen) const
{
    const GameWindow* w = find(screen);
    return w ? w->canvas->text_cache_bytes() : 0;
}

void SdlWindows::update_cursor(GameWindow& w)
{
    w.cursor = screen_cursor(*w.screen, m_pictures, scale());
}

void SdlWindows::pointer_changed(const Screen& screen)
{
    GameWindow* w = find(screen);
    if (!w)
        return;
    // SDL has one pointer for all windows: switch it if it is over this one.
    const bool current = SDL_GetMouseFocus() == w->window.get();
    if (current)
        SDL_SetCursor(SDL_GetDefaultCursor());
    update_cursor(*w);
    if (current)
        SDL_SetCursor(w->cursor ? w->cursor.get() : SDL_GetDefaultCursor());
}

bool SdlWindows::pointer_file_usable(const std::string& file)
{
    return m_pictures.pointer_file(file) != nullptr;
}

void SdlWindows::window_event(const SDL_WindowEvent& event)
{
    GameWindow* w = find(event.windowID);
    if (!w)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    // Exposure and resizing always draw the whole window.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (w->shown)
            paint(*w, Repaint::Always);
        break;
    case SDL_WINDOWEVENT_ENTER:
        SDL_SetCursor(w->cursor ? w->cursor.get() : SDL_GetDefaultCursor());
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Keeps active_screen on the window that has focus.
        bring_to_front(*w);
        break;
    default: break;
    }
}

BoxAnswer SdlWindows::open_message_box(const MessageBoxView& box)
{
    // The box is tied to its owner's window only when that window is shown. Its title bar shows
    // the game icon, if one was given.
    const GameWindow* parent = box.owner ? find(*box.owner) : nullptr;
    m_box = std::make_unique<SdlMessageBox>(box, parent && parent->shown ? parent->window.get() : nullptr,
        m_game_icon.empty() ? nullptr : m_pictures.layout_picture(m_game_icon, 32, 32), m_pictures, m_fonts);
    return BoxAnswer::Open;
}

void SdlWindows::draw_message_box(const DisplayList& list)
{
    if (!m_box)
        return;
    m_box->draw(list);
    // A message box frame counts toward frames() but does not run on_present or on_first_frame.
    ++m_frames;
}

} // namespace valdrin::sdl
