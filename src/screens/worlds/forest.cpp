// forest: walking mushrooms on a green field, at the animals' spots but at
// the usual creature size.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr WorldProfile kForest {
    .screen = "forest",
    .hub_button = "Command3",
    .applause_notify = true,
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

// The engine's handlers under forest's names.
WorldScreen world(Runtime& rt) { return { rt, kForest }; }

void forest_Command2_Click(Runtime& rt) { world(rt).start(); }
void forest_Image1_Click(Runtime& rt) { world(rt).kill(1); }
void forest_Image2_Click(Runtime& rt) { world(rt).kill(2); }
void forest_Image3_Click(Runtime& rt) { world(rt).kill(3); }
void forest_Image4_Click(Runtime& rt) { world(rt).kill(4); }
void forest_Image5_Click(Runtime& rt) { world(rt).kill(5); }
void forest_Image6_Click(Runtime& rt) { world(rt).kill(6); }
void forest_Image7_Click(Runtime& rt) { world(rt).kill(7); }
void forest_Image8_Click(Runtime& rt) { world(rt).kill(8); }
void forest_Image9_Click(Runtime& rt) { world(rt).kill(9); }
void forest_Image10_Click(Runtime& rt) { world(rt).kill(10); }
void forest_Image11_Click(Runtime& rt) { world(rt).kill(11); }
void forest_Image12_Click(Runtime& rt) { world(rt).kill(12); }
void forest_Image13_Click(Runtime& rt) { world(rt).kill(13); }
void forest_Image14_Click(Runtime& rt) { world(rt).kill(14); }
void forest_Image15_Click(Runtime& rt) { world(rt).release_flyer(); }
void forest_Image16_Click(Runtime& rt) { world(rt).catch_flyer(); }
void forest_Timer1_Timer(Runtime& rt) { world(rt).creature_missed(); }
void forest_Timer5_Timer(Runtime& rt) { world(rt).flight_step(); }
void forest_Timer6_Timer(Runtime& rt) { world(rt).flyer_escaped(); }
void forest_Command1_Click(Runtime& rt) { world(rt).arm_self_destruction(); }
void forest_Timer2_Timer(Runtime& rt) { world(rt).countdown_two(); }
void forest_Timer3_Timer(Runtime& rt) { world(rt).countdown_one(); }
void forest_Timer4_Timer(Runtime& rt) { world(rt).self_destruct(); }
void forest_Command3_Click(Runtime& rt) { world(rt).give_up(); }
void forest_Command4_Click(Runtime& rt) { world(rt).complete(); }
void forest_Form_Unload(Runtime& rt) { world(rt).close_players(); }

} // namespace

const ScreenDefinition& forest()
{
    static const ScreenDefinition definition = world_definition(kForest, {
        { "Command2", Event::Click, &forest_Command2_Click },
        { "Image1", Event::Click, &forest_Image1_Click },
        { "Image2", Event::Click, &forest_Image2_Click },
        { "Image3", Event::Click, &forest_Image3_Click },
        { "Image4", Event::Click, &forest_Image4_Click },
        { "Image5", Event::Click, &forest_Image5_Click },
        { "Image6", Event::Click, &forest_Image6_Click },
        { "Image7", Event::Click, &forest_Image7_Click },
        { "Image8", Event::Click, &forest_Image8_Click },
        { "Image9", Event::Click, &forest_Image9_Click },
        { "Image10", Event::Click, &forest_Image10_Click },
        { "Image11", Event::Click, &forest_Image11_Click },
        { "Image12", Event::Click, &forest_Image12_Click },
        { "Image13", Event::Click, &forest_Image13_Click },
        { "Image14", Event::Click, &forest_Image14_Click },
        { "Image15", Event::Click, &forest_Image15_Click },
        { "Image16", Event::Click, &forest_Image16_Click },
        { "Timer1", Event::Timer, &forest_Timer1_Timer },
        { "Timer5", Event::Timer, &forest_Timer5_Timer },
        { "Timer6", Event::Timer, &forest_Timer6_Timer },
        { "Command1", Event::Click, &forest_Command1_Click },
        { "Timer2", Event::Timer, &forest_Timer2_Timer },
        { "Timer3", Event::Timer, &forest_Timer3_Timer },
        { "Timer4", Event::Timer, &forest_Timer4_Timer },
        { "Command3", Event::Click, &forest_Command3_Click },
        { "Command4", Event::Click, &forest_Command4_Click },
        { kForm, Event::Unload, &forest_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
