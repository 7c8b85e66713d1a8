// swamp: bog toads on a grey field, where the aliens' world has its spots;
// only its buttons sit a little further right.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Swamp uses Alien's spots, labels and line, with notify off and blue captions for the two
// counters. Its Command1 and Command2 sit at 4680 against Alien's 4560.
constexpr WorldProfile kSwamp {
    .world = world_entry("swamp"),
    .applause_notify = Notify::Off,
    .title = "",
    .back_color = kGrey,
    .creature_pictures = on_every_spot(pictures::kSwampCreature),
    .creature_size = 480,
    .spots = { {
        { 1440, 600 }, { 2520, 3360 }, { 5640, 1920 }, { 5280, 5640 },
        { 8760, 3360 }, { 10920, 480 }, { 10560, 5880 }, { 1080, 5640 },
        { 6360, 3960 }, { 3840, 840 }, { 8280, 960 }, { 7560, 5880 },
        { 600, 2880 }, { 10680, 2400 }, { 5640, 360 }, { 240, 6600 },
    } },
    .task_text = "For Complete this mission you must destroy all Creatures",
    .task_points = 15.75f,
    .task_color = kBlue,
    .caption_alignment = Alignment::Left,
    .caption_color = kBlue,
    .label1 = { 120, 7320, 3615, 1455 },
    .label2 = { 120, 4440, 11775, 1095 },
    .label3 = { 7920, 7440, 1575, 495 },
    .label4 = { 9600, 7440, 855, 495 },
    .label5 = { 7920, 8160, 1695, 495 },
    .label6 = { 9600, 8160, 975, 495 },
    .destruct_caption = "Autodestruction!",
    .give_up_caption = "Vzdát se",
    .command1 = { 4680, 3480, 2175, 495 },
    .command2 = { 4680, 2880, 2175, 495 },
    .command3 = { 4560, 7440, 2175, 495 },
    .command4 = { 4560, 8160, 2175, 495 },
    .line_from = { 0, 7080 },
    .line_to = { 12000, 7080 },
    .line_color = kGreen,
};


} // namespace

// Built once on the first call. As a constant, kSwamp outlives the definition, which
// world_definition requires because its handlers keep a reference to the profile.
const ScreenDefinition& swamp()
{
    // The handlers come from world_definition itself, bound under the names every world shares.
    static const ScreenDefinition definition = world_definition(kSwamp);
    // The same object is returned on every call.
    return definition;
}

} // namespace valdrin::screens
