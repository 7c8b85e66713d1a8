// What a handler reads and writes on a widget: the properties, each checked
// against the widget's kind, written to the trace, and the media player's
// commands.
#include "runtime.h"

#include <algorithm>

namespace valdrin {

namespace {

// The longest interval a timer holds, in ms.
constexpr int kMaxInterval = 65535;

// Spells a flag as the text written to the trace.
std::string bool_text(bool b) { return b ? "true" : "false"; }

} // namespace

// Records one property write as a "set" trace entry naming the screen, widget, property and value;
// callers pass the value already turned into text.
void Runtime::written(const Screen& screen, const Widget& widget, std::string_view prop, std::string value)
{
    // With tracing off nothing is built, and the text the caller made is dropped.
    if (!tracing())
        return;
    // Numbers and flags are written as they stand, texts quoted: as the
    // widget's class says of the property.
    const PropertyRule* rule = widget_class(widget.kind).property(prop);
    // A property missing from the widget's class is still traced, quoted as a string.
    const Trace::Form form = rule ? rule->form : Trace::Form::String;
    trace("set", { { "screen", std::string(screen.name()) }, { "widget", widget.name },
                     { "prop", std::string(prop) }, { "value", std::move(value), form } });
}

// Finds the named widget without checking its kind; the property name is used only in the error
// message.
Widget* WidgetRef::resolve_any(std::string_view property)
{
    Widget* w = m_runtime.touch(m_screen).find(m_widget);
    // An unknown widget name throws a ProgrammingError; the caller never gets a null pointer from
    // here.
    if (!w)
        throw ProgrammingError(std::string(m_screen) + ": no widget '" + std::string(m_widget) + "' (for "
            + std::string(property) + ")");
    return w;
}

Widget* WidgetRef::resolve(std::string_view property, Access access)
{
    Widget* w = resolve_any(property);
    const PropertyRule* rule = widget_class(w->kind).property(property);
    // A class with no rule for the property fails both reads and writes.
    const bool allowed = rule && (access == Access::Write ? rule->writable() : rule->readable());
    // The message ends in "to write" only when the class has the property but cannot write it, as
    // with writing Tab on a TabStrip, whose rule is read-only.
    if (!allowed)
        throw ProgrammingError(std::string(m_screen) + "." + std::string(m_widget) + " is a "
            + std::string(to_string(w->kind)) + ", which has no " + std::string(property)
            + (rule ? " to write" : ""));
    return w;
}

Screen& WidgetRef::screen() const
{
    return *m_runtime.find(m_screen);
}

// Only a changed value is stored and marks the screen dirty, so writing the same value again
// causes no redraw; the caller writes the trace either way.
template <typename Field, typename Value> void WidgetRef::assign_drawn(Field& field, const Value& value)
{
    if (field == value)
        return;
    field = value;
    screen().set_dirty(true);
}

std::string WidgetRef::caption()
{
    const Widget* w = resolve("Caption", Access::Read);
    return w ? w->props.caption : std::string();
}

void WidgetRef::set_caption(std::string_view caption)
{
    Widget* w = resolve("Caption", Access::Write);
    if (!w)
        return;
    assign_drawn(w->props.caption, caption);
    // Traced after assigning, with the caption as given, even when it was unchanged.
    m_runtime.written(screen(), *w, "Caption", std::string(caption));
}

bool WidgetRef::visible()
{
    const Widget* w = resolve("Visible", Access::Read);
    return w && w->props.visible;
}

void WidgetRef::set_visible(bool visible)
{
    Widget* w = resolve("Visible", Access::Write);
    if (!w)
        return;
    assign_drawn(w->props.visible, visible);
    m_runtime.written(screen(), *w, "Visible", bool_text(visible));
}

bool WidgetRef::enabled()
{
    const Widget* w = resolve("Enabled", Access::Read);
    return w && w->props.enabled;
}

void WidgetRef::set_enabled(bool enabled)
{
    Widget* w = resolve("Enabled", Access::Write);
    if (!w)
        return;
    // Timers keep their schedule instead of being redrawn, so enabling or disabling one never
    // marks the screen dirty.
    if (widget_class(w->kind).raises(Event::Timer)) {
        // Enabling a running timer leaves its next tick where it was.
        if (enabled && !w->props.enabled) {
            w->props.enabled = true;
            // With a zero interval the timer is enabled but has no tick to count.
            if (w->props.interval > 0)
                m_runtime.start_counting(*w);
        } else if (!enabled) {
            w->props.enabled = false;
            // Disabling drops any pending tick.
            w->next_tick.reset();
        }
    } else {
        assign_drawn(w->props.enabled, enabled);
    }
    m_runtime.written(screen(), *w, "Enabled", bool_text(enabled));
}

int WidgetRef::interval()
{
    const Widget* w = resolve("Interval", Access::Read);
    return w ? w->props.interval : 0;
}

void WidgetRef::set_interval(long long interval)
{
    Widget* w = resolve("Interval", Access::Write);
    if (!w)
        return;
    // The shop can raise a world's time limit past the largest interval a
    // timer holds; the player keeps the longest limit instead of a crash.
    w->props.interval = static_cast<int>(std::clamp<long long>(interval, 0, kMaxInterval));
    // A new interval restarts counting on an enabled timer; on a disabled timer, or with zero, no
    // tick stays pending.
    if (w->props.enabled && w->props.interval > 0)
        m_runtime.start_counting(*w);
    else
        w->next_tick.reset();
    m_runtime.written(screen(), *w, "Interval", std::to_string(w->props.interval));
}

Twips WidgetRef::left()
{
    const Widget* w = resolve("Left", Access::Read);
    return w ? w->props.left : 0;
}

Twips WidgetRef::top()
{
    const Widget* w = resolve("Top", Access::Read);
    return w ? w->props.top : 0;
}

void WidgetRef::move(Twips left)
{
    Widget* w = resolve("Left", Access::Write);
    if (!w)
        return;
    assign_drawn(w->props.left, left);
    m_runtime.written(screen(), *w, "Left", twips_text(left));
}

void WidgetRef::move(Twips left, Twips top)
{
    // Write access is checked against Top; Left and Top are then both assigned, and Left is traced
    // before Top.
    Widget* w = resolve("Top", Access::Write);
    if (!w)
        return;
    assign_drawn(w->props.left, left);
    assign_drawn(w->props.top, top);
    m_runtime.written(screen(), *w, "Left", twips_text(left));
    m_runtime.written(screen(), *w, "Top", twips_text(top));
}

void WidgetRef::set_border_style(int style)
{
    Widget* w = resolve("BorderStyle", Access::Write);
    if (!w)
        return;
    assign_drawn(w->props.border_style, style);
    m_runtime.written(screen(), *w, "BorderStyle", std::to_string(style));
}

std::string_view WidgetRef::text()
{
    const Widget* w = resolve("Text", Access::Read);
    return w ? std::string_view(w->props.text) : std::string_view();
}

double WidgetRef::number()
{
    // The number is kept as caption text, so reading it goes through Caption's read rule and then
    // parsing.
    const Widget* w = resolve("Caption", Access::Read);
    return w ? parse_numeric_caption(w->props.caption) : 0.0;
}

void WidgetRef::set_number(double value)
{
    // Writing a number goes through set_caption, so it gets the same access check, redraw and
    // trace as a caption.
    set_caption(format_numeric_caption(value));
}

// --- MediaPlayer --------------------------------------------------------------

void WidgetRef::set_notify(bool notify)
{
    // The player's settings are not drawn, so none of these setters marks the screen dirty.
    if (Widget* w = resolve("Notify", Access::Write)) {
        w->player.notify = notify;
        m_runtime.written(screen(), *w, "Notify", bool_text(notify));
    }
}

void WidgetRef::set_wait(bool wait)
{
    if (Widget* w = resolve("Wait", Access::Write)) {
        w->player.wait = wait;
        m_runtime.written(screen(), *w, "Wait", bool_text(wait));
    }
}

void WidgetRef::set_shareable(bool shareable)
{
    if (Widget* w = resolve("Shareable", Access::Write)) {
        w->player.shareable = shareable;
        m_runtime.written(screen(), *w, "Shareable", bool_text(shareable));
    }
}

void WidgetRef::set_device_type(std::string_view type)
{
    if (Widget* w = resolve("DeviceType", Access::Write)) {
        w->player.device_type = type;
        m_runtime.written(screen(), *w, "DeviceType", std::string(type));
    }
}

void WidgetRef::set_file_name(std::string_view file)
{
    if (Widget* w = resolve("FileName", Access::Write)) {
        w->player.file_name = file;
        m_runtime.written(screen(), *w, "FileName", std::string(file));
    }
}

void WidgetRef::set_command(std::string_view command)
{
    // The command is not stored; the runtime carries it out at once with the settings written
    // before it.
    if (Widget* w = resolve("Command", Access::Write))
        m_runtime.media_command(screen(), *w, command);
}


// Carries out a player command, tracing it as a "sound" entry before any audio work.
void Runtime::media_command(Screen& screen, Widget& player, std::string_view command)
{
    MediaPlayerState& p = player.player;
    std::vector<Trace::Field> fields { { "screen", std::string(screen.name()) }, { "player", player.name },
        { "command", std::string(command) } };
    // Open closes any sound still open, then opens the current file name with the current device
    // type; only Open adds the file to the trace.
    if (command == "Open") {
        fields.push_back({ "file", p.file_name });
        trace("sound", std::move(fields));
        if (p.sound)
            m_platform.audio.close(p.sound);
        p.open_file = p.file_name;
        p.played = false;
        p.sound = m_platform.audio.open(p.file_name, p.device_type);
    } else if (command == "Play") {
        trace("sound", std::move(fields));
        // Play marks the player played only when a file has been opened, and it calls the audio
        // layer only when the handle is nonzero.
        p.played = p.open_file.has_value();
        if (p.sound)
            m_platform.audio.play(p.sound);
    } else if (command == "Close") {
        trace("sound", std::move(fields));
        if (p.sound)
            m_platform.audio.close(p.sound);
        // Close zeroes the handle and forgets the open file, so a later Play marks nothing played
        // until the next Open.
        p.sound = 0;
        p.open_file.reset();
        p.played = false;
    } else {
        // An unknown command throws before Notify and Wait are reset, so both stay set.
        throw ProgrammingError(std::string(screen.name()) + "." + player.name + ": unknown command '"
            + std::string(command) + "'");
    }
    // Notify and Wait apply to one command only.
    p.notify = false;
    p.wait = false;
}

} // namespace valdrin
