// forest: walking mushrooms on a green field, at the animals' spots but at
// the usual creature size.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Forest's spots differ from those of Alien and swamp. The window has a title and the applause
// notifies. The line runs from right to left at 6960, just above Label1's top at 7200, and the
// captions are centered.
constexpr WorldProfile kForest {
    .world = world_entry("forest"),
    .applause_notify = Notify::On,
    .title = "Valdrin - Forest World",
    .back_color = kDarkGreen,
    .creature_pictures = on_every_spot(pictures::kForestCreature),
    .creature_size = 480,
    .spots = { {
        { 1560, 480 }, { 2640, 3480 }, { 6000, 1200 }, { 2040, 5640 },
        { 8640, 3480 }, { 10440, 2520 }, { 9960, 1320 }, { 1560, 2760 },
        { 8280, 480 }, { 5040, 5520 }, { 7320, 2760 }, { 10080, 5640 },
        { 3720, 2640 }, { 4200, 480 }, { 3720, 5640 }, { 240, 6240 },
    } },
    .task_text = "For Complete Mission destroy all creatures!",
    .task_points = 15.75f,
    .task_color = kBlue,
    .caption_alignment = Alignment::Center,
    .caption_color = kButtonText,
    .label1 = { 240, 7200, 3015, 1575 },
    .label2 = { 240, 4440, 11415, 1095 },
    .label3 = { 7800, 7440, 1575, 495 },
    .label4 = { 9480, 7440, 735, 495 },
    .label5 = { 7800, 8160, 1815, 495 },
    .label6 = { 9600, 8160, 735, 495 },
    .destruct_caption = "Autodestruction",
    .give_up_caption = "Vzdát se!",
    .command1 = { 4800, 3360, 2175, 495 },
    .command2 = { 4800, 2760, 2175, 495 },
    .command3 = { 4800, 7440, 2175, 495 },
    .command4 = { 4800, 8160, 2175, 495 },
    .line_from = { 12000, 6960 },
    .line_to = { 0, 6960 },
    .line_color = kBlack,
};


} // namespace

// Built once on the first call. As a constant, kForest outlives the definition, which
// world_definition requires because its handlers keep a reference to the profile.
const ScreenDefinition& forest()
{
    // The handlers come from world_definition itself, bound under the names every world shares.
    static const ScreenDefinition definition = world_definition(kForest);
    // The same object is returned on every call.
    return definition;
}

} // namespace valdrin::screens
