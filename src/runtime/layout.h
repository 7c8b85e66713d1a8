// A screen as the game defines it: window attributes, the layout table of its
// widgets, and the table that binds its handlers to events by name.
//
// Each screen file under src/screens holds one `ScreenDefinition`. The
// runtime checks every definition when the catalogue is built: an unknown
// widget in a handler row, a duplicate name or an event the widget kind
// cannot raise is a programming error reported at once with the screen's name.
#pragma once

#include "types.h"
#include "widget.h"

#include <functional>
#include <string_view>
#include <vector>

namespace valdrin {

class Runtime;

enum class Border { None, Fixed, Sizable };

enum class Event { Click, MouseMove, Timer, Load, Unload };

std::string_view to_string(Event event);

// What runs for one event of one widget. It may capture, so that an engine
// can bind the same handlers for each screen it drives.
using Handler = std::function<void(Runtime&)>;

// The widget name of the screen's own events (Load and Unload).
inline constexpr std::string_view kForm = "Form";

struct HandlerBinding {
    std::string_view widget;  // kForm for Load and Unload
    Event event;
    Handler handler;
};

struct WindowSpec {
    std::string_view title;
    Border border;
    Twips width;
    Twips height;
    Color back_color { kButtonFace };
    std::string_view icon {};         // window icon asset; empty for none
    int mouse_pointer { 0 };          // 0 arrow, 99 the `mouse_icon` picture
    std::string_view mouse_icon {};   // pointer asset (.cur or .ico)
    bool place_centered { true };
};

// The rest of a handler that opened a message box, run once the player has
// closed it. It is bound by name so that a game kept with the box open
// knows, when it comes back, what is still to run.
struct AfterBoxBinding {
    std::string_view name;
    Handler after;
};

struct ScreenDefinition {
    std::string_view name;
    WindowSpec window;
    std::vector<WidgetSpec> widgets;
    std::vector<HandlerBinding> handlers;
    std::vector<AfterBoxBinding> after_box {};
};

// The binding of that name, or null.
const AfterBoxBinding* find_after_box(const ScreenDefinition& screen, std::string_view name);

} // namespace valdrin
