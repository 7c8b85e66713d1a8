// Alien, the model world: one-eyed aliens on a purple field.
#include "screens/assets.h"
#include "screens/colors.h"
#include "screens/screens.h"
#include "screens/worlds/world_screen.h"

namespace valdrin::screens {

using namespace colors;

namespace {

// Alien's layout and texts, used by world(rt) for every handler and by the definition below. Its
// sixteen spots match swamp's. Spot 16 sits at 240, 6600, so a 480-twip creature's bottom edge
// reaches exactly the line at 7080. The rightmost spot, 10920 + 480 = 11400, still lies inside the
// 12000-twip window.
constexpr WorldProfile kAlien {
    .screen = "Alien",
    .hub_button = "Command1",
    .applause_notify = false,
    .title = "",
    .back_color = kPurple,
    .creature_pictures = on_every_spot(pictures::kAlienCreature),
    .creature_size = 480,
    .spots = { {
        { 1440, 600 }, { 2520, 3360 }, { 5640, 1920 }, { 5280, 5640 },
        { 8760, 3360 }, { 10920, 480 }, { 10560, 5880 }, { 1080, 5640 },
        { 6360, 3960 }, { 3840, 840 }, { 8280, 960 }, { 7560, 5880 },
        { 600, 2880 }, { 10680, 2400 }, { 5640, 360 }, { 240, 6600 },
    } },
    .task_text = "For Complete this mission you must destroy all Alien",
    .task_points = 15.75f,
    .task_color = kBlue,
    .caption_alignment = Alignment::Left,
    .caption_color = kButtonText,
    .label1 = { 120, 7320, 3615, 1455 },
    .label2 = { 120, 4440, 11775, 1095 },
    .label3 = { 7920, 7440, 1575, 495 },
    .label4 = { 9600, 7440, 855, 495 },
    .label5 = { 7920, 8160, 1695, 495 },
    .label6 = { 9600, 8160, 975, 495 },
    .destruct_caption = "Autodestruction!",
    .give_up_caption = "Vzdát se",
    .command1 = { 4560, 3480, 2175, 495 },
    .command2 = { 4560, 2880, 2175, 495 },
    .command3 = { 4440, 7440, 2295, 495 },
    .command4 = { 4440, 8160, 2295, 495 },
    .line_from = { 0, 7080 },
    .line_to = { 12000, 7080 },
    .line_color = kGreen,
};

// The engine's handlers under Alien's names.
WorldScreen world(Runtime& rt) { return { rt, kAlien }; }

// Each handler builds a fresh WorldScreen over kAlien and runs one job; nothing is kept between
// calls. Start shows creature 1 and starts its time limit.
void Alien_Command2_Click(Runtime& rt) { world(rt).start(); }
// Clicking creature n (1 to 14) hides it, shows n + 1 and restarts Timer1, so Image14 brings out
// creature 15.
void Alien_Image1_Click(Runtime& rt) { world(rt).kill(1); }
void Alien_Image2_Click(Runtime& rt) { world(rt).kill(2); }
void Alien_Image3_Click(Runtime& rt) { world(rt).kill(3); }
void Alien_Image4_Click(Runtime& rt) { world(rt).kill(4); }
void Alien_Image5_Click(Runtime& rt) { world(rt).kill(5); }
void Alien_Image6_Click(Runtime& rt) { world(rt).kill(6); }
void Alien_Image7_Click(Runtime& rt) { world(rt).kill(7); }
void Alien_Image8_Click(Runtime& rt) { world(rt).kill(8); }
void Alien_Image9_Click(Runtime& rt) { world(rt).kill(9); }
void Alien_Image10_Click(Runtime& rt) { world(rt).kill(10); }
void Alien_Image11_Click(Runtime& rt) { world(rt).kill(11); }
void Alien_Image12_Click(Runtime& rt) { world(rt).kill(12); }
void Alien_Image13_Click(Runtime& rt) { world(rt).kill(13); }
void Alien_Image14_Click(Runtime& rt) { world(rt).kill(14); }
// Creature 15 is not passed to kill, whose range check stops at 14; clicking it sends creature 16
// on its flight instead.
void Alien_Image15_Click(Runtime& rt) { world(rt).release_flyer(); }
// Catching the flyer wins the round.
void Alien_Image16_Click(Runtime& rt) { world(rt).catch_flyer(); }
// Timer1 fires only when the creature on view was not clicked in time, and the round is lost.
void Alien_Timer1_Timer(Runtime& rt) { world(rt).creature_missed(); }
// Timer5 moves the flyer 211 twips right per tick; Timer6 ends the flight as an escape after 3000
// ms.
void Alien_Timer5_Timer(Runtime& rt) { world(rt).flight_step(); }
void Alien_Timer6_Timer(Runtime& rt) { world(rt).flyer_escaped(); }
// Command1 is shown only after a defeat. It starts the Timer2, Timer3, Timer4 chain, one second
// each, which ends on the autodestruction screen.
void Alien_Command1_Click(Runtime& rt) { world(rt).arm_self_destruction(); }
void Alien_Timer2_Timer(Runtime& rt) { world(rt).countdown_two(); }
void Alien_Timer3_Timer(Runtime& rt) { world(rt).countdown_one(); }
void Alien_Timer4_Timer(Runtime& rt) { world(rt).self_destruct(); }
// Giving up unloads the world and shows the hub without paying anything.
void Alien_Command3_Click(Runtime& rt) { world(rt).give_up(); }
// COMPLETE pays the hub its bonus and disables and marks Alien's hub button.
void Alien_Command4_Click(Runtime& rt) { world(rt).complete(); }
// Closes all three media players as the screen unloads.
void Alien_Form_Unload(Runtime& rt) { world(rt).close_players(); }

} // namespace

// Built on the first call and kept for the rest of the run; every call returns the same object.
const ScreenDefinition& Alien()
{
    // Each entry binds a widget name and event to one handler above, in the order world_handlers
    // uses for the other worlds: Start first, form unload last.
    static const ScreenDefinition definition = world_definition(kAlien, {
        { "Command2", Event::Click, &Alien_Command2_Click },
        { "Image1", Event::Click, &Alien_Image1_Click },
        { "Image2", Event::Click, &Alien_Image2_Click },
        { "Image3", Event::Click, &Alien_Image3_Click },
        { "Image4", Event::Click, &Alien_Image4_Click },
        { "Image5", Event::Click, &Alien_Image5_Click },
        { "Image6", Event::Click, &Alien_Image6_Click },
        { "Image7", Event::Click, &Alien_Image7_Click },
        { "Image8", Event::Click, &Alien_Image8_Click },
        { "Image9", Event::Click, &Alien_Image9_Click },
        { "Image10", Event::Click, &Alien_Image10_Click },
        { "Image11", Event::Click, &Alien_Image11_Click },
        { "Image12", Event::Click, &Alien_Image12_Click },
        { "Image13", Event::Click, &Alien_Image13_Click },
        { "Image14", Event::Click, &Alien_Image14_Click },
        { "Image15", Event::Click, &Alien_Image15_Click },
        { "Image16", Event::Click, &Alien_Image16_Click },
        { "Timer1", Event::Timer, &Alien_Timer1_Timer },
        { "Timer5", Event::Timer, &Alien_Timer5_Timer },
        { "Timer6", Event::Timer, &Alien_Timer6_Timer },
        { "Command1", Event::Click, &Alien_Command1_Click },
        { "Timer2", Event::Timer, &Alien_Timer2_Timer },
        { "Timer3", Event::Timer, &Alien_Timer3_Timer },
        { "Timer4", Event::Timer, &Alien_Timer4_Timer },
        { "Command3", Event::Click, &Alien_Command3_Click },
        { "Command4", Event::Click, &Alien_Command4_Click },
        { kForm, Event::Unload, &Alien_Form_Unload },
    });
    // The reference stays valid because the definition is static.
    return definition;
}

} // namespace valdrin::screens
