// MediaPlayer: an unseen sound player. Handlers set its properties, then
// write a Command ("Open", "Play", "Close") that the runtime performs at
// once (runtime::media_command).
#include "runtime/runtime.h"
#include "runtime/widgets/properties.h"

namespace valdrin {

namespace {

using Access = PropertyRule::Access;
using Form = Trace::Form;

const PropertyRule kProperties[] = {
    { "Notify", Access::Write, Form::Literal, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_notify(widgets::parse_bool(v)); } },
    { "Wait", Access::Write, Form::Literal, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_wait(widgets::parse_bool(v)); } },
    { "Shareable", Access::Write, Form::Literal, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_shareable(widgets::parse_bool(v)); } },
    { "DeviceType", Access::Write, Form::String, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_device_type(v); } },
    { "FileName", Access::Write, Form::String, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_file_name(v); } },
    { "Command", Access::Write, Form::String, nullptr,
        [](WidgetRef& ref, std::string_view v) { ref.set_command(v); } },
};

} // namespace

extern const WidgetClass kMediaPlayerClass {
    .name = "MediaPlayer",
    .properties = kProperties,
    .events = {},
};

} // namespace valdrin
