// How fast the runtime plays virtual time: ten minutes of an 11 ms and a
// 26 ms timer, each writing a caption, as the intro and the hub do.
#include "support/harness.h"

#include <chrono>
#include <cstdio>

using namespace valdrin;

namespace {

// Timer1's handler only makes Image1 visible, so the one caption that changes is Label1, which
// Timer2 raises by one on each of its ticks.
const ScreenDefinition kBench {
    .name = "INTRO",
    .window = { .title = "bench", .border = Border::None, .width = 12000, .height = 9000 },
    .widgets = {
        { WidgetKind::Timer, "Timer1", { .interval = 11 } },
        { WidgetKind::Timer, "Timer2", { .interval = 26 } },
        { WidgetKind::Label, "Label1", { .caption = "0" } },
        { WidgetKind::Image, "Image1", {} },
    },
    .handlers = {
        { "Timer1", Event::Timer, +[](Runtime& rt) { rt.widget("INTRO", "Image1").set_visible(true); } },
        { "Timer2", Event::Timer, +[](Runtime& rt) { rt.widget("INTRO", "Label1").add(1); } },
    },
};

} // namespace

int main()
{
    ScreenCatalog catalog;
    catalog.add(kBench);
    // The harness is built with tracing off, so the loop measured below writes no trace.
    test::Harness game { catalog, { .tracing = test::Tracing::Off } };
    Runtime& rt = game.rt;
    rt.start("INTRO");
    // Ten minutes is 600000 ms of virtual time.
    const Millis ten_minutes = 10 * 60 * 1000;
    const auto begin = std::chrono::steady_clock::now();
    game.advance_to(ten_minutes);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The tick count is worked out, not counted: 600000 / 11 = 54545 plus 600000 / 26 = 23076
    // gives 77621, and integer division drops any last partial period.
    const auto ticks = ten_minutes / 11 + ten_minutes / 26;
    std::printf("10 minutes of virtual time, 11 ms + 26 ms timers: %lld ticks in %.3f s (%.0f ticks/s); "
                "balance %s\n",
        static_cast<long long>(ticks), took, ticks / took, rt.find("INTRO")->find("Label1")->props.caption.c_str());
    return 0;
}
