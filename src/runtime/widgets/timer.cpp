// Timer: unseen; while enabled with an Interval above 0 it ticks every
// Interval ms. Its schedule is the runtime's (runtime.cpp, widget_ref.cpp).
#include "runtime/runtime.h"
#include "runtime/widgets/properties.h"

namespace valdrin {

namespace {

const PropertyRule kProperties[] = {
    widgets::kEnabled,
    { "Interval", PropertyRule::Access::ReadWrite, Trace::Form::Literal,
        [](const Screen&, const Widget& w) { return std::to_string(w.props.interval); },
        [](WidgetRef& ref, std::string_view v) {
            ref.set_interval(static_cast<long long>(widgets::parse_number(v)));
        } },
};
const Event kEvents[] = { Event::Timer };

} // namespace

extern const WidgetClass kTimerClass {
    .name = "Timer",
    .properties = kProperties,
    .events = kEvents,
};

} // namespace valdrin
