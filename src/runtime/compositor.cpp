/*
 * Keeps the windows shown inside one surface and routes the pointer to them. Screen windows sit in
 * a bottom-first vector; the message box is held apart and always stacks above them. frame derives
 * a window's outer, title-bar and close-box rectangles from its client rectangle, and move_to
 * shifts all of them together while clamping to the surface. A press records which window and
 * which part is held (m_holding, m_held_window, drag offsets), and later moves and the release act
 * on that record. Every change to the windows sets m_changed, which take_changed reports and
 * clears.
 */
#include "compositor.h"

#include "system_colors.h"
#include "widget_painter.h"

#include <algorithm>
#include <cmath>

namespace valdrin {

Compositor::Compositor(Runtime& runtime, float scale, int surface_width, int surface_height)
    : m_runtime(runtime)
    , m_scale(scale)
    , m_width(surface_width)
    , m_height(surface_height)
{
}

// Adding 0.5 takes the pixel's centre. At scale 2, pixel 10 becomes 10.5 / 2 = 5.25 unscaled
// pixels, expressed in twips.
Twips Compositor::to_twips(int pixels) const
{
    // The centre of the pixel, in the game's own coordinates.
    return (float(pixels) + 0.5f) * kTwipsPerPixel / m_scale;
}

void Compositor::frame(SurfaceWindow& w, int client_x, int client_y, int client_w, int client_h)
{
    w.client = { client_x, client_y, client_w, client_h };
    // A borderless window gets empty title-bar and close-box rectangles, so hit never reports
    // those parts for it.
    if (w.border == Border::None) {
        w.outer = w.client;
        w.title_bar = w.close_box = {};
        return;
    }
    // Each metric scales and rounds but never drops below one pixel. At scale 1.5 the border is
    // lround(4.5) = 5, the title 27 and the close box 21.
    const auto px = [&](int v) { return std::max(1, int(std::lround(v * m_scale))); };
    const int border = px(kBorder);
    const int title = px(kTitleHeight);
    // Example at scale 1 with client (0,0,200,100): outer is (-3,-21,206,124), the title bar is
    // (0,-18,200,18), and the close box is (184,-16,14,14) after a margin of (18-14)/2 = 2.
    w.outer = { client_x - border, client_y - border - title, client_w + 2 * border, client_h + 2 * border + title };
    w.title_bar = { client_x, client_y - title, client_w, title };
    const int box = px(kCloseBox);
    const int margin = (title - box) / 2;
    w.close_box = { client_x + client_w - box - margin, client_y - title + margin, box, box };
}

void Compositor::window_created(const Screen& screen)
{
    const WindowSpec& spec = screen.window();
    SurfaceWindow w;
    w.name = std::string(screen.name());
    w.title = std::string(spec.title);
    w.icon = std::string(spec.icon);
    w.border = spec.border;
    const int cw = int(std::lround(spec.width / kTwipsPerPixel * m_scale));
    const int ch = int(std::lround(spec.height / kTwipsPerPixel * m_scale));
    // Framed at the origin only to learn the outer size; move_to then shifts every rectangle to
    // the real place.
    frame(w, 0, 0, cw, ch);
    int x = 0;
    int y = 0;
    if (spec.place_centered) {
        x = (m_width - w.outer.w) / 2;
        y = (m_height - w.outer.h) / 2;
    } else {
        // Where a window manager puts new windows: down a cascade.
        const int step = int(std::lround(24 * m_scale));
        // The counter cycles through eight steps, so at scale 1 uncentred windows land at 24, 48,
        // up to 192, then start again at 24.
        x = y = step * (1 + m_placed_uncentred++ % 8);
    }
    move_to(w, x, y);
    // A window with the same name is replaced, and the new one goes on top. It stays hidden until
    // window_shown.
    std::erase_if(m_windows, [&](const SurfaceWindow& o) { return o.name == w.name; });
    m_windows.push_back(std::move(w));
    m_changed = true;
}

void Compositor::move_to(SurfaceWindow& w, int x, int y)
{
    // The title bar always stays within reach.
    x = std::clamp(x, std::min(0, m_width - w.outer.w), std::max(0, m_width - w.outer.w));
    y = std::clamp(y, 0, std::max(0, m_height - w.outer.h));
    const int dx = w.client.x - w.outer.x;
    const int dy = w.client.y - w.outer.y;
    frame(w, x + dx, y + dy, w.client.w, w.client.h);
    m_changed = true;
}

std::optional<TwipsPoint> Compositor::place_of(std::string_view name) const
{
    const SurfaceWindow* w = find(name);
    if (!w)
        return std::nullopt;
    // Scale is divided out, so a place saved at one scale and given to put at another lands on the
    // same spot, up to rounding.
    return TwipsPoint { float(w->outer.x) * kTwipsPerPixel / m_scale, float(w->outer.y) * kTwipsPerPixel / m_scale };
}

void Compositor::put(std::string_view name, TwipsPoint place)
{
    if (SurfaceWindow* w = find_mutable(name))
        move_to(*w, int(std::lround(place.x * m_scale / kTwipsPerPixel)),
            int(std::lround(place.y * m_scale / kTwipsPerPixel)));
}

void Compositor::window_shown(const Screen& screen)
{
    if (SurfaceWindow* w = find_mutable(screen.name())) {
        w->shown = true;
        raise(screen.name());
    }
}

void Compositor::window_destroyed(const Screen& screen)
{
    std::erase_if(m_windows, [&](const SurfaceWindow& w) { return w.name == screen.name(); });
    // Drops a press or drag held on the closing window, so later pointer events find nothing to
    // act on.
    if (m_held_window == screen.name())
        m_holding = Holding::Nothing;
    m_changed = true;
}

void Compositor::raise(std::string_view name)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const SurfaceWindow& w) { return w.name == name; });
    // rotate moves the window to the end and keeps the others' relative order. m_changed is set
    // even when nothing moved.
    if (it != m_windows.end() && std::next(it) != m_windows.end())
        std::rotate(it, std::next(it), m_windows.end());
    m_changed = true;
}

void Compositor::box_opened(const Screen* owner, std::string_view title, int width, int height)
{
    SurfaceWindow box;
    box.name = std::string(kMessageBoxWindow);
    box.title = std::string(title);
    box.border = Border::Fixed;
    box.shown = true;
    frame(box, 0, 0, width, height);
    const SurfaceWindow* over = owner ? find(owner->name()) : nullptr;
    // Centred over the owner only while the owner is shown; otherwise it is centred over the whole
    // surface.
    const PixelRect around = over && over->shown ? over->outer : PixelRect { 0, 0, m_width, m_height };
    m_box = std::move(box);
    move_to(*m_box, around.x + (around.w - m_box->outer.w) / 2, around.y + (around.h - m_box->outer.h) / 2);
    // A drag or client press held on a screen window ends here, and its release then reaches no
    // window.
    if (m_holding != Holding::Nothing && m_held_window != kMessageBoxWindow)
        m_holding = Holding::Nothing;
}

void Compositor::box_closed()
{
    m_box.reset();
    if (m_held_window == kMessageBoxWindow)
        m_holding = Holding::Nothing;
    m_changed = true;
}

SurfaceWindow* Compositor::find_mutable(std::string_view name)
{
    // The box is looked up by its fixed name ahead of the screen windows.
    if (m_box && name == kMessageBoxWindow)
        return &*m_box;
    for (SurfaceWindow& w : m_windows)
        if (w.name == name)
            return &w;
    return nullptr;
}

const SurfaceWindow* Compositor::find(std::string_view name) const
{
    // The const_cast does not lead to a write, because find_mutable only searches.
    return const_cast<Compositor*>(this)->find_mutable(name);
}

std::vector<const SurfaceWindow*> Compositor::stacking_order() const
{
    std::vector<const SurfaceWindow*> out;
    for (const SurfaceWindow& w : m_windows)
        if (w.shown)
            out.push_back(&w);
    // The box is appended whatever its owner's state, so it is always last and always on top.
    if (m_box)
        out.push_back(&*m_box);
    return out;
}

std::string Compositor::key_window() const
{
    const auto order = stacking_order();
    // An empty name when no window is shown and no box is open.
    return order.empty() ? std::string() : order.back()->name;
}

Compositor::Hit Compositor::hit(int x, int y) const
{
    const auto order = stacking_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const SurfaceWindow& w = **it;
        if (!w.outer.contains(x, y))
            continue;
        // Parts are tested client first, then close box, then title bar. Anything else inside
        // outer is frame, so a borderless window only ever answers Client.
        if (w.client.contains(x, y))
            return { &w, WindowPart::Client };
        if (w.close_box.contains(x, y))
            return { &w, WindowPart::CloseBox };
        if (w.title_bar.contains(x, y))
            return { &w, WindowPart::TitleBar };
        return { &w, WindowPart::Frame };
    }
    return {};
}

void Compositor::pointer_down(int x, int y, KeyMods mods, int clicks)
{
    const Hit h = hit(x, y);
    if (!h.window)
        return;
    // Under a message box no other window takes the pointer.
    if (m_box && h.window->name != kMessageBoxWindow)
        return;
    const std::string name = h.window->name;
    // The box is never raised because it is not in m_windows; it already sits on top.
    if (name != kMessageBoxWindow)
        raise(name);
    // Raising reorders the windows: the hit's pointer may now be another's.
    const SurfaceWindow& w = *find(name);
    m_held_window = name;
    switch (h.part) {
    case WindowPart::TitleBar:
        m_holding = Holding::Title;
        // The press's offset from the outer corner, kept so that dragging does not make the window
        // jump under the pointer.
        m_drag_dx = x - w.outer.x;
        m_drag_dy = y - w.outer.y;
        break;
    case WindowPart::CloseBox: m_holding = Holding::Close; break;
    // The window is still recorded as held, but nothing follows from the press.
    case WindowPart::Frame: m_holding = Holding::Nothing; break;
    case WindowPart::Client: {
        m_holding = Holding::Client;
        m_runtime.pointer_down(name, to_twips(x - w.client.x), to_twips(y - w.client.y), mods, clicks);
        break;
    }
    }
}

void Compositor::pointer_up(int x, int y)
{
    const Holding holding = m_holding;
    // Cleared before anything else, so the hold ends even if the window has gone.
    m_holding = Holding::Nothing;
    const SurfaceWindow* w = find(m_held_window);
    if (!w)
        return;
    const std::string name = w->name;
    switch (holding) {
    case Holding::Nothing:
    case Holding::Title: break;
    case Holding::Close:
        // Closing happens only if the release is still on the close box; pressing and sliding off
        // cancels it.
        if (w->close_box.contains(x, y))
            m_runtime.close_requested(name);
        break;
    case Holding::Client:
        // The window that had the press has the release, wherever it is.
        m_runtime.pointer_up(name, to_twips(x - w->client.x), to_twips(y - w->client.y));
        break;
    }
}

void Compositor::pointer_move(int x, int y)
{
    // While dragging, the window follows the pointer, and move_to keeps its title bar on the
    // surface.
    if (m_holding == Holding::Title) {
        if (SurfaceWindow* w = find_mutable(m_held_window))
            move_to(*w, x - m_drag_dx, y - m_drag_dy);
        return;
    }
    if (m_holding == Holding::Client) {
        if (const SurfaceWindow* w = find(m_held_window))
            m_runtime.pointer_move(w->name, to_twips(x - w->client.x), to_twips(y - w->client.y));
        return;
    }
    const Hit h = hit(x, y);
    if (!h.window || h.part != WindowPart::Client)
        return;
    // Hover with no button held goes to the client under the pointer, but only to the box while
    // one is open.
    if (!m_box || h.window->name == kMessageBoxWindow)
        m_runtime.pointer_move(h.window->name, to_twips(x - h.window->client.x), to_twips(y - h.window->client.y));
}

DisplayList draw_window_frame(const SurfaceWindow& w, bool in_front, const DrawContext& context)
{
    constexpr Rgb kActiveTitle { 0x00, 0x00, 0x80 };
    constexpr Rgb kInactiveTitle { 0x80, 0x80, 0x80 };
    constexpr Rgb kTitleText { 0xFF, 0xFF, 0xFF };
    constexpr Rgb kCross { 0x00, 0x00, 0x00 };
    const int u = context.unit();
    DisplayList out;
    // The face colour fills everything, then two nested bevels, the second one unit inside the
    // first, give the raised double edge.
    out.push_back(draw::Fill { w.outer, to_rgb(kFace) });
    out.push_back(draw::Bevel { w.outer, to_rgb(kLight), to_rgb(kDarkShadow), u });
    out.push_back(draw::Bevel { shrink(w.outer, u), to_rgb(kHighlight), to_rgb(kShadow), u });
    const PixelRect& bar = w.title_bar;
    out.push_back(draw::Fill { bar, in_front ? kActiveTitle : kInactiveTitle });
    int text_x = bar.x + 2 * u;
    if (!w.icon.empty()) {
        // The icon is a square one unit in from the bar's top, bottom and left. It asks for the
        // 16-pixel image and is drawn at the bar's scaled size.
        const int size = bar.h - 2 * u;
        out.push_back(draw::Picture { w.icon, 16, 16, PixelRect { bar.x + u, bar.y + u, size, size } });
        text_x += size + u;
    }
    const Font title_font { .face = "Arial", .points = 8.25f, .bold = true };
    // The caption is clipped to stop one unit short of the close box, so a long title never covers
    // it.
    const PixelRect title_room { bar.x, bar.y, std::max(0, w.close_box.x - bar.x - u), bar.h };
    out.push_back(draw::Text { title_font, w.title, kTitleText, text_x,
        bar.y + (bar.h - context.text.height(title_font)) / 2, title_room });
    // The close box: a small raised button with a cross.
    const PixelRect& close = w.close_box;
    out.push_back(draw::Fill { close, to_rgb(kFace) });
    out.push_back(draw::Bevel { close, to_rgb(kHighlight), to_rgb(kDarkShadow), u });
    // Each stroke of the cross is drawn twice, one unit apart horizontally, to thicken it. At
    // scale 1 a 14-pixel box gives in = 3, with x from +3 to +9 and y from +3 to +10.
    const int in = close.w / 4;
    const int x0 = close.x + in;
    const int x1 = close.x + close.w - in - 2 * u;
    const int y0 = close.y + in;
    const int y1 = close.y + close.h - in - u;
    out.push_back(draw::Line { x0, y0, x1, y1, kCross, u });
    out.push_back(draw::Line { x0 + u, y0, x1 + u, y1, kCross, u });
    out.push_back(draw::Line { x1, y0, x0, y1, kCross, u });
    out.push_back(draw::Line { x1 + u, y0, x0 + u, y1, kCross, u });
    return out;
}

} // namespace valdrin
