/*
 * Validates screen definitions as they are added and indexes them by name. add runs every check
 * before it stores anything, so a definition that throws leaves the catalogue unchanged. The
 * checks go in order: the screen's name, its widgets, its tab pages, its handler table, then its
 * message-box sequels. The first problem throws a ProgrammingError prefixed with the screen's
 * name. The catalogue keeps only the definition's address and a view of its name, so each
 * definition must outlive it.
 */
#include "catalog.h"

#include "errors.h"
#include "tab_strip.h"
#include "widget_class.h"

#include <algorithm>
#include <set>
#include <string>

namespace valdrin {

std::string_view to_string(Event event)
{
    switch (event) {
    case Event::Click: return "Click";
    case Event::MouseMove: return "MouseMove";
    case Event::Timer: return "Timer";
    case Event::Load: return "Load";
    case Event::Unload: return "Unload";
    }
    // Reached only for a value outside the named enumerators, such as one cast from an integer.
    return "?";
}

static void fail(std::string_view screen, const std::string& what)
{
    throw ProgrammingError(std::string(screen) + ": " + what);
}

void ScreenCatalog::add(const ScreenDefinition& def)
{
    if (def.name.empty())
        fail(def.name, "a screen needs a name");
    if (m_screens.contains(def.name))
        fail(def.name, "defined twice");

    // Holds views into the widgets' own names, and a failed insert marks a duplicate. kForm is
    // refused as a widget name because handlers use it to mean the screen itself.
    std::set<std::string_view> names;
    for (const WidgetSpec& w : def.widgets) {
        if (w.name.empty() || w.name == kForm)
            fail(def.name, "a widget needs a name of its own");
        if (!names.insert(w.name).second)
            fail(def.name, "two widgets named '" + std::string(w.name) + "'");
    }

    check_tab_pages(def);

    // Keyed on widget and event, so one widget may have several handlers as long as each event is
    // bound only once.
    std::set<std::pair<std::string_view, Event>> bound;
    for (const HandlerBinding& h : def.handlers) {
        const std::string what = std::string(h.widget) + " " + std::string(to_string(h.event));
        if (!h.handler)
            fail(def.name, "no function for " + what);
        if (!bound.insert({ h.widget, h.event }).second)
            fail(def.name, "two handlers for " + what);
        if (h.widget == kForm) {
            if (h.event != Event::Load && h.event != Event::Unload)
                fail(def.name, "the screen itself raises only Load and Unload, not " + what);
            continue;
        }
        // Linear search; the earlier loop has already made widget names unique, so at most one
        // widget can match.
        const auto it = std::find_if(
            def.widgets.begin(), def.widgets.end(), [&](const WidgetSpec& w) { return w.name == h.widget; });
        if (it == def.widgets.end())
            fail(def.name, "no widget '" + std::string(h.widget) + "' for the handler of " + what);
        if (!widget_class(it->kind).raises(h.event))
            fail(def.name, "a " + std::string(to_string(it->kind)) + " has no " + std::string(to_string(h.event))
                    + " event (" + what + ")");
    }
    std::set<std::string_view> after_names;
    for (const AfterBoxBinding& a : def.after_box) {
        if (a.name.empty() || !a.after)
            fail(def.name, "what follows a message box needs a name and a function");
        if (!after_names.insert(a.name).second)
            fail(def.name, "two sequels to message boxes named '" + std::string(a.name) + "'");
    }
    m_screens.emplace(def.name, &def);
}

const AfterBoxBinding* find_after_box(const ScreenDefinition& screen, std::string_view name)
{
    // Returns the first sequel with that name, which add has made the only one, or null. The
    // pointer points into the screen's own vector.
    for (const AfterBoxBinding& a : screen.after_box)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::vector<std::string_view> ScreenCatalog::names() const
{
    std::vector<std::string_view> out;
    // std::map keeps its keys ordered, so the names come out sorted by byte comparison of the
    // views.
    for (const auto& [name, definition] : m_screens)
        out.push_back(name);
    return out;
}

const ScreenDefinition* ScreenCatalog::find(std::string_view name) const
{
    const auto it = m_screens.find(name);
    return it == m_screens.end() ? nullptr : it->second;
}

} // namespace valdrin
