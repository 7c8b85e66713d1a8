// The startup screen: the studio logo and the game's title for two seconds,
// then the main menu.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Runs on Timer1's first tick, 2000 ms after the screen is created, because Timer1 starts enabled.
// The startup screen is unloaded before the menu is shown, so it does not stay open beneath the
// menu.
void start1_Timer1_Timer(Runtime& rt)
{
    rt.unload("start1");
    rt.show("Menu");
}

} // namespace

// Builds the screen's description on the first call and returns that same static object on every
// later call, so callers share one definition.
const ScreenDefinition& start1()
{
    // The four red lines form a frame just inside the 6195 by 4005 window: Line1 and Line2 sit 120
    // twips in from the left and top edges, and Line3 and Line4 sit near the right and bottom
    // edges.
    static const ScreenDefinition definition {
        .name = "start1",
        .window = { .title = "Valdrin", .border = Border::None, .width = 6195, .height = 4005,
            .back_color = kMenuText, .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Timer, "Timer1", { .interval = 2000 } },
            { WidgetKind::Line, "Line4", { .x1 = 0, .y1 = 3840, .x2 = 6240, .y2 = 3840, .line_color = kRed } },
            { WidgetKind::Line, "Line3", { .x1 = 6000, .y1 = 0, .x2 = 6000, .y2 = 3960, .line_color = kRed } },
            { WidgetKind::Line, "Line2", { .x1 = 0, .y1 = 120, .x2 = 6240, .y2 = 120, .line_color = kRed } },
            { WidgetKind::Line, "Line1", { .x1 = 120, .y1 = 0, .x2 = 120, .y2 = 3960, .line_color = kRed } },
            { WidgetKind::Image, "Image2",
                { .left = 2040, .top = 1920, .width = 1815, .height = 915, .picture = std::string(pictures::kStudioLogo) } },
            { WidgetKind::Label, "Label1",
                { .left = 480, .top = 2880, .width = 5295, .height = 495,
                    .caption = "The Next Generation of Tinmor",
                    .back_color = kMenuText, .fore_color = kGreen,
                    .font = { "Viner Hand ITC", 15.75f, true }, .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image1",
                { .left = 720, .top = 480, .width = 4650, .height = 1140,
                    .picture = std::string(pictures::kTitle), .stretch = true } },
        },
        .handlers = {
            { "Timer1", Event::Timer, &start1_Timer1_Timer },
        },
    };
    return definition;
}

} // namespace valdrin::screens
