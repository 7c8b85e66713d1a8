/*
 * Builds a screen's widgets from its definition and finds them by name through an open-addressing
 * table of key and index slots, filled once in the constructor and probed linearly by find. It
 * also derives the keyboard tab order, which picks the first focused widget, and the stacking
 * order that widget_at walks to find what lies under a point.
 */
#include "screen.h"

#include "widget_class.h"

#include <algorithm>

namespace valdrin {

namespace {

// A name's length, its first four bytes and its last three in one number:
// widgets of one screen mostly differ in their ends (Command1, Command6).
std::uint64_t name_key(std::string_view name)
{
    const std::size_t n = name.size();
    const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(name[i])); };
    // Names of 255 bytes or more share one length byte; differing names can share a key, so find
    // also compares the names.
    std::uint64_t key = std::uint64_t(std::min<std::size_t>(n, 255)) << 56;
    for (std::size_t i = 0; i < 4 && i < n; ++i)
        key |= byte(i) << (8 * i);
    for (std::size_t i = 0; i < 3 && i < n; ++i)
        key |= byte(n - 1 - i) << (32 + 8 * i);
    return key;
}

// Where a key's search begins in a table of 2^(64 - shift) slots.
std::size_t first_slot(std::uint64_t key, int shift)
{
    // A shift of 64 means a one-slot table, and shifting a 64-bit value by 64 is undefined, so
    // that case returns slot 0.
    return shift >= 64 ? 0 : std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
}

} // namespace

Screen::Screen(const ScreenDefinition& definition)
    : m_definition(&definition)
    , m_mouse_pointer(definition.window.mouse_pointer)
{
    m_widgets.reserve(definition.widgets.size());
    std::size_t slots = 1;
    // Each doubling lowers the shift by one, keeping 2^(64 - shift) slots. Five widgets give 16
    // slots. With at least twice as many slots as widgets, a probe always reaches an empty slot.
    while (slots < 2 * definition.widgets.size()) {
        slots *= 2;
        --m_name_shift;
    }
    m_name_slots.resize(slots);
    for (const WidgetSpec& spec : definition.widgets) {
        const int index = int(m_widgets.size());
        if (widget_class(spec.kind).raises(Event::Timer))
            m_timers.push_back(index);
        const std::uint64_t key = name_key(spec.name);
        std::size_t slot = first_slot(key, m_name_shift);
        // Collisions take the next slot, wrapping at the end of the table, as find expects.
        while (m_name_slots[slot].widget >= 0)
            slot = (slot + 1) & (slots - 1);
        m_name_slots[slot] = NameSlot { key, index };
        m_widgets.push_back(Widget { spec.kind, std::string(spec.name), spec.props });
    }
    const auto order = tab_order();
    // -1 means no widget takes focus.
    m_focus = order.empty() ? -1 : order.front();
}

Widget* Screen::find(std::string_view widget_name)
{
    const std::uint64_t key = name_key(widget_name);
    const std::size_t mask = m_name_slots.size() - 1;
    // A slot with a negative widget ends the search.
    for (std::size_t slot = first_slot(key, m_name_shift);; slot = (slot + 1) & mask) {
        const NameSlot& s = m_name_slots[slot];
        if (s.widget < 0)
            return nullptr;
        if (s.key == key && m_widgets[std::size_t(s.widget)].name == widget_name)
            return &m_widgets[std::size_t(s.widget)];
    }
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
        // Tab indexes 2, -1, 0 order as 0, 2, -1, with every negative index kept in layout order.
        return ta >= 0 && ta < tb;
    });
    return order;
}

std::vector<const Widget*> Screen::stacking_order() const
{
    std::vector<const Widget*> order;
    // Later layers come later, so controls lie above graphics.
    for (const Layer layer : { Layer::None, Layer::Graphics, Layer::Controls })
        for (const Widget& w : m_widgets)
            if (widget_class(w.kind).layer == layer)
                order.push_back(&w);
    return order;
}

const Widget* Screen::widget_at(Twips x, Twips y) const
{
    const auto order = stacking_order();
    // The walk runs from the top down, so a covered widget never wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Widget& w = **it;
        if (!widget_class(w.kind).takes_pointer)
            continue;
        const Props& p = w.props;
        if (!p.visible || !on_shown_page(w))
            continue;
        // Edges are half-open: left 100 and width 50 cover x 100 through 149.
        if (x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height)
            return &w;
    }
    return nullptr;
}

} // namespace valdrin
