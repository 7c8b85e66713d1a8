// water: crab-fish on a deep blue field. Its message line sits higher than
// in the other worlds and its self-destruction button is taller.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Water's message line, Label2, starts at 3600, and Command1 is 615 twips tall, ending at 3495
// just above it. Start sits above at 2160 to 2655. The task text is red at 12 points.
constexpr WorldProfile kWater {
    .world = world_entry("water"),
    .applause_notify = Notify::On,
    .title = "Form1",
    .back_color = kBlue,
    .creature_pictures = on_every_spot(pictures::kWaterCreature),
    .creature_size = 480,
    .spots = { {
        { 240, 3000 }, { 3600, 5160 }, { 6240, 960 }, { 8400, 5040 },
        { 3480, 1200 }, { 10680, 5280 }, { 5280, 5280 }, { 1080, 600 },
        { 1560, 5280 }, { 10080, 1800 }, { 3360, 3000 }, { 7440, 360 },
        { 7080, 5520 }, { 8040, 2520 }, { 1320, 2520 }, { 120, 6480 },
    } },
    .task_text = "For complete mission destroy all creatures!",
    .task_points = 12.0f,
    .task_color = kRed,
    .caption_alignment = Alignment::Center,
    .caption_color = kButtonText,
    .label1 = { 360, 7440, 3015, 1215 },
    .label2 = { 120, 3600, 11655, 1215 },
    .label3 = { 7680, 7440, 1575, 495 },
    .label4 = { 9360, 7440, 735, 495 },
    .label5 = { 7680, 8160, 1815, 495 },
    .label6 = { 9480, 8160, 735, 495 },
    .destruct_caption = "Autodestruction",
    .give_up_caption = "Vzdát se",
    .command1 = { 4800, 2880, 2055, 615 },
    .command2 = { 4800, 2160, 2055, 495 },
    .command3 = { 4680, 7440, 2175, 495 },
    .command4 = { 4680, 8160, 2175, 495 },
    .line_from = { 0, 7080 },
    .line_to = { 12000, 7080 },
    .line_color = kBlack,
};


} // namespace

// Built once on the first call. As a constant, kWater outlives the definition, which
// world_definition requires because its handlers keep a reference to the profile.
const ScreenDefinition& water()
{
    // The handlers come from world_definition itself, bound under the names every world shares.
    static const ScreenDefinition definition = world_definition(kWater);
    // The same object is returned on every call.
    return definition;
}

} // namespace valdrin::screens
