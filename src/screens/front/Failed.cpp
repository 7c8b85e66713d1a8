// The game-over screen after a lost last mission. Its "continue" picture opens
// the five worlds on the hub again, like the victory screen; its button throws
// the hub away with all progress and goes back to the main menu.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/front/endings.h"
#include "screens/screens.h"

namespace valdrin::screens {

using namespace colors;

namespace {

void Failed_Image1_Click(Runtime& rt)
{
    rt.unload("Failed");
    reopen_the_worlds(rt);
}

void Failed_Command1_Click(Runtime& rt)
{
    rt.unload("Failed");
    rt.unload("vyber");
    rt.show("Menu");
}

} // namespace

const ScreenDefinition& Failed()
{
    // Default window colours: the labels keep the button face behind their text.
    static const ScreenDefinition definition {
        .name = "Failed",
        .window = { .title = "FAILED", .border = Border::Sizable, .width = 3165, .height = 3960,
            .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Label, "Label1",
                { .left = 0, .top = 0, .width = 3135, .height = 855, .caption = "FAILED",
                    .fore_color = kMagenta, .font = arial_bold(36.0f), .alignment = Alignment::Center } },
            { WidgetKind::Label, "Label2",
                { .left = 120, .top = 960, .width = 2895, .height = 1455,
                    .caption = "YOU FAILED THIS GAME! YOU MUST PLAY THIS GAME AGAIN / Password for complete all "
                               "world = ktw htwlasbq",
                    .fore_color = kLightGreen, .font = arial_bold(12.0f), .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image1",
                { .left = 600, .top = 2640, .width = 1665, .height = 675,
                    .picture = std::string(pictures::kButtonContinue), .stretch = true } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 480, .top = 3480, .width = 1935, .height = 375, .caption = "Play this game again",
                    .font = arial_bold(8.25f) } },
        },
        .handlers = {
            { "Image1", Event::Click, &Failed_Image1_Click },
            { "Command1", Event::Click, &Failed_Command1_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
