#include "screen.h"

#include <algorithm>

namespace valdrin {

Screen::Screen(const ScreenDefinition& definition)
    : m_definition(&definition)
    , m_mouse_pointer(definition.window.mouse_pointer)
{
    m_widgets.reserve(definition.widgets.size());
    for (const WidgetSpec& spec : definition.widgets) {
        if (spec.kind == WidgetKind::Timer)
            m_timers.push_back(int(m_widgets.size()));
        m_widgets.push_back(Widget { spec.kind, std::string(spec.name), spec.props });
    }
    const auto order = tab_order();
    m_focus = order.empty() ? -1 : order.front();
}

Widget* Screen::find(std::string_view widget_name)
{
    for (Widget& w : m_widgets)
        if (w.name == widget_name)
            return &w;
    return nullptr;
}

const Widget* Screen::find(std::string_view widget_name) const
{
    return const_cast<Screen*>(this)->find(widget_name);
}

std::vector<int> Screen::tab_order() const
{
    std::vector<int> order;
    for (int i = 0; i < int(m_widgets.size()); ++i)
        if (m_widgets[i].takes_focus() && on_shown_page(m_widgets[i]))
            order.push_back(i);
    // Rows with an explicit tab index come first, in that order; the rest
    // follow in layout order.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const int ta = m_widgets[a].props.tab_index;
        const int tb = m_widgets[b].props.tab_index;
        if ((ta < 0) != (tb < 0))
            return ta >= 0;
        return ta >= 0 && ta < tb;
    });
    return order;
}

static bool drawn_above_graphics(WidgetKind kind)
{
    return kind == WidgetKind::CommandButton || kind == WidgetKind::TextBox;
}

std::vector<const Widget*> Screen::stacking_order() const
{
    std::vector<const Widget*> order;
    for (const Widget& w : m_widgets)
        if (!drawn_above_graphics(w.kind))
            order.push_back(&w);
    for (const Widget& w : m_widgets)
        if (drawn_above_graphics(w.kind))
            order.push_back(&w);
    return order;
}

const Widget* Screen::widget_at(Twips x, Twips y) const
{
    const auto order = stacking_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Widget& w = **it;
        switch (w.kind) {
        case WidgetKind::Label:
        case WidgetKind::Image:
        case WidgetKind::CommandButton:
        case WidgetKind::TextBox:
        case WidgetKind::TabStrip:
            break;
        default:
            continue;
        }
        const Props& p = w.props;
        if (!p.visible || !on_shown_page(w))
            continue;
        if (x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height)
            return &w;
    }
    return nullptr;
}

} // namespace valdrin
