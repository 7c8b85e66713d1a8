// water: crab-fish on a deep blue field. Its message line sits higher than
// in the other worlds and its self-destruction button is taller.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr WorldProfile kWater {
    .screen = "water",
    .hub_button = "Command2",
    .applause_notify = true,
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

// The engine's handlers under water's names.
WorldScreen world(Runtime& rt) { return { rt, kWater }; }

void water_Command2_Click(Runtime& rt) { world(rt).start(); }
void water_Image1_Click(Runtime& rt) { world(rt).kill(1); }
void water_Image2_Click(Runtime& rt) { world(rt).kill(2); }
void water_Image3_Click(Runtime& rt) { world(rt).kill(3); }
void water_Image4_Click(Runtime& rt) { world(rt).kill(4); }
void water_Image5_Click(Runtime& rt) { world(rt).kill(5); }
void water_Image6_Click(Runtime& rt) { world(rt).kill(6); }
void water_Image7_Click(Runtime& rt) { world(rt).kill(7); }
void water_Image8_Click(Runtime& rt) { world(rt).kill(8); }
void water_Image9_Click(Runtime& rt) { world(rt).kill(9); }
void water_Image10_Click(Runtime& rt) { world(rt).kill(10); }
void water_Image11_Click(Runtime& rt) { world(rt).kill(11); }
void water_Image12_Click(Runtime& rt) { world(rt).kill(12); }
void water_Image13_Click(Runtime& rt) { world(rt).kill(13); }
void water_Image14_Click(Runtime& rt) { world(rt).kill(14); }
void water_Image15_Click(Runtime& rt) { world(rt).release_flyer(); }
void water_Image16_Click(Runtime& rt) { world(rt).catch_flyer(); }
void water_Timer1_Timer(Runtime& rt) { world(rt).creature_missed(); }
void water_Timer5_Timer(Runtime& rt) { world(rt).flight_step(); }
void water_Timer6_Timer(Runtime& rt) { world(rt).flyer_escaped(); }
void water_Command1_Click(Runtime& rt) { world(rt).arm_self_destruction(); }
void water_Timer2_Timer(Runtime& rt) { world(rt).countdown_two(); }
void water_Timer3_Timer(Runtime& rt) { world(rt).countdown_one(); }
void water_Timer4_Timer(Runtime& rt) { world(rt).self_destruct(); }
void water_Command3_Click(Runtime& rt) { world(rt).give_up(); }
void water_Command4_Click(Runtime& rt) { world(rt).complete(); }
void water_Form_Unload(Runtime& rt) { world(rt).close_players(); }

} // namespace

const ScreenDefinition& water()
{
    static const ScreenDefinition definition = world_definition(kWater, {
        { "Command2", Event::Click, &water_Command2_Click },
        { "Image1", Event::Click, &water_Image1_Click },
        { "Image2", Event::Click, &water_Image2_Click },
        { "Image3", Event::Click, &water_Image3_Click },
        { "Image4", Event::Click, &water_Image4_Click },
        { "Image5", Event::Click, &water_Image5_Click },
        { "Image6", Event::Click, &water_Image6_Click },
        { "Image7", Event::Click, &water_Image7_Click },
        { "Image8", Event::Click, &water_Image8_Click },
        { "Image9", Event::Click, &water_Image9_Click },
        { "Image10", Event::Click, &water_Image10_Click },
        { "Image11", Event::Click, &water_Image11_Click },
        { "Image12", Event::Click, &water_Image12_Click },
        { "Image13", Event::Click, &water_Image13_Click },
        { "Image14", Event::Click, &water_Image14_Click },
        { "Image15", Event::Click, &water_Image15_Click },
        { "Image16", Event::Click, &water_Image16_Click },
        { "Timer1", Event::Timer, &water_Timer1_Timer },
        { "Timer5", Event::Timer, &water_Timer5_Timer },
        { "Timer6", Event::Timer, &water_Timer6_Timer },
        { "Command1", Event::Click, &water_Command1_Click },
        { "Timer2", Event::Timer, &water_Timer2_Timer },
        { "Timer3", Event::Timer, &water_Timer3_Timer },
        { "Timer4", Event::Timer, &water_Timer4_Timer },
        { "Command3", Event::Click, &water_Command3_Click },
        { "Command4", Event::Click, &water_Command4_Click },
        { kForm, Event::Unload, &water_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
