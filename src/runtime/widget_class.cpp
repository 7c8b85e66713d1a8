/*
 * Looks up each widget kind's class and defines the property rules every kind shares. The kind
 * list macro declares one WidgetClass constant per kind and builds a table in enum order.
 * widget_class indexes that table by the enum value, and to_string and takes_focus both go through
 * it. Property lookup tries the kind's own rules before the read-only common set, so a kind may
 * replace a common name with a writable rule. The parsing helpers throw std::invalid_argument
 * naming the form they expected.
 */
#include "widget_class.h"

#include "decimal.h"

#include "runtime.h"
#include "runtime/widgets/properties.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace valdrin {

#define VALDRIN_WIDGET_CLASS_DECLARE(kind) extern const WidgetClass k##kind##Class;
VALDRIN_WIDGET_KINDS(VALDRIN_WIDGET_CLASS_DECLARE)
#undef VALDRIN_WIDGET_CLASS_DECLARE

const WidgetClass& widget_class(WidgetKind kind)
{
    // Both this table and WidgetKind come from the same macro, so entry i belongs to the kind with
    // value i.
    static const WidgetClass* const classes[] = {
#define VALDRIN_WIDGET_CLASS_ENTRY(kind) &k##kind##Class,
        VALDRIN_WIDGET_KINDS(VALDRIN_WIDGET_CLASS_ENTRY)
#undef VALDRIN_WIDGET_CLASS_ENTRY
    };
    return *classes[std::size_t(kind)];
}

std::string_view to_string(WidgetKind kind)
{
    return widget_class(kind).name;
}

bool Widget::takes_focus() const
{
    // The kind must take the focus, and the widget must be both visible and enabled.
    return widget_class(kind).takes_focus && props.visible && props.enabled;
}

bool WidgetClass::raises(Event event) const
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

namespace widgets {

std::string bool_text(bool value) { return value ? "true" : "false"; }

// Only the exact lowercase words are accepted; "True" or "1" throws.
bool parse_bool(std::string_view text)
{
    if (text != "true" && text != "false")
        throw std::invalid_argument("true or false");
    return text == "true";
}

double parse_number(std::string_view text)
{
    const std::optional<double> v = read_decimal(text);
    // A text read_decimal rejects throws instead of yielding a value.
    if (!v)
        throw std::invalid_argument("a number");
    return *v;
}

using Access = PropertyRule::Access;
using Form = Trace::Form;

// These writable rules are for kinds to list among their own properties. kCommon reuses their text
// getters for read-only access.
const PropertyRule kCaption { "Caption", Access::ReadWrite, Form::String,
    [](const Screen&, const Widget& w) { return w.props.caption; },
    [](WidgetRef& ref, std::string_view v) { ref.set_caption(v); } };
const PropertyRule kVisible { "Visible", Access::ReadWrite, Form::Literal,
    [](const Screen&, const Widget& w) { return bool_text(w.props.visible); },
    [](WidgetRef& ref, std::string_view v) { ref.set_visible(parse_bool(v)); } };
const PropertyRule kEnabled { "Enabled", Access::ReadWrite, Form::Literal,
    [](const Screen&, const Widget& w) { return bool_text(w.props.enabled); },
    [](WidgetRef& ref, std::string_view v) { ref.set_enabled(parse_bool(v)); } };
const PropertyRule kLeft { "Left", Access::ReadWrite, Form::Literal,
    [](const Screen&, const Widget& w) { return twips_text(w.props.left); },
    [](WidgetRef& ref, std::string_view v) { ref.move(static_cast<Twips>(parse_number(v))); } };
// Writing Top passes the current left back to move along with the new top.
const PropertyRule kTop { "Top", Access::ReadWrite, Form::Literal,
    [](const Screen&, const Widget& w) { return twips_text(w.props.top); },
    [](WidgetRef& ref, std::string_view v) { ref.move(ref.left(), static_cast<Twips>(parse_number(v))); } };

// What can be read of every widget, whatever its kind: a handler may look
// at any widget's caption, flags and place.
const PropertyRule kCommon[] = {
    { "Caption", Access::Read, Form::String, kCaption.text },
    { "Visible", Access::Read, Form::Literal, kVisible.text },
    { "Enabled", Access::Read, Form::Literal, kEnabled.text },
    { "Left", Access::Read, Form::Literal, kLeft.text },
    { "Top", Access::Read, Form::Literal, kTop.text },
    { "Width", Access::Read, Form::Literal, [](const Screen&, const Widget& w) { return twips_text(w.props.width); } },
    { "Height", Access::Read, Form::Literal,
        [](const Screen&, const Widget& w) { return twips_text(w.props.height); } },
};

} // namespace widgets

// The first match wins, with the kind's own rules before the common ones. The result points into
// static tables and is null when no rule has the name.
const PropertyRule* WidgetClass::property(std::string_view name) const
{
    for (const PropertyRule& rule : properties)
        if (rule.name == name)
            return &rule;
    for (const PropertyRule& rule : widgets::kCommon)
        if (rule.name == name)
            return &rule;
    return nullptr;
}

} // namespace valdrin
