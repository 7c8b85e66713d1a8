// Widgets: the labels, pictures, buttons, timers, text box, lines, sound
// players and tab strip that a screen is made of.
//
// A layout row is a `WidgetSpec`; the live widget keeps the row's values in
// `props` and changes them as handlers write. Everything a handler can see of
// a widget is in `props`; the rest (timer schedule, sound player, text caret
// and selection) is the runtime's bookkeeping.
#pragma once

#include "types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valdrin {

// Every kind of widget, listed once. Each has one file under widgets/
// holding all that sets it apart (its `WidgetClass`).
#define VALDRIN_WIDGET_KINDS(X) X(Label) X(Image) X(CommandButton) X(Timer) X(TextBox) X(Line) X(MediaPlayer) X(TabStrip)

enum class WidgetKind {
#define VALDRIN_WIDGET_KIND_NAME(kind) kind,
    VALDRIN_WIDGET_KINDS(VALDRIN_WIDGET_KIND_NAME)
#undef VALDRIN_WIDGET_KIND_NAME
};

std::string_view to_string(WidgetKind kind);

// The starting properties of a widget. Designated initialisers must follow
// this declaration order. A property a row does not name keeps the default
// the game's layouts assume: visible, enabled, empty caption, no frame,
// Interval 0, a label in button face colours with left-aligned text.
struct Props {
    Twips left { 0 };
    Twips top { 0 };
    Twips width { 0 };
    Twips height { 0 };
    std::string caption {};
    bool visible { true };
    bool enabled { true };
    int interval { 0 };             // Timer, milliseconds
    std::string picture {};         // Image: asset file name of the embedded picture
    bool stretch { false };         // Image: scale the picture to the widget
    int border_style { 0 };         // Image: 1 draws a thin frame
    Color back_color { kButtonFace };
    Color fore_color { kButtonText };
    Font font {};
    Alignment alignment { Alignment::Left };
    Twips x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 };  // Line end points
    Color line_color { 0 };
    int tab_index { -1 };           // keyboard order; -1 follows the layout order
    int tab_page { -1 };            // Shop: the tab strip page that holds the widget
    std::string text {};            // TextBox
};

struct WidgetSpec {
    WidgetKind kind;
    std::string_view name;
    Props props {};
};

// What a `MediaPlayer` holds: the properties written before a command and the
// sound it has open. `sound` is the audio device's handle, 0 when silent.
struct MediaPlayerState {
    bool notify { false };
    bool wait { false };
    bool shareable { false };
    std::string device_type {};
    std::string file_name {};
    std::optional<std::string> open_file {};  // set between "Open" and "Close"
    bool played { false };  // "Play" came after the last "Open"
    std::uint64_t sound { 0 };
};

struct Widget {
    WidgetKind kind;
    std::string name;
    Props props;
    std::optional<Millis> next_tick {};  // Timer: when it ticks next while counting
    std::uint64_t tick_order { 0 };      // Timer: breaks ties between equal deadlines
    MediaPlayerState player {};
    std::size_t caret { 0 };             // TextBox: byte offset of the caret in `text`
    std::size_t anchor { 0 };            // TextBox: the selection's other end; the caret's own when none
    std::uint64_t text_edits { 0 };      // TextBox: how often `text` changed, so that windows need not compare it
    std::size_t first_shown { 0 };       // TextBox: byte offset of the first character in view (its scroll)

    bool counting() const { return next_tick.has_value(); }
    // Whether the keyboard can reach it now: a kind that takes the focus,
    // visible and enabled.
    bool takes_focus() const;
};

} // namespace valdrin
