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

// From left to right; the right one is second.
constexpr ChoiceRow kFigures[] {
    { "Image4", { 2400, 2640, 990, 1170 }, kGreenHat },
    { "Image6", { 4560, 2640, 870, 1140 }, kOrangeParka },
    { "Image3", { 6600, 2520, 900, 1380 }, kBobbleHat },
    { "Image5", { 8760, 2640, 1380, 1320 }, kRedJacket },
};
constexpr std::string_view kTimers[] { "Timer1" };

// Its title is Mission 1's.
constexpr MissionLayout kLayout {
    .screen = kScreen,
    .title = "MISE 1",
    .icon = pictures::kWindowIcon,
    .instruction_left = 360,
    .instruction_width = 10815,
    .instruction = "",
    .seconds = 3,
    .choices = kFigures,
    .complete_top = 4560,
    .timers = kTimers,
    .players = { { { 720, 7800, 3540, 375 }, { 600, 8160, 3780, 330 }, { 840, 8400, 3540, 330 } } },
};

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
    static const ScreenDefinition definition = mission_definition(kLayout, {
        { "Image1", Event::Click, &mise2_Image1_Click },
        { "Image2", Event::Click, &mise2_Image2_Click },
        { "Image3", Event::Click, &mise2_Image3_Click },
        { "Image4", Event::Click, &mise2_Image3_Click },
        { "Image5", Event::Click, &mise2_Image3_Click },
        { "Image6", Event::Click, &mise2_Image6_Click },
        { "Timer1", Event::Timer, &mise2_Timer1_Timer },
        { "Command1", Event::Click, &mise2_Command1_Click },
        { kForm, Event::Unload, &mise2_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
