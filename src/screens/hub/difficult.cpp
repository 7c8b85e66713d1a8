// The difficulty screen: the time limit per creature in every world, then
// back to the gun screen. The limit is written straight into each world's
// Timer1, replacing whatever it held, and lasts until that world is unloaded.
#include "runtime/runtime.h"
#include "screens/assets.h"
#include "screens/screens.h"
#include "screens/worlds/world_list.h"

#include <string>
#include <string_view>

namespace valdrin::screens {

namespace {

constexpr std::string_view kDifficultyPicture = "difficulty_picture.bmp";  // 121 x 61

constexpr int kEasyLimit = 2111;  // ms
constexpr int kHardLimit = 1111;  // ms

// The gun screen comes back first (a new one, with its sound), then the
// worlds get their limit, in this order.
void choose(Runtime& rt, int limit)
{
    rt.unload("difficult");
    rt.show("vybguner");
    for (const WorldEntry& world : kWorlds)
        rt.widget(world.screen, "Timer1").set_interval(limit);
}

// "EASY"
void difficult_Command1_Click(Runtime& rt) { choose(rt, kEasyLimit); }

// "HARD"
void difficult_Command2_Click(Runtime& rt) { choose(rt, kHardLimit); }

} // namespace

const ScreenDefinition& difficult()
{
    static const ScreenDefinition definition {
        .name = "difficult",
        .window = { .title = "VALDRIN - DIFFICULT", .border = Border::Sizable, .width = 3825, .height = 1140,
            .icon = pictures::kWindowIcon },
        .widgets = {
            { WidgetKind::Image, "Image1",
                { .left = 0, .top = 0, .width = 1815, .height = 1155,
                    .picture = std::string(kDifficultyPicture), .stretch = true } },
            { WidgetKind::CommandButton, "Command1",
                { .left = 1800, .top = 0, .width = 2055, .height = 615, .caption = "EASY",
                    .font = arial_bold(11.25f) } },
            { WidgetKind::CommandButton, "Command2",
                { .left = 1800, .top = 600, .width = 2055, .height = 615, .caption = "HARD",
                    .font = arial_bold(11.25f) } },
        },
        .handlers = {
            { "Command1", Event::Click, &difficult_Command1_Click },
            { "Command2", Event::Click, &difficult_Command2_Click },
        },
    };
    return definition;
}

} // namespace valdrin::screens
