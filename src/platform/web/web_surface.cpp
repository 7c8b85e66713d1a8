/*
 * Serves the game's window system on a web page by turning the compositor's stacked windows into
 * one JSON frame per change. Window calls record screens by name and set m_pending.
 * present_changes, driven by the page's step, sends frame_json through WebHost::draw only when
 * that flag or the compositor reports a change. attach must run before any window call, since most
 * members dereference the compositor it creates. Text widths, font heights and picture sizes come
 * from the host, with heights cached per CSS font.
 */
#include "web_surface.h"

#include "runtime/pause_banner.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

#include <cmath>
#include <cstdio>

namespace valdrin::web {

namespace {

std::string color_json(Rgb c)
{
    char text[16];
    // A quoted hex colour, such as {255, 0, 16} giving "#ff0010" in quotes: ten bytes with the
    // terminator, which fits the buffer.
    std::snprintf(text, sizeof text, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    return text;
}

std::string rect_json(const PixelRect& r)
{
    // Bare numbers with no brackets, such as {1, 2, 3, 4} giving 1,2,3,4, so a command can spread
    // them among its own fields. frame_json and windows_json wrap them in brackets themselves.
    return std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.w) + ',' + std::to_string(r.h);
}

std::string list_json(const DisplayList& list, float scale)
{
    std::string out = "[";
    for (const DrawCommand& command : list) {
        // Anything past the opening bracket means a command is already written, so each command
        // but the first is led by a comma.
        if (out.size() > 1)
            out += ',';
        out += command_json(command, scale);
    }
    return out + ']';
}

} // namespace

std::string css_font(const Font& font, float scale)
{
    // Any face other than that one script face is drawn with the sans family.
    const char* family = font.face == "Viner Hand ITC" ? "ValdrinScript" : "ValdrinSans";
    // At scale 2 a bold 8.25 pt font gives 8.25 * 2 * 96 / 72 = 22.00, written as "bold 22.00px
    // ValdrinSans".
    char text[96];
    // Points at 96 dots per inch; two decimals keep 8.25 pt at 11 px exactly.
    std::snprintf(text, sizeof text, "%s%.2fpx %s", font.bold ? "bold " : "", font.points * scale * 96 / 72, family);
    return text;
}

std::string command_json(const DrawCommand& command, float scale)
{
    // Only text commands use the scale, to build their CSS font. Every other command is already in
    // pixels, and any alternative not listed becomes a bare "c".
    return std::visit(
        [&](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, draw::Clear>)
                return "[\"K\"," + color_json(c.color) + ']';
            else if constexpr (std::is_same_v<T, draw::Fill>)
                return "[\"F\"," + rect_json(c.rect) + ',' + color_json(c.color) + ']';
            else if constexpr (std::is_same_v<T, draw::Bevel>)
                return "[\"B\"," + rect_json(c.rect) + ',' + color_json(c.top_left) + ',' + color_json(c.bottom_right)
                    + ',' + std::to_string(c.width) + ']';
            else if constexpr (std::is_same_v<T, draw::Line>)
                return "[\"L\"," + std::to_string(c.x1) + ',' + std::to_string(c.y1) + ',' + std::to_string(c.x2) + ','
                    + std::to_string(c.y2) + ',' + color_json(c.color) + ',' + std::to_string(c.width) + ']';
            else if constexpr (std::is_same_v<T, draw::Text>)
                return "[\"T\"," + json_quote(css_font(c.font, scale)) + ',' + json_quote(c.text) + ','
                    + color_json(c.color) + ',' + std::to_string(c.x) + ',' + std::to_string(c.y) + ','
                    + rect_json(c.clip) + ']';
            else if constexpr (std::is_same_v<T, draw::Picture>)
                return "[\"P\"," + json_quote(c.asset) + ',' + std::to_string(c.want_w) + ','
                    + std::to_string(c.want_h) + ',' + rect_json(c.dst) + ']';
            else if constexpr (std::is_same_v<T, draw::DottedFrame>)
                return "[\"D\"," + rect_json(c.rect) + ',' + color_json(c.color) + ']';
            else if constexpr (std::is_same_v<T, draw::ClipSet>)
                return "[\"C\"," + rect_json(c.rect) + ']';
            else
                return "[\"c\"]";
        },
        command);
}

WebSurface::WebSurface(WebHost& host, float scale, int width, int height)
    : m_host(host)
    , m_scale(scale)
    , m_width(width)
    , m_height(height)
{
}

WebSurface::~WebSurface() = default;

void WebSurface::attach(Runtime& runtime)
{
    // create, destroy, show and present dereference the compositor unchecked, so they need this
    // first. window_place and place_window check for it instead.
    m_compositor = std::make_unique<Compositor>(runtime, m_scale, m_width, m_height);
}

void WebSurface::create_window(Screen& screen)
{
    // A second screen of the same name replaces the first one's entry.
    m_screens[std::string(screen.name())] = &screen;
    m_compositor->window_created(screen);
    m_pending = true;
}

void WebSurface::destroy_window(const Screen& screen)
{
    m_compositor->window_destroyed(screen);
    m_screens.erase(std::string(screen.name()));
    // Forgets a pointer target that no longer exists, so pointer_changed for a later screen of
    // that name waits for the next move.
    if (m_pointer_over == screen.name())
        m_pointer_over.clear();
    m_pending = true;
}

void WebSurface::show_window(Screen& screen)
{
    m_compositor->window_shown(screen);
    m_pending = true;
}

// Nothing is drawn here. The next present_changes redraws every shown screen.
void WebSurface::redraw(Screen&) { m_pending = true; }

std::string WebSurface::pointer_of(std::string_view name) const
{
    const auto it = m_screens.find(name);
    // An empty name, meaning the arrow, when the screen is unknown or sets no pointer picture.
    const auto shown = it == m_screens.end() ? std::nullopt : it->second->pointer_picture();
    return shown ? std::string(shown->name) : std::string();
}

void WebSurface::pointer_changed(const Screen& screen)
{
    // Only the screen under the pointer may change the cursor.
    if (m_pointer_over != screen.name())
        return;
    m_pointer_shown = pointer_of(screen.name());
    m_host.set_pointer(m_pointer_shown);
}

void WebSurface::update_pointer(int x, int y)
{
    const Compositor::Hit hit = m_compositor->hit(x, y);
    // Over a frame, a title bar or empty surface, the name is empty and the arrow shows.
    m_pointer_over = hit.window && hit.part == WindowPart::Client ? hit.window->name : std::string();
    const std::string pointer = pointer_of(m_pointer_over);
    // The host is told only when the pointer file differs, not on every move.
    if (pointer == m_pointer_shown)
        return;
    m_pointer_shown = pointer;
    m_host.set_pointer(pointer);
}

BoxAnswer WebSurface::open_message_box(const MessageBoxView& box)
{
    // The box shows an empty list until draw_message_box brings its drawing.
    m_box = DisplayList {};
    m_compositor->box_opened(box.owner, box.title, box.width, box.height);
    m_pending = true;
    return BoxAnswer::Open;
}

void WebSurface::draw_message_box(const DisplayList& list)
{
    m_box = list;
    m_pending = true;
}

void WebSurface::close_message_box()
{
    // Disengaged, the box gets an empty list if the compositor still stacks its window.
    m_box.reset();
    m_compositor->box_closed();
    m_pending = true;
}

std::optional<TwipsPoint> WebSurface::window_place(const Screen& screen) const
{
    // Before attach there is no place to give.
    return m_compositor ? m_compositor->place_of(screen.name()) : std::nullopt;
}

void WebSurface::place_window(const Screen& screen, TwipsPoint place)
{
    if (m_compositor)
        m_compositor->put(screen.name(), place);
}

void WebSurface::show_paused(bool paused)
{
    m_paused = paused;
    m_pending = true;
}

void WebSurface::present_changes()
{
    if (m_compositor->take_changed())
        m_pending = true;
    if (!m_pending)
        return;
    // m_pending starts true, so the first present always sends a frame.
    m_pending = false;
    m_host.draw(frame_json());
    ++m_frames;
}

std::string WebSurface::frame_json()
{
    const auto order = m_compositor->stacking_order();
    std::string out
        = "{\"w\":" + std::to_string(m_width) + ",\"h\":" + std::to_string(m_height) + ",\"windows\":[";
    bool first = true;
    for (const SurfaceWindow* w : order) {
        DisplayList list;
        if (w->name == kMessageBoxWindow) {
            if (m_box)
                list = *m_box;
        } else if (const auto it = m_screens.find(w->name); it != m_screens.end()) {
            // Every screen in the stacking order is redrawn on each frame, not only the dirty
            // ones, and each is marked clean.
            it->second->set_dirty(false);
            list = draw_screen(*it->second, drawing());
        }
        const DisplayList frame
            = w->border != Border::None ? draw_window_frame(*w, w == order.back(), drawing()) : DisplayList {};
        out += first ? "" : ",";
        first = false;
        out += "{\"name\":" + json_quote(w->name) + ",\"frame\":" + list_json(frame, m_scale) + ",\"client\":["
            + rect_json(w->client) + "],\"list\":" + list_json(list, m_scale) + '}';
    }
    DisplayList banner;
    // The banner covers the whole surface, above every window.
    if (m_paused)
        add_pause_banner(banner, drawing(), m_width, m_height);
    return out + "],\"banner\":" + list_json(banner, m_scale) + '}';
}

std::string WebSurface::windows_json() const
{
    std::string out = "[";
    for (const SurfaceWindow* w : m_compositor->stacking_order()) {
        if (out.size() > 1)
            out += ',';
        out += "{\"name\":" + json_quote(w->name) + ",\"title\":" + json_quote(w->title) + ",\"outer\":["
            + rect_json(w->outer) + "],\"client\":[" + rect_json(w->client) + ']';
        // Frameless windows have no close box to report.
        if (w->border != Border::None)
            out += ",\"close\":[" + rect_json(w->close_box) + ']';
        out += '}';
    }
    return out + ']';
}

int WebSurface::width(const Font& font, std::string_view text) const
{
    // Empty text is 0 wide without asking the host.
    return text.empty() ? 0 : m_host.text_width(css_font(font, m_scale), text);
}

int WebSurface::height(const Font& font) const
{
    const std::string css = css_font(font, m_scale);
    // Keyed by the CSS string, so each font at this scale asks the host once. The map is mutable
    // because height is const.
    const auto it = m_heights.find(css);
    if (it != m_heights.end())
        return it->second;
    return m_heights[css] = m_host.font_height(css);
}

// Line spacing is taken to be the font's full height.
int WebSurface::line_skip(const Font& font) const { return height(font); }

std::optional<PixelSize> WebSurface::size(std::string_view asset, int want_w, int want_h) const
{
    return m_host.picture_size(asset, want_w, want_h);
}

} // namespace valdrin::web
