// swamp: bog toads on a grey field, where the aliens' world has its spots;
// only its buttons sit a little further right.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

constexpr WorldProfile kSwamp {
    .screen = "swamp",
    .hub_button = "Command4",
    .applause_notify = false,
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

// The engine's handlers under swamp's names.
WorldScreen world(Runtime& rt) { return { rt, kSwamp }; }

void swamp_Command2_Click(Runtime& rt) { world(rt).start(); }
void swamp_Image1_Click(Runtime& rt) { world(rt).kill(1); }
void swamp_Image2_Click(Runtime& rt) { world(rt).kill(2); }
void swamp_Image3_Click(Runtime& rt) { world(rt).kill(3); }
void swamp_Image4_Click(Runtime& rt) { world(rt).kill(4); }
void swamp_Image5_Click(Runtime& rt) { world(rt).kill(5); }
void swamp_Image6_Click(Runtime& rt) { world(rt).kill(6); }
void swamp_Image7_Click(Runtime& rt) { world(rt).kill(7); }
void swamp_Image8_Click(Runtime& rt) { world(rt).kill(8); }
void swamp_Image9_Click(Runtime& rt) { world(rt).kill(9); }
void swamp_Image10_Click(Runtime& rt) { world(rt).kill(10); }
void swamp_Image11_Click(Runtime& rt) { world(rt).kill(11); }
void swamp_Image12_Click(Runtime& rt) { world(rt).kill(12); }
void swamp_Image13_Click(Runtime& rt) { world(rt).kill(13); }
void swamp_Image14_Click(Runtime& rt) { world(rt).kill(14); }
void swamp_Image15_Click(Runtime& rt) { world(rt).release_flyer(); }
void swamp_Image16_Click(Runtime& rt) { world(rt).catch_flyer(); }
void swamp_Timer1_Timer(Runtime& rt) { world(rt).creature_missed(); }
void swamp_Timer5_Timer(Runtime& rt) { world(rt).flight_step(); }
void swamp_Timer6_Timer(Runtime& rt) { world(rt).flyer_escaped(); }
void swamp_Command1_Click(Runtime& rt) { world(rt).arm_self_destruction(); }
void swamp_Timer2_Timer(Runtime& rt) { world(rt).countdown_two(); }
void swamp_Timer3_Timer(Runtime& rt) { world(rt).countdown_one(); }
void swamp_Timer4_Timer(Runtime& rt) { world(rt).self_destruct(); }
void swamp_Command3_Click(Runtime& rt) { world(rt).give_up(); }
void swamp_Command4_Click(Runtime& rt) { world(rt).complete(); }
void swamp_Form_Unload(Runtime& rt) { world(rt).close_players(); }

} // namespace

const ScreenDefinition& swamp()
{
    static const ScreenDefinition definition = world_definition(kSwamp, {
        { "Command2", Event::Click, &swamp_Command2_Click },
        { "Image1", Event::Click, &swamp_Image1_Click },
        { "Image2", Event::Click, &swamp_Image2_Click },
        { "Image3", Event::Click, &swamp_Image3_Click },
        { "Image4", Event::Click, &swamp_Image4_Click },
        { "Image5", Event::Click, &swamp_Image5_Click },
        { "Image6", Event::Click, &swamp_Image6_Click },
        { "Image7", Event::Click, &swamp_Image7_Click },
        { "Image8", Event::Click, &swamp_Image8_Click },
        { "Image9", Event::Click, &swamp_Image9_Click },
        { "Image10", Event::Click, &swamp_Image10_Click },
        { "Image11", Event::Click, &swamp_Image11_Click },
        { "Image12", Event::Click, &swamp_Image12_Click },
        { "Image13", Event::Click, &swamp_Image13_Click },
        { "Image14", Event::Click, &swamp_Image14_Click },
        { "Image15", Event::Click, &swamp_Image15_Click },
        { "Image16", Event::Click, &swamp_Image16_Click },
        { "Timer1", Event::Timer, &swamp_Timer1_Timer },
        { "Timer5", Event::Timer, &swamp_Timer5_Timer },
        { "Timer6", Event::Timer, &swamp_Timer6_Timer },
        { "Command1", Event::Click, &swamp_Command1_Click },
        { "Timer2", Event::Timer, &swamp_Timer2_Timer },
        { "Timer3", Event::Timer, &swamp_Timer3_Timer },
        { "Timer4", Event::Timer, &swamp_Timer4_Timer },
        { "Command3", Event::Click, &swamp_Command3_Click },
        { "Command4", Event::Click, &swamp_Command4_Click },
        { kForm, Event::Unload, &swamp_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
