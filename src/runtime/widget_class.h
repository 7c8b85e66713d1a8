// What sets one kind of widget apart, in one place: the properties handlers
// read and write (and how the trace and the scenario scripts read them),
// the events it raises, whether the pointer and the keyboard reach it, what
// a press, a drag and a key do to it, and how it looks.
//
// Each kind is one file under widgets/, defining its `WidgetClass`; the
// kinds are listed once, in VALDRIN_WIDGET_KINDS (widget.h). The runtime,
// the start-up checks of the layouts, the drawing and the scenario runner
// ask the widget's class rather than its kind.
#pragma once

#include "layout.h"
#include "trace.h"
#include "widget.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace valdrin {

class Screen;
class WidgetRef;
class WidgetPainter;

// Shift and Ctrl held with a key or a press.
enum class KeyMods : unsigned { None = 0, Shift = 1, Ctrl = 2 };
constexpr KeyMods operator|(KeyMods a, KeyMods b) { return KeyMods(unsigned(a) | unsigned(b)); }
constexpr bool held(KeyMods mods, KeyMods key) { return (unsigned(mods) & unsigned(key)) != 0; }

// The keys the game answers to. Letters come as typed text; A, C, V and X
// count only with Ctrl, as the text box's select all, copy, paste and cut.
enum class Key { Return, Escape, Tab, Space, BackSpace, Delete, Left, Right, Home, End, Insert, A, C, V, X };

// One property as handlers and scripts name it ("Caption").
struct PropertyRule {
    enum class Access { Read, ReadWrite, Write };
    std::string_view name;
    Access access { Access::ReadWrite };
    Trace::Form form { Trace::Form::Literal };  // how the trace writes its value
    // Its value as the scripts' `expect` reads it; null when it cannot be read.
    std::string (*text)(const Screen&, const Widget&) { nullptr };
    // A script's `set`, as a handler's write: the value as text, parsed
    // here. Throws std::invalid_argument naming what it wanted.
    void (*write)(WidgetRef&, std::string_view value) { nullptr };

    bool readable() const { return access != Access::Write; }
    bool writable() const { return access != Access::Read; }
};

// Where a kind is drawn: not at all, with the graphics (labels, pictures,
// lines, in layout order), or above them (buttons and text boxes).
enum class Layer { None, Graphics, Controls };

// How a widget is drawn besides its properties.
struct WidgetLook {
    bool focused { false };
    bool pressed { false };  // held down with the pointer over it
    int tab_page { 0 };      // the page the screen's tab strip shows
};

// Where the pointer is, in twips of the screen's client area.
struct PointerAt {
    Twips x { 0 };
    Twips y { 0 };
    KeyMods mods { KeyMods::None };
    int clicks { 1 };  // 2 for the second press of a double-click
};

// What the player's input on a widget may do to the game; the runtime
// gives it.
class WidgetInput {
public:
    // Runs the widget's Click handler, as a click of the player's.
    virtual void click(Screen& screen, const Widget& widget) = 0;
    virtual void change_tab(Screen& screen, const Widget& strip, int page) = 0;
    // The byte offset of a text box's text under a point.
    virtual std::size_t text_offset(const Widget& box, Twips x) = 0;
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(std::string_view text) = 0;

protected:
    ~WidgetInput() = default;
};

// What a press does with the pointer: nothing more, or hold the widget
// until the button comes up (a release over it is then a click).
enum class Hold { No, Yes };

struct WidgetClass {
    std::string_view name;
    std::span<const PropertyRule> properties;
    std::span<const Event> events;
    Layer layer { Layer::None };
    bool takes_pointer { false };  // a point inside it finds it, covering what lies below
    bool takes_focus { false };    // while visible and enabled
    void (*draw)(WidgetPainter&, Widget&, const WidgetLook&) { nullptr };
    // The left button going down on it while visible and enabled.
    Hold (*press)(WidgetInput&, Screen&, Widget&, const PointerAt&) { nullptr };
    // The pointer moving while it holds the widget; `over` whether it is
    // over the widget now.
    void (*drag)(WidgetInput&, Screen&, Widget&, const PointerAt&, bool over) { nullptr };
    // A key while it has the focus.
    void (*key)(WidgetInput&, Screen&, Widget&, Key, KeyMods) { nullptr };
    // Text typed while it has the focus.
    void (*type)(Screen&, Widget&, std::string_view) { nullptr };

    bool raises(Event event) const;
    // The kind's own property of that name, else one every widget can be
    // read for; null when there is none.
    const PropertyRule* property(std::string_view name) const;
};

const WidgetClass& widget_class(WidgetKind kind);

} // namespace valdrin
