/*
 * Turns the runtime's display lists into SDL renderer calls, and works out which pixels must be
 * drawn again when one list replaces another. Canvas keeps two rectangles: the clip, set by the
 * list's ClipSet and ClipClear commands, and an optional damage area. set_clip gives the renderer
 * the overlap of the two. changed_area compares two lists after placed() has folded each clip
 * command into the commands that follow it, and extent() gives the box each command may touch.
 * grow_to_cover then widens that area so pictures and slanted lines are drawn whole. Canvas also
 * keeps text textures, keyed by font, colour and text and limited by bytes, and one texture per
 * picture.
 */
#include "painter.h"

#include "colors.h"
#include "display_fit.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace valdrin::sdl {

namespace {

SDL_Rect to_sdl(const PixelRect& r)
{
    return SDL_Rect { r.x, r.y, r.w, r.h };
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    return to_sdl(intersection(PixelRect { a.x, a.y, a.w, a.h }, PixelRect { b.x, b.y, b.w, b.h }));
}

// The right and bottom edges are exclusive, so a rectangle equal to `outer` counts as contained.
bool contains(const PixelRect& outer, const PixelRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w
        && inner.y + inner.h <= outer.y + outer.h;
}

// A drawing command with the list's clip in force where it stands.
struct Placed {
    const DrawCommand* command;
    std::optional<PixelRect> clip;
    // Two placed commands match only when the commands are equal and the same clip is in force,
    // since one command under another clip shows differently.
    friend bool operator==(const Placed& a, const Placed& b) { return *a.command == *b.command && a.clip == b.clip; }
};

// Drops the clip commands and stamps every other command with the clip in force where it stands,
// so two lists compare by what they draw. The pointers point into `list`, which must outlive the
// result.
std::vector<Placed> placed(const DisplayList& list)
{
    std::vector<Placed> out;
    out.reserve(list.size());
    std::optional<PixelRect> clip;
    for (const DrawCommand& command : list) {
        if (const auto* set = std::get_if<draw::ClipSet>(&command))
            clip = set->rect;
        else if (std::holds_alternative<draw::ClipClear>(command))
            clip.reset();
        else
            out.push_back(Placed { &command, clip });
    }
    return out;
}

// Every pixel the command may touch, as Canvas::run draws it; none for all
// of them.
std::optional<PixelRect> extent(const Placed& p)
{
    struct Extent {
        std::optional<PixelRect> operator()(const draw::Clear&) const { return std::nullopt; }
        std::optional<PixelRect> operator()(const draw::Fill& c) const { return c.rect; }
        // The box around the four strips Canvas::bevel fills. Example: rect (10,10,20,20) with
        // width 2 gives a bottom strip (10,28,20,2) and a right strip (28,10,2,20), and these two
        // already unite to the whole rect.
        std::optional<PixelRect> operator()(const draw::Bevel& c) const
        {
            const PixelRect& r = c.rect;
            const int w = c.width;
            PixelRect box = united(PixelRect { r.x, r.y + r.h - w, r.w, w }, PixelRect { r.x + r.w - w, r.y, w, r.h });
            box = united(box, PixelRect { r.x, r.y, r.w - w, w });
            return united(box, PixelRect { r.x, r.y, w, r.h - w });
        }
        // A slanted line is drawn up to width − 1 pixels further right and down, and a straight
        // one is filled width thick, so the box reaches width past the far end. The max of 1 keeps
        // a zero width from giving an empty box. Example: (5,5)–(15,8) with width 2 gives
        // (5,5,12,5).
        std::optional<PixelRect> operator()(const draw::Line& c) const
        {
            const int x = std::min(c.x1, c.x2);
            const int y = std::min(c.y1, c.y2);
            return PixelRect { x, y, std::max(c.x1, c.x2) - x + std::max(c.width, 1),
                std::max(c.y1, c.y2) - y + std::max(c.width, 1) };
        }
        // Text is drawn only inside its own clip rect, so that rect is its extent, whatever the
        // glyphs measure.
        std::optional<PixelRect> operator()(const draw::Text& c) const { return c.clip; }
        std::optional<PixelRect> operator()(const draw::Picture& c) const { return c.dst; }
        std::optional<PixelRect> operator()(const draw::DottedFrame& c) const { return c.rect; }
        // Clip commands draw nothing, and placed() drops them before extent sees them.
        std::optional<PixelRect> operator()(const draw::ClipSet&) const { return PixelRect {}; }
        std::optional<PixelRect> operator()(const draw::ClipClear&) const { return PixelRect {}; }
    };
    std::optional<PixelRect> box = std::visit(Extent {}, *p.command);
    // A box is narrowed to the clip in force. A clear has no box and keeps none, because a clear
    // ignores clips.
    if (box && p.clip)
        box = intersection(*box, *p.clip);
    return box;
}

} // namespace

// --- Canvas -----------------------------------------------------------------

Canvas::Canvas(SDL_Renderer* renderer, PictureStore& pictures, FontBook& fonts, float scale)
    : m_renderer(renderer)
    , m_pictures(pictures)
    , m_fonts(fonts)
    , m_scale(scale)
    , m_unit(std::max(1, int(std::lround(scale))))
{
}

void Canvas::fill(const SDL_Rect& r, SDL_Color c)
{
    // Skips non-positive sizes, which bevel strips yield when the width is as large as the rect.
    if (r.w <= 0 || r.h <= 0)
        return;
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(m_renderer, &r);
}

void Canvas::bevel(const SDL_Rect& r, SDL_Color top_left, SDL_Color bottom_right, int width)
{
    // The bottom and right strips run full length. The top and left strips stop width short, so
    // the top-right and bottom-left corners take the bottom_right colour.
    fill(SDL_Rect { r.x, r.y + r.h - width, r.w, width }, bottom_right);
    fill(SDL_Rect { r.x + r.w - width, r.y, width, r.h }, bottom_right);
    fill(SDL_Rect { r.x, r.y, r.w - width, width }, top_left);
    fill(SDL_Rect { r.x, r.y, width, r.h - width }, top_left);
}

void Canvas::line(int x1, int y1, int x2, int y2, SDL_Color c, int width)
{
    // A straight line becomes a fill that is width thick, below the line or to its right. A
    // zero-length line still fills one pixel along its length.
    if (y1 == y2) {
        fill(SDL_Rect { std::min(x1, x2), y1, std::max(std::abs(x2 - x1), 1), width }, c);
    } else if (x1 == x2) {
        fill(SDL_Rect { x1, std::min(y1, y2), width, std::max(std::abs(y2 - y1), 1) }, c);
    } else {
        // Draws the line width × width times, each copy shifted right and down by up to width − 1
        // pixels, which thickens a slanted line.
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
        for (int d = 0; d < width; ++d)
            for (int e = 0; e < width; ++e)
                SDL_RenderDrawLine(m_renderer, x1 + d, y1 + e, x2 + d, y2 + e);
    }
}

void Canvas::dotted_frame(const SDL_Rect& r, SDL_Color c)
{
    if (r.w <= 0 || r.h <= 0)
        return;
    std::vector<SDL_Point> points;
    // Marks every second pixel along each edge, starting at the top-left corner. A corner may be
    // pushed twice, which only draws the same pixel again.
    for (int x = r.x; x < r.x + r.w; x += 2) {
        points.push_back({ x, r.y });
        points.push_back({ x, r.y + r.h - 1 });
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        points.push_back({ r.x, y });
        points.push_back({ r.x + r.w - 1, y });
    }
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
    SDL_RenderDrawPoints(m_renderer, points.data(), int(points.size()));
}

void Canvas::clip(const SDL_Rect* r) { set_clip(r); }

void Canvas::set_clip(const SDL_Rect* r)
{
    // Without damage, the clip is passed as it is, and null means no clip.
    if (!m_damage) {
        SDL_RenderSetClipRect(m_renderer, r);
        return;
    }
    // Example: damage (0,0,100,100) with clip (50,50,100,100) gives (50,50,50,50). With no clip,
    // the damage alone applies.
    const SDL_Rect area = r ? intersect(*m_damage, *r) : *m_damage;
    SDL_RenderSetClipRect(m_renderer, &area);
}

void Canvas::set_damage(std::optional<SDL_Rect> damage)
{
    m_damage = damage;
    // Applies the list's current clip again, so the new damage takes effect at once.
    set_clip(m_clip ? &*m_clip : nullptr);
}

int Canvas::text_width(TTF_Font* font, std::string_view text) const
{
    return m_fonts.text_width(font, text);
}

void Canvas::text(TTF_Font* font, std::string_view text, SDL_Color c, int x, int y)
{
    if (!font || text.empty())
        return;
    // Colour, alpha included, is part of the cache key, so the same text in two colours keeps two
    // textures.
    const Uint32 rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    auto draw = [&](SDL_Texture* texture) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect dst { x, y, w, h };
        SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
    };
    // On a hit, splice moves the entry to the front as the most recently drawn. The index's
    // iterator stays valid because list nodes do not move.
    if (const auto found = m_text_index.find(TextKey { font, rgba, text }); found != m_text_index.end()) {
        m_texts.splice(m_texts.begin(), m_texts, found->second);
        draw(found->second->texture.get());
        return;
    }
    // Moving captions and ticking numbers make new texts all the time.
    CachedText entry { font, rgba, std::string(text), nullptr, 0 };
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, entry.text.c_str(), c));
    // When the surface or the texture cannot be made, nothing is drawn and nothing is cached.
    if (!surface)
        return;
    entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!entry.texture)
        return;
    // An entry is counted as four bytes per texture pixel plus its text. Example: a 100 × 20
    // caption of 12 characters counts 8012 bytes.
    entry.bytes = std::size_t(surface->w) * std::size_t(surface->h) * 4 + entry.text.size();
    surface.reset();
    draw(entry.texture.get());
    // An entry over the whole budget is drawn but not kept, and its texture is freed on return.
    if (entry.bytes > kTextCacheBytes)
        return;
    m_text_bytes += entry.bytes;
    m_texts.push_front(std::move(entry));
    // The key is taken only after the entry has moved into the list, so its view points at the
    // list's own string and not at the moved-from `entry`.
    m_text_index.emplace(m_texts.front().key(), m_texts.begin());
    // Evicts from the back, least recently drawn first, until the total fits again. The new front
    // entry is never evicted, since it fits the budget on its own.
    while (m_text_bytes > kTextCacheBytes) {
        m_text_bytes -= m_texts.back().bytes;
        m_text_index.erase(m_texts.back().key());
        m_texts.pop_back();
    }
}

void Canvas::picture(const Picture& picture, const SDL_Rect& dst)
{
    // Makes one texture per Picture address on its first draw and keeps it in m_pictures_drawn for
    // later draws.
    auto it = m_pictures_drawn.find(&picture);
    if (it == m_pictures_drawn.end()) {
        TexturePtr texture(SDL_CreateTextureFromSurface(m_renderer, picture.surface.get()));
        if (!texture)
            return;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        // Grown by repeating pixels, at fractional scales too: the game's
        // pictures are small and blending would blur them.
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
        it = m_pictures_drawn.emplace(&picture, std::move(texture)).first;
    }
    SDL_RenderCopy(m_renderer, it->second.get(), nullptr, &dst);
}

SurfacePtr Canvas::read_pixels()
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0)
        return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // Null when the surface cannot be made or the pixels cannot be read into it.
    if (out && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0)
        return nullptr;
    return out;
}

// --- Running a display list ---------------------------------------------------

void Canvas::run(const DisplayList& list)
{
    const auto pixels = [](const SDL_Rect& r) { return PixelRect { r.x, r.y, r.w, r.h }; };
    for (const DrawCommand& command : list) {
        // Within a damaged part, what lies wholly outside it is not even issued.
        if (m_damage && !std::holds_alternative<draw::ClipSet>(command)
            && !std::holds_alternative<draw::ClipClear>(command)) {
            // The extent is checked with the list's clip in force, so a command that the clip
            // keeps out of the damage is skipped too. A clear has no extent and is always run.
            const Placed here { &command, m_clip ? std::optional(pixels(*m_clip)) : std::nullopt };
            if (const std::optional<PixelRect> box = extent(here);
                box && is_empty(intersection(*box, pixels(*m_damage))))
                continue;
        }
        run(command);
    }
    // A clip never outlives its list: the next run starts with only the damage in force.
    m_clip.reset();
    set_clip(nullptr);
}

void Canvas::run(const DrawCommand& command)
{
    struct Runner {
        Canvas& c;
        void operator()(const draw::Clear& cmd)
        {
            SDL_SetRenderDrawColor(c.m_renderer, cmd.color.r, cmd.color.g, cmd.color.b, 255);
            if (c.m_damage) {
                // A clear ignores clips; within the damage a fill is the same.
                SDL_RenderSetClipRect(c.m_renderer, &*c.m_damage);
                SDL_RenderFillRect(c.m_renderer, &*c.m_damage);
            } else {
                SDL_RenderSetClipRect(c.m_renderer, nullptr);
                SDL_RenderClear(c.m_renderer);
            }
            // Restores the list's clip, which the clear replaced.
            c.set_clip(c.m_clip ? &*c.m_clip : nullptr);
        }
        void operator()(const draw::Fill& cmd) { c.fill(to_sdl(cmd.rect), sdl::to_sdl(cmd.color)); }
        void operator()(const draw::Bevel& cmd)
        {
            c.bevel(to_sdl(cmd.rect), sdl::to_sdl(cmd.top_left), sdl::to_sdl(cmd.bottom_right), cmd.width);
        }
        void operator()(const draw::Line& cmd)
        {
            c.line(cmd.x1, cmd.y1, cmd.x2, cmd.y2, sdl::to_sdl(cmd.color), cmd.width);
        }
        void operator()(const draw::Text& cmd)
        {
            TTF_Font* font = c.m_fonts.font(cmd.font);
            if (!font || cmd.text.empty())
                return;
            // The text's own rect is cut down to the list's clip and then to the damage. If either
            // overlap is empty, nothing is drawn.
            SDL_Rect area = to_sdl(cmd.clip);
            if (c.m_clip && !SDL_IntersectRect(&*c.m_clip, &area, &area))
                return;
            if (c.m_damage && !SDL_IntersectRect(&*c.m_damage, &area, &area))
                return;
            SDL_RenderSetClipRect(c.m_renderer, &area);
            c.text(font, cmd.text, sdl::to_sdl(cmd.color), cmd.x, cmd.y);
            // Puts back the list's clip, which the text's rect replaced.
            c.set_clip(c.m_clip ? &*c.m_clip : nullptr);
        }
        void operator()(const draw::Picture& cmd)
        {
            // A picture that the store cannot give at the wanted size draws nothing.
            if (const Picture* picture = c.m_pictures.layout_picture(cmd.asset, cmd.want_w, cmd.want_h))
                c.picture(*picture, to_sdl(cmd.dst));
        }
        void operator()(const draw::DottedFrame& cmd) { c.dotted_frame(to_sdl(cmd.rect), sdl::to_sdl(cmd.color)); }
        void operator()(const draw::ClipSet& cmd)
        {
            c.m_clip = to_sdl(cmd.rect);
            c.set_clip(&*c.m_clip);
        }
        void operator()(const draw::ClipClear&)
        {
            c.m_clip.reset();
            c.set_clip(nullptr);
        }
    };
    std::visit(Runner { *this }, command);
}

int Canvas::width(const Font& font, std::string_view text) const
{
    // Measures through an SdlMeasure over the same store and fonts, so layout on this canvas and
    // SdlMeasure agree.
    return SdlMeasure(m_pictures, m_fonts).width(font, text);
}

int Canvas::line_skip(const Font& font) const
{
    return SdlMeasure(m_pictures, m_fonts).line_skip(font);
}

int Canvas::height(const Font& font) const
{
    return SdlMeasure(m_pictures, m_fonts).height(font);
}

std::optional<PixelSize> Canvas::size(std::string_view asset, int want_w, int want_h) const
{
    return SdlMeasure(m_pictures, m_fonts).size(asset, want_w, want_h);
}

int SdlMeasure::width(const Font& font, std::string_view text) const
{
    return m_fonts.text_width(m_fonts.font(font), text);
}

int SdlMeasure::line_skip(const Font& font) const
{
    TTF_Font* f = m_fonts.font(font);
    // An unknown font measures 0.
    return f ? TTF_FontLineSkip(f) : 0;
}

int SdlMeasure::height(const Font& font) const
{
    TTF_Font* f = m_fonts.font(font);
    return f ? TTF_FontHeight(f) : 0;
}

std::optional<PixelSize> SdlMeasure::size(std::string_view asset, int want_w, int want_h) const
{
    const Picture* picture = m_pictures.layout_picture(asset, want_w, want_h);
    if (!picture)
        return std::nullopt;
    return PixelSize { picture->surface->w, picture->surface->h };
}

// --- What changed ------------------------------------------------------------

PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    // Example: (0,0,10,10) and (20,0,10,10) give x 20 and right 10, so the width is max(0, −10) =
    // 0: empty, never negative.
    return PixelRect { x, y, std::max(0, right - x), std::max(0, bottom - y) };
}

PixelRect united(const PixelRect& a, const PixelRect& b)
{
    // An empty side is ignored, so an empty rectangle never widens the result, wherever it lies.
    if (is_empty(a))
        return b;
    if (is_empty(b))
        return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return PixelRect { x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y };
}

std::optional<PixelRect> changed_area(const DisplayList& before, const DisplayList& after)
{
    const std::vector<Placed> a = placed(before);
    const std::vector<Placed> b = placed(after);
    // Commands alike at both ends draw alike; only the middle differs.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    // The tail is bounded by what is left after the head, so the two never overlap. Equal lists
    // give head = size and nothing in the middle.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    PixelRect area;
    // Differing commands from both lists count, because the old pixels must be covered and the new
    // ones drawn. Example: A B C against A X C gives head 1 and tail 1, and the boxes of B and X
    // are united.
    for (const auto* list : { &a, &b })
        for (std::size_t i = head; i < list->size() - tail; ++i) {
            const std::optional<PixelRect> box = extent((*list)[i]);
            // A clear in the middle means the whole window must be drawn.
            if (!box)
                return std::nullopt;
            area = united(area, *box);
        }
    return area;
}

std::vector<PixelRect> unclippable_parts(const DisplayList& list)
{
    std::vector<PixelRect> parts;
    for (const Placed& p : placed(list)) {
        const auto* line = std::get_if<draw::Line>(p.command);
        // Horizontal and vertical lines are fills that clip exactly, so only slanted lines and
        // pictures are collected.
        const bool slanted = line && line->x1 != line->x2 && line->y1 != line->y2;
        if (!slanted && !std::holds_alternative<draw::Picture>(*p.command))
            continue;
        // Each box comes already clipped as the list clips it.
        if (const std::optional<PixelRect> box = extent(p); box && !is_empty(*box))
            parts.push_back(*box);
    }
    return parts;
}

PixelRect grow_to_cover(PixelRect area, const std::vector<PixelRect>& parts)
{
    // Repeats until a pass adds nothing, since growing toward one part can make the area touch
    // another. Example: area (0,0,10,10) with parts (8,0,10,10) and (16,0,10,10). Taking in the
    // first part gives (0,0,18,10), which now touches the second, giving (0,0,26,10).
    for (bool grown = true; grown && !is_empty(area);) {
        grown = false;
        for (const PixelRect& part : parts)
            if (!is_empty(intersection(area, part)) && !contains(area, part)) {
                area = united(area, part);
                grown = true;
            }
    }
    return area;
}

// --- Screens ----------------------------------------------------------------

void draw_button(Canvas& canvas, const SDL_Rect& r, std::string_view caption, const Font& font, ButtonLook look)
{
    DisplayList list;
    // Builds a one-off list through the runtime's button drawing, with this canvas's measures, and
    // runs it at once.
    valdrin::draw_button(list, canvas.context(), PixelRect { r.x, r.y, r.w, r.h }, caption, font, look);
    canvas.run(list);
}

SDL_Point window_size(const WindowSpec& window, float scale)
{
    return SDL_Point { scaled_pixels(window.width, scale), scaled_pixels(window.height, scale) };
}

} // namespace valdrin::sdl
