// The victory screen after the last mission. Its "continue" picture opens the
// five worlds on the hub again for another round; nothing else changes there.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/front/endings.h"
#include "screens/screens.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Only this screen uses the trophy picture, so its name is kept here rather than among the shared
// names in assets.h.
constexpr std::string_view kTrophy = "win_trophy.gif";  // 111 x 111

// Nothing is shown afterwards, so the player lands back on the hub ("vyber") beneath.
// reopen_the_worlds then writes to that hub's world buttons. Unloading "win" first means the
// victory screen is already gone before the buttons change.
void win_Image2_Click(Runtime& rt)
{
    rt.unload("win");
    reopen_the_worlds(rt);
}

} // namespace

// Built once on the first call as a function-local static. The same definition is returned each
// time, and the click handler is bound to Image2 by name.
const ScreenDefinition& win()
{
    static const ScreenDefinition definition {
        .name = "win",
        .window = { .title = "WIN", .border = Border::Sizable, .width = 3270, .height = 4680,
            .back_color = kWhite, .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Label, "Label1",
                { .left = 0, .top = 120, .width = 3255, .height = 855, .caption = "WIN",
                    .back_color = kWhite, .fore_color = kMagenta, .font = arial_bold(36.0f),
                    .alignment = Alignment::Center } },
            { WidgetKind::Label, "Label2",
                { .left = 0, .top = 1080, .width = 3255, .height = 855,
                    .caption = "YOU COMPLETED ALL MISSION AND WORLD IN THIS GAME",
                    .back_color = kWhite, .fore_color = kLightGreen, .font = arial_bold(12.0f),
                    .alignment = Alignment::Center } },
            { WidgetKind::Image, "Image1",
                { .left = 720, .top = 2040, .width = 1665, .height = 1665, .picture = std::string(kTrophy) } },
            { WidgetKind::Image, "Image2",
                { .left = 720, .top = 3840, .width = 1665, .height = 675,
                    .picture = std::string(pictures::kButtonContinue), .stretch = true } },
        },
        .handlers = {
            { "Image2", Event::Click, &win_Image2_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
