// Mission 2: four boys, three seconds, "DESTROY ANY ONE OF THEM"; only the
// boy in the orange parka completes the mission. Winning unlocks Mission 3
// on the hub, silently.
#include "screens/assets.h"
#include "screens/missions/mission_steps.h"
#include "screens/screens.h"

#include <array>

namespace valdrin::screens {

namespace {

constexpr std::string_view kScreen = "mise2";

constexpr std::string_view kGreenHat = "boy_green_hat.jpg";      // 66 x 78
constexpr std::string_view kOrangeParka = "boy_orange_parka.jpg";  // 58 x 76, the right one
constexpr std::string_view kBobbleHat = "boy_bobble_hat.jpg";    // 60 x 92
constexpr std::string_view kRedJacket = "boy_red_jacket.jpg";    // 92 x 88

constexpr std::array<std::string_view, 4> kBoys { "Image3", "Image4", "Image5", "Image6" };

constexpr MissionStep kChoice { .timer = "Timer1", .pictures = kBoys, .instruction = "DESTROY ANY ONE OF THEM" };

MissionScreen mission(Runtime& rt) { return { rt, kScreen }; }

void mise2_Image1_Click(Runtime& rt) { mission(rt).start(kChoice); }

void mise2_Image6_Click(Runtime& rt) { mission(rt).won(kChoice); }

// The other three boys (Image3, Image4, Image5), whatever the instruction says.
void mise2_Image3_Click(Runtime& rt) { mission(rt).wrong_choice(kChoice); }

void mise2_Timer1_Timer(Runtime& rt) { mission(rt).count_down(kChoice); }

void mise2_Command1_Click(Runtime& rt) { mission(rt).unlock_on_hub("Image4"); }

void mise2_Image2_Click(Runtime& rt) { rt.unload(kScreen); }

// MMControl1 is never played here; it is closed all the same.
void mise2_Form_Unload(Runtime& rt) { mission(rt).close_players(); }

} // namespace

const ScreenDefinition& mise2()
{
    // Its title is Mission 1's.
    static const ScreenDefinition definition {
        .name = kScreen,
        .window = mission_window("MISE 1", pictures::kWindowIcon),
        .widgets = {
            instruction_label(360, 10815, ""),
            countdown_label(3),
            start_picture(),
            ok_picture(),
            choice_picture("Image4", { 2400, 2640, 990, 1170 }, kGreenHat),
            choice_picture("Image6", { 4560, 2640, 870, 1140 }, kOrangeParka),
            choice_picture("Image3", { 6600, 2520, 900, 1380 }, kBobbleHat),
            choice_picture("Image5", { 8760, 2640, 1380, 1320 }, kRedJacket),
            complete_button(4560),
            countdown_timer("Timer1"),
            field_line(),
            mission_player("MMControl1", { 720, 7800, 3540, 375 }),
            mission_player("MMControl2", { 600, 8160, 3780, 330 }),
            mission_player("MMControl3", { 840, 8400, 3540, 330 }),
        },
        .handlers = {
            { "Image1", Event::Click, &mise2_Image1_Click },
            { "Image2", Event::Click, &mise2_Image2_Click },
            { "Image3", Event::Click, &mise2_Image3_Click },
            { "Image4", Event::Click, &mise2_Image3_Click },
            { "Image5", Event::Click, &mise2_Image3_Click },
            { "Image6", Event::Click, &mise2_Image6_Click },
            { "Timer1", Event::Timer, &mise2_Timer1_Timer },
            { "Command1", Event::Click, &mise2_Command1_Click },
            { kForm, Event::Unload, &mise2_Form_Unload },
        },
    };
    return definition;
}

} // namespace valdrin::screens
