// A present screen: its window state and its live widgets, built from the
// screen's definition when it is first touched and destroyed by Unload.
#pragma once

#include "layout.h"
#include "widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdrin {

class Screen {
public:
    explicit Screen(const ScreenDefinition& definition);

    const ScreenDefinition& definition() const { return *m_definition; }
    std::string_view name() const { return m_definition->name; }
    const WindowSpec& window() const { return m_definition->window; }

    bool visible() const { return m_visible; }
    void set_visible() { m_visible = true; }
    // When a handler last showed the screen, counted from the start: a
    // kept game shows its windows again in this order, the last in front.
    std::uint64_t shown() const { return m_shown; }
    void set_shown(std::uint64_t order) { m_shown = order; }

    // Null when the screen has no widget of that name.
    Widget* find(std::string_view widget_name);
    const Widget* find(std::string_view widget_name) const;
    std::vector<Widget>& widgets() { return m_widgets; }
    const std::vector<Widget>& widgets() const { return m_widgets; }
    // Indexes into widgets() of the timers, the only widgets that tick: the
    // clock looks at these alone on every tick.
    const std::vector<int>& timers() const { return m_timers; }

    // Pointer: 0 the arrow, 99 the picture. `mouse_icon_file` is the file a
    // handler loaded it from, empty while it is the layout's own picture.
    int mouse_pointer() const { return m_mouse_pointer; }
    const std::string& mouse_icon_file() const { return m_mouse_icon_file; }
    void set_mouse_icon_file(std::string file) { m_mouse_icon_file = std::move(file); }
    void set_mouse_pointer(int mode) { m_mouse_pointer = mode; }
    // The picture the pointer shows over this screen, none for the arrow:
    // the file a handler loaded, else the layout's own pointer picture.
    struct PointerPicture {
        std::string_view name;
        bool loaded_file;
    };
    std::optional<PointerPicture> pointer_picture() const
    {
        if (m_mouse_pointer != 99)
            return std::nullopt;
        if (!m_mouse_icon_file.empty())
            return PointerPicture { m_mouse_icon_file, true };
        return PointerPicture { window().mouse_icon, false };
    }

    // Keyboard focus: index into widgets(), or -1.
    int focus() const { return m_focus; }
    void set_focus(int index) { m_focus = index; }
    // Focusable widgets in tab order.
    std::vector<int> tab_order() const;

    // Widgets in drawing order, bottom first: labels, pictures and lines in
    // layout order (later rows on top), then buttons and text boxes.
    std::vector<const Widget*> stacking_order() const;
    // The topmost visible widget under a point of the client area, or null.
    // Lines, timers and sound players never take the pointer; a tab strip
    // takes it where no widget of its page lies above it.
    const Widget* widget_at(Twips x, Twips y) const;

    // The tab strip page the player has selected (the shop's); widgets on
    // the other pages are out of sight, out of the pointer's and the
    // keyboard's reach.
    int tab_page() const { return m_tab_page; }
    void set_tab_page(int page) { m_tab_page = page; m_dirty = true; }
    bool on_shown_page(const Widget& w) const { return w.props.tab_page < 0 || w.props.tab_page == m_tab_page; }

    // The button held down with the pointer over it ("" for none): the
    // player sees it pressed, though no handler knows of it yet.
    const std::string& pressed() const { return m_pressed; }
    void set_pressed(std::string_view widget)
    {
        if (m_pressed != widget) {
            m_pressed = widget;
            m_dirty = true;
        }
    }

    bool dirty() const { return m_dirty; }
    void set_dirty(bool dirty) { m_dirty = dirty; }

private:
    const ScreenDefinition* m_definition;
    std::vector<Widget> m_widgets;
    std::vector<int> m_timers;
    // Widgets by a number made of their name, in an open-addressed table
    // twice their count or more: handlers look widgets up by name many
    // times a second, and find() compares whole names only where these
    // numbers match.
    struct NameSlot {
        std::uint64_t key { 0 };
        int widget { -1 };
    };
    std::vector<NameSlot> m_name_slots;
    int m_name_shift { 64 };
    bool m_visible { false };
    std::uint64_t m_shown { 0 };
    int m_mouse_pointer { 0 };
    std::string m_mouse_icon_file {};
    int m_focus { -1 };
    int m_tab_page { 0 };
    std::string m_pressed {};
    bool m_dirty { true };
};

} // namespace valdrin
