#include "painter.h"

#include "colors.h"
#include "display_fit.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "text_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace valdrin::sdl {

namespace {

constexpr SDL_Color kBlack { 0, 0, 0, 255 };

SDL_Color sys(Color c) { return to_sdl(c); }

SDL_Rect shrink(const SDL_Rect& r, int by)
{
    return SDL_Rect { r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by) };
}

MeasureText measure_with(Canvas& canvas, TTF_Font* font)
{
    return [&canvas, font](std::string_view s) { return canvas.text_width(font, s); };
}

// Lines of text centred in `r` as a block, each line centred; for captions.
void centred_text(Canvas& canvas, TTF_Font* font, std::string_view caption, const SDL_Rect& r, SDL_Color c,
    int dx = 0, int dy = 0)
{
    if (!font || caption.empty())
        return;
    const auto lines = wrap_text(caption, std::max(1, r.w), measure_with(canvas, font));
    const int skip = TTF_FontLineSkip(font);
    const int block = skip * int(lines.size());
    int y = r.y + (r.h - block) / 2 + dy;
    for (const std::string& line : lines) {
        const int w = canvas.text_width(font, line);
        canvas.text(font, line, c, r.x + (r.w - w) / 2 + dx, y);
        y += skip;
    }
}

void draw_label(Canvas& canvas, const Widget& w)
{
    const Props& p = w.props;
    const SDL_Rect r = canvas.rect(p.left, p.top, p.width, p.height);
    canvas.fill(r, sys(p.back_color));
    TTF_Font* font = canvas.fonts().font(p.font);
    if (!font || p.caption.empty())
        return;
    canvas.clip(&r);
    const auto lines = wrap_text(p.caption, std::max(1, r.w), measure_with(canvas, font));
    int y = r.y;
    for (const std::string& line : lines) {
        if (y >= r.y + r.h)
            break;
        const int x = p.alignment == Alignment::Center ? r.x + (r.w - canvas.text_width(font, line)) / 2 : r.x;
        canvas.text(font, line, sys(p.fore_color), x, y);
        y += TTF_FontLineSkip(font);
    }
    canvas.clip(nullptr);
}

void draw_image(Canvas& canvas, const Widget& w)
{
    const Props& p = w.props;
    if (p.picture.empty())
        return;
    const SDL_Rect box = canvas.rect(p.left, p.top, p.width, p.height);
    const Picture* picture = canvas.pictures().layout_picture(
        p.picture, int(std::lround(p.width / kTwipsPerPixel)), int(std::lround(p.height / kTwipsPerPixel)));
    SDL_Rect dst = box;
    if (!picture) {
        // Something is missing here: an empty frame keeps the layout readable.
        canvas.frame(box, sys(kShadow), canvas.unit());
        return;
    }
    if (!p.stretch) {
        dst.w = int(std::lround(picture->surface->w * canvas.scale()));
        dst.h = int(std::lround(picture->surface->h * canvas.scale()));
    }
    canvas.picture(*picture, dst);
    if (p.border_style == 1)
        canvas.frame(dst, kBlack, canvas.unit());
}

void draw_line(Canvas& canvas, const Widget& w)
{
    const Props& p = w.props;
    canvas.line(canvas.px(p.x1), canvas.px(p.y1), canvas.px(p.x2), canvas.px(p.y2), sys(p.line_color), canvas.unit());
}

// What a text box shows of its text: the bytes from `first` to `last`, the
// last character perhaps cut by the edge, drawn from (x, y). Only these are
// ever measured or drawn, however long the text.
struct TextBoxView {
    SDL_Rect inner {};
    TTF_Font* font { nullptr };
    std::string_view text;
    std::size_t first { 0 };
    std::size_t last { 0 };
    int x { 0 };
    int y { 0 };
    int room { 0 };          // how far right of x the caret may stand
    std::size_t reach { 0 };  // bytes measured at most from any point
};

// How many of `runs` runs of characters, each one character longer than
// the one before, are at most `px` wide: a binary search, so that only a
// handful of them are measured.
std::size_t runs_that_fit(std::size_t runs, int px, const std::function<int(std::size_t)>& width_of)
{
    std::size_t fits = 0;
    std::size_t over = runs + 1;
    while (over - fits > 1) {
        const std::size_t mid = (fits + over) / 2;
        (width_of(mid) <= px ? fits : over) = mid;
    }
    return fits;
}

// The start of the longest run of characters that ends at `end` and is at
// most `px` wide.
std::size_t fit_before(Canvas& canvas, const TextBoxView& v, std::size_t end, int px)
{
    std::vector<std::size_t> starts;  // starts[i]: the start of i + 1 characters
    for (std::size_t pos = end; pos > 0 && end - pos < v.reach;) {
        pos = text_box::char_before(v.text, pos);
        starts.push_back(pos);
    }
    const std::size_t n = runs_that_fit(starts.size(), px,
        [&](std::size_t i) { return canvas.text_width(v.font, v.text.substr(starts[i - 1], end - starts[i - 1])); });
    return n == 0 ? end : starts[n - 1];
}

// The end of the longest run of characters that starts at `begin` and is at
// most `px` wide.
std::size_t fit_after(Canvas& canvas, const TextBoxView& v, std::size_t begin, int px)
{
    std::vector<std::size_t> ends;  // ends[i]: the end of i + 1 characters
    for (std::size_t pos = begin; pos < v.text.size() && pos - begin < v.reach;) {
        pos = text_box::char_after(v.text, pos);
        ends.push_back(pos);
    }
    const std::size_t n = runs_that_fit(ends.size(), px,
        [&](std::size_t i) { return canvas.text_width(v.font, v.text.substr(begin, ends[i - 1] - begin)); });
    return n == 0 ? begin : ends[n - 1];
}

TextBoxView text_box_view(Canvas& canvas, const Widget& w, std::size_t first_shown)
{
    const Props& p = w.props;
    const int u = canvas.unit();
    TextBoxView v;
    v.inner = shrink(canvas.rect(p.left, p.top, p.width, p.height), 2 * u);
    v.font = canvas.fonts().font(p.font);
    v.text = p.text;
    v.x = v.inner.x + 2 * u;
    v.y = v.inner.y + u;
    v.room = v.inner.w - 4 * u;
    // No box shows more characters than it is pixels wide.
    v.reach = 4 * std::size_t(std::max(0, v.inner.w) + 2);
    v.first = text_box::char_start(v.text, first_shown);
    if (v.font)
        v.last = text_box::char_after(v.text, fit_after(canvas, v, v.first, v.inner.w - 2 * u));
    return v;
}

int x_of(Canvas& canvas, const TextBoxView& v, std::size_t pos)
{
    return v.x + canvas.text_width(v.font, v.text.substr(v.first, pos - v.first));
}

// Scrolls as classic boxes do: a caret that leaves the box on the left
// brings a quarter of the box into view before it, one that leaves it on the
// right stands at three quarters of it.
TextBoxView scroll_text_box(Canvas& canvas, const Widget& w, std::size_t first_shown)
{
    TextBoxView v = text_box_view(canvas, w, first_shown);
    if (!v.font)
        return v;
    const std::size_t caret = text_box::char_start(v.text, w.caret);
    if (caret < v.first)
        return text_box_view(canvas, w, fit_before(canvas, v, caret, v.room / 4));
    if (caret - v.first > v.reach || x_of(canvas, v, caret) - v.x > v.room)
        return text_box_view(canvas, w, fit_before(canvas, v, caret, v.room * 3 / 4));
    return v;
}

void draw_text_box(Canvas& canvas, const Widget& w, bool focused, std::size_t& first_shown)
{
    const Props& p = w.props;
    const int u = canvas.unit();
    const SDL_Rect r = canvas.rect(p.left, p.top, p.width, p.height);
    canvas.bevel(r, sys(kShadow), sys(kHighlight), u);
    canvas.bevel(shrink(r, u), sys(kDarkShadow), sys(kLight), u);
    const SDL_Rect inner = shrink(r, 2 * u);
    canvas.fill(inner, sys(kWindow));
    const TextBoxView v = scroll_text_box(canvas, w, first_shown);
    first_shown = v.font ? v.first : 0;
    if (!v.font)
        return;
    const auto shown = [&](std::size_t pos) { return std::clamp(text_box::char_start(v.text, pos), v.first, v.last); };
    const auto part = [&](std::size_t from, std::size_t to) { return v.text.substr(from, to - from); };
    const std::size_t caret = text_box::char_start(v.text, w.caret);
    // The selection shows only while the box has the focus.
    const text_box::Range selected = focused ? text_box::selection(w) : text_box::Range { caret, caret };
    const std::size_t begin = shown(selected.begin);
    const std::size_t end = shown(selected.end);
    const int height = TTF_FontHeight(v.font);
    canvas.clip(&inner);
    if (begin == end) {
        canvas.text(v.font, part(v.first, v.last), sys(kWindowText), v.x, v.y);
    } else {
        const int x_begin = x_of(canvas, v, begin);
        const int x_end = x_of(canvas, v, end);
        canvas.text(v.font, part(v.first, begin), sys(kWindowText), v.x, v.y);
        canvas.fill(SDL_Rect { x_begin, v.y, x_end - x_begin, height }, sys(kSelection));
        canvas.text(v.font, part(begin, end), sys(kSelectionText), x_begin, v.y);
        canvas.text(v.font, part(end, v.last), sys(kWindowText), x_end, v.y);
    }
    if (focused && caret >= v.first && caret <= v.last) {
        const bool on_selection = begin != end && caret == begin;
        canvas.fill(SDL_Rect { x_of(canvas, v, caret), v.y, u, height },
            sys(on_selection ? kSelectionText : kWindowText));
    }
    canvas.clip(nullptr);
}

void draw_tab_strip(Canvas& canvas, const Widget& w, int selected, bool focused)
{
    const Props& p = w.props;
    const int u = canvas.unit();
    const SDL_Rect strip = canvas.rect(p.left, p.top, p.width, p.height);
    const int th = canvas.px(kTabRowHeight);
    const SDL_Rect page { strip.x, strip.y + th, strip.w, std::max(0, strip.h - th) };
    canvas.fill(page, sys(p.back_color));
    canvas.bevel(page, sys(kHighlight), sys(kDarkShadow), u);
    const auto captions = tab_captions(p.caption);
    TTF_Font* font = canvas.fonts().font(p.font);
    for (int i = 0; i < int(captions.size()); ++i) {
        const TabBox box = tab_box(w, i);
        SDL_Rect tab = canvas.rect(box.left, box.top, box.width, box.height);
        const bool on = i == selected;
        if (!on) {
            tab.y += 2 * u;
            tab.h -= 2 * u;
        } else {
            tab.h += u;  // joins the page below it
        }
        canvas.fill(tab, sys(kFace));
        canvas.fill(SDL_Rect { tab.x, tab.y, tab.w, u }, sys(kHighlight));
        canvas.fill(SDL_Rect { tab.x, tab.y, u, tab.h }, sys(kHighlight));
        canvas.fill(SDL_Rect { tab.x + tab.w - u, tab.y, u, tab.h }, sys(kDarkShadow));
        canvas.fill(SDL_Rect { tab.x + tab.w - 2 * u, tab.y + u, u, tab.h - u }, sys(kShadow));
        centred_text(canvas, font, captions[i], shrink(tab, 2 * u), sys(kButtonText));
        if (on && focused)
            canvas.dotted_frame(shrink(tab, 3 * u), kBlack);
    }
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

int Canvas::px(Twips t) const
{
    return int(std::lround(double(t) * m_scale / kTwipsPerPixel));
}

SDL_Rect Canvas::rect(Twips left, Twips top, Twips width, Twips height) const
{
    const int x0 = px(left);
    const int y0 = px(top);
    return SDL_Rect { x0, y0, px(left + width) - x0, px(top + height) - y0 };
}

void Canvas::fill(const SDL_Rect& r, SDL_Color c)
{
    if (r.w <= 0 || r.h <= 0)
        return;
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(m_renderer, &r);
}

void Canvas::frame(const SDL_Rect& r, SDL_Color c, int width)
{
    bevel(r, c, c, width);
}

void Canvas::bevel(const SDL_Rect& r, SDL_Color top_left, SDL_Color bottom_right, int width)
{
    fill(SDL_Rect { r.x, r.y + r.h - width, r.w, width }, bottom_right);
    fill(SDL_Rect { r.x + r.w - width, r.y, width, r.h }, bottom_right);
    fill(SDL_Rect { r.x, r.y, r.w - width, width }, top_left);
    fill(SDL_Rect { r.x, r.y, width, r.h - width }, top_left);
}

void Canvas::line(int x1, int y1, int x2, int y2, SDL_Color c, int width)
{
    if (y1 == y2) {
        fill(SDL_Rect { std::min(x1, x2), y1, std::max(std::abs(x2 - x1), 1), width }, c);
    } else if (x1 == x2) {
        fill(SDL_Rect { x1, std::min(y1, y2), width, std::max(std::abs(y2 - y1), 1) }, c);
    } else {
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

void Canvas::clip(const SDL_Rect* r)
{
    SDL_RenderSetClipRect(m_renderer, r);
}

int Canvas::text_width(TTF_Font* font, std::string_view text)
{
    if (!font || text.empty())
        return 0;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
    return w;
}

void Canvas::text(TTF_Font* font, std::string_view text, SDL_Color c, int x, int y)
{
    if (!font || text.empty())
        return;
    const Uint32 rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    auto draw = [&](SDL_Texture* texture) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect dst { x, y, w, h };
        SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
    };
    if (const auto found = m_text_index.find(TextKey { font, rgba, text }); found != m_text_index.end()) {
        m_texts.splice(m_texts.begin(), m_texts, found->second);
        draw(found->second->texture.get());
        return;
    }
    // Moving captions and ticking numbers make new texts all the time.
    CachedText entry { font, rgba, std::string(text), nullptr, 0 };
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, entry.text.c_str(), c));
    if (!surface)
        return;
    entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!entry.texture)
        return;
    entry.bytes = std::size_t(surface->w) * std::size_t(surface->h) * 4 + entry.text.size();
    surface.reset();
    draw(entry.texture.get());
    if (entry.bytes > kTextCacheBytes)
        return;
    m_text_bytes += entry.bytes;
    m_texts.push_front(std::move(entry));
    m_text_index.emplace(m_texts.front().key(), m_texts.begin());
    while (m_text_bytes > kTextCacheBytes) {
        m_text_bytes -= m_texts.back().bytes;
        m_text_index.erase(m_texts.back().key());
        m_texts.pop_back();
    }
}

void Canvas::picture(const Picture& picture, const SDL_Rect& dst)
{
    auto it = m_pictures_drawn.find(&picture);
    if (it == m_pictures_drawn.end()) {
        TexturePtr texture(SDL_CreateTextureFromSurface(m_renderer, picture.surface.get()));
        if (!texture)
            return;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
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
    if (out && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0)
        return nullptr;
    return out;
}

// --- Screens ----------------------------------------------------------------

void draw_button(Canvas& canvas, const SDL_Rect& r, std::string_view caption, TTF_Font* font, ButtonLook look)
{
    const bool enabled = !has(look, ButtonLook::Disabled);
    const bool focused = has(look, ButtonLook::Focused);
    const bool pressed = has(look, ButtonLook::Pressed);
    const int u = canvas.unit();
    SDL_Rect face = r;
    if (focused || pressed) {
        canvas.frame(r, kBlack, u);
        face = shrink(r, u);
    }
    canvas.fill(face, sys(kFace));
    if (pressed) {
        canvas.frame(face, sys(kShadow), u);
    } else {
        canvas.bevel(face, sys(kHighlight), sys(kDarkShadow), u);
        canvas.bevel(shrink(face, u), sys(kLight), sys(kShadow), u);
    }
    const SDL_Rect text_area = shrink(face, 2 * u);
    const int offset = pressed ? u : 0;
    if (enabled) {
        centred_text(canvas, font, caption, text_area, sys(kButtonText), offset, offset);
    } else {
        centred_text(canvas, font, caption, text_area, sys(kHighlight), u, u);
        centred_text(canvas, font, caption, text_area, sys(kGrayText));
    }
    if (focused)
        canvas.dotted_frame(shrink(face, 3 * u), kBlack);
}


SDL_Point window_size(const WindowSpec& window, float scale)
{
    return SDL_Point { scaled_pixels(window.width, scale), scaled_pixels(window.height, scale) };
}

void paint_screen(Canvas& canvas, const Screen& screen, ViewState& view)
{
    SDL_Renderer* r = canvas.renderer();
    const SDL_Color back = to_sdl(screen.window().back_color);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, back.r, back.g, back.b, 255);
    SDL_RenderClear(r);
    const Widget* focused = screen.focus() >= 0 ? &screen.widgets()[screen.focus()] : nullptr;
    for (const Widget* w : screen.stacking_order()) {
        if (!w->props.visible || !screen.on_shown_page(*w))
            continue;
        switch (w->kind) {
        case WidgetKind::Label: draw_label(canvas, *w); break;
        case WidgetKind::Image: draw_image(canvas, *w); break;
        case WidgetKind::Line: draw_line(canvas, *w); break;
        case WidgetKind::CommandButton: {
            ButtonLook look = w->props.enabled ? ButtonLook::Normal : ButtonLook::Disabled;
            if (w == focused && w->takes_focus())
                look = look | ButtonLook::Focused;
            if (screen.pressed() == w->name && w->props.enabled)
                look = look | ButtonLook::Pressed;
            draw_button(canvas, canvas.rect(w->props.left, w->props.top, w->props.width, w->props.height),
                w->props.caption, canvas.fonts().font(w->props.font), look);
            break;
        }
        case WidgetKind::TextBox: draw_text_box(canvas, *w, w == focused, view.first_shown[w->name]); break;
        case WidgetKind::TabStrip: draw_tab_strip(canvas, *w, screen.tab_page(), w == focused); break;
        case WidgetKind::Timer:
        case WidgetKind::MediaPlayer: break;
        }
    }
}

std::string view_key(const Screen& screen, const ViewState&)
{
    std::ostringstream key;
    key << screen.focus() << '|' << screen.tab_page() << '|' << screen.pressed() << '\n';
    for (const Widget& w : screen.widgets()) {
        if (w.kind == WidgetKind::Timer || w.kind == WidgetKind::MediaPlayer)
            continue;
        const Props& p = w.props;
        key << p.visible << p.enabled << p.border_style << ' ' << p.left << ' ' << p.top << ' ' << p.width << ' '
            << p.height << ' ' << p.caption.size() << ':' << p.caption << ' ' << p.text.size() << ':'
            << w.text_edits << ' ' << w.caret << ' ' << w.anchor << '\n';
    }
    return key.str();
}

std::size_t text_box_offset_at(Canvas& canvas, const Widget& box, const ViewState& view, int x)
{
    const auto scrolled = view.first_shown.find(box.name);
    const TextBoxView v = text_box_view(canvas, box, scrolled == view.first_shown.end() ? 0 : scrolled->second);
    if (!v.font)
        return 0;
    if (x < v.inner.x)
        return text_box::char_before(v.text, v.first);
    if (x >= v.inner.x + v.inner.w)
        return text_box::char_after(v.text, fit_after(canvas, v, v.first, v.inner.w - 2 * canvas.unit()));
    // The boundary nearest to x: the last one left of it, or the next.
    const std::size_t left = fit_after(canvas, v, v.first, x - v.x);
    const std::size_t right = text_box::char_after(v.text, left);
    if (right == left)
        return left;
    return x - x_of(canvas, v, left) <= x_of(canvas, v, right) - x ? left : right;
}

} // namespace valdrin::sdl
