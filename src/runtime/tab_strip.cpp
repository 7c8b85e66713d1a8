// The tab strip's geometry, and the player selecting a page: a click on a
// tab, or Left and Right while the strip has the keyboard focus.
#include "tab_strip.h"

#include "runtime.h"

#include <algorithm>

namespace valdrin {

// Splits on '|'. The loop stops once nothing is left, so "A|B|" gives two tabs, while "|A" gives
// an empty first tab and an empty caption gives none.
std::vector<std::string> tab_captions(std::string_view caption)
{
    std::vector<std::string> out;
    while (!caption.empty()) {
        const std::size_t bar = caption.find('|');
        out.emplace_back(caption.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        caption.remove_prefix(bar + 1);
    }
    return out;
}

TabBox tab_box(const Widget& strip, int page)
{
    const Props& p = strip.props;
    // At least 1, so an empty caption does not divide by zero.
    const int count = std::max<int>(1, int(tab_captions(p.caption).size()));
    // Each edge is computed from its own page number, so neighbouring tabs share edges with no gap
    // or overlap: a width of 3000 with 4 tabs puts page 1 from 750 to 1500.
    const Twips left = p.left + p.width * Twips(page) / Twips(count);
    const Twips right = p.left + p.width * Twips(page + 1) / Twips(count);
    return TabBox { left, p.top, right - left, kTabRowHeight };
}

int tab_at(const Widget& strip, Twips x, Twips y)
{
    // With no tabs the loop does not run and the result is -1.
    const int count = int(tab_captions(strip.props.caption).size());
    for (int page = 0; page < count; ++page) {
        const TabBox b = tab_box(strip, page);
        // The test is half-open, so a point on a shared edge belongs to the tab on its right.
        if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height)
            return page;
    }
    return -1;
}

int tab_named(const Widget& strip, std::string_view caption)
{
    const auto captions = tab_captions(strip.props.caption);
    const auto it = std::find(captions.begin(), captions.end(), caption);
    return it == captions.end() ? -1 : int(it - captions.begin());
}

void check_tab_pages(const ScreenDefinition& definition)
{
    const WidgetSpec* strip = nullptr;
    for (const WidgetSpec& w : definition.widgets)
        if (w.kind == WidgetKind::TabStrip) {
            if (strip)
                throw ProgrammingError(std::string(definition.name) + ": a screen has one tab strip at most");
            strip = &w;
        }
    // Without a strip there are no pages, so any widget that names a page fails the check.
    const int pages = strip ? int(tab_captions(strip->props.caption).size()) : 0;
    for (const WidgetSpec& w : definition.widgets) {
        if (w.props.tab_page < 0)
            continue;
        if (w.kind == WidgetKind::TabStrip)
            throw ProgrammingError(std::string(definition.name) + ": the tab strip lies on none of its own pages");
        if (w.props.tab_page >= pages)
            throw ProgrammingError(std::string(definition.name) + ": " + std::string(w.name) + " lies on page "
                + std::to_string(w.props.tab_page) + ", which no tab strip of the screen has");
    }
}

// --- The player ----------------------------------------------------------------

void Runtime::select_tab(std::string_view screen_name, std::string_view strip_name, int page)
{
    dispatch([&] {
        Screen* s = find(screen_name);
        // An absent or hidden screen is ignored silently, but a wrong strip name or an
        // out-of-range page is a ProgrammingError.
        if (!s || !s->visible())
            return;
        const Widget* strip = s->find(strip_name);
        if (!strip || strip->kind != WidgetKind::TabStrip)
            throw ProgrammingError(std::string(screen_name) + ": no tab strip '" + std::string(strip_name) + "'");
        if (page < 0 || page >= int(tab_captions(strip->props.caption).size()))
            throw ProgrammingError(std::string(screen_name) + "." + std::string(strip_name) + " has no page "
                + std::to_string(page));
        // An invisible or disabled strip ignores the selection.
        if (strip->props.visible && strip->props.enabled)
            change_tab(*s, *strip, page);
    });
}

void Runtime::change_tab(Screen& screen, const Widget& strip, int page)
{
    // The selected tab takes the keyboard focus, which also takes it off a
    // widget of the page that goes out of sight.
    screen.set_focus(int(&strip - screen.widgets().data()));
    // The screen is redrawn even when the page stays the same, because the focus may have moved.
    screen.set_dirty(true);
    if (page == screen.tab_page())
        return;
    // set_tab_page marks the screen dirty itself, and the trace is written only for an actual
    // change of page.
    screen.set_tab_page(page);
    trace("tab", { { "screen", std::string(screen.name()) }, { "widget", strip.name },
                     { "page", std::to_string(page), Trace::Form::Literal },
                     { "caption", tab_captions(strip.props.caption)[std::size_t(page)] } });
}

} // namespace valdrin
