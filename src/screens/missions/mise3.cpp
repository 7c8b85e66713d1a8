// Mission 3, the last: seven identical cars, three seconds, and only one car
// wins. Winning leads to the victory screen; a loss, once confirmed with OK,
// takes the three mission pictures off the hub and leads to game over.
#include "screens/assets.h"
#include "screens/missions/mission_steps.h"
#include "screens/screens.h"

#include <array>

namespace valdrin::screens {

namespace {

constexpr std::string_view kScreen = "mise3";

constexpr std::string_view kCar = "red_sports_car.gif";  // 98 x 54, every car alike
constexpr ChoiceRow car(std::string_view name, Twips left, Twips top) { return { name, { left, top, 1470, 810 }, kCar }; }

constexpr ChoiceRow kCarRows[] {
    car("Image3", 2160, 2640),
    car("Image4", 3960, 3840),
    car("Image5", 7080, 3960),
    car("Image6", 9360, 4320),
    car("Image7", 7920, 2400),
    car("Image8", 5160, 2880),
    car("Image9", 1320, 4080),
};
constexpr std::string_view kTimers[] { "Timer1" };

constexpr MissionLayout kLayout {
    .screen = kScreen,
    .title = "MISE 3",
    .icon = pictures::kWindowIcon,
    .instruction_left = 1920,
    .instruction_width = 8175,
    .instruction = "ONLY ONE CAR = WIN",
    .seconds = 3,
    .choices = kCarRows,
    .complete_top = 5040,
    .timers = kTimers,
    .players = { { { 1200, 7800, 3540, 330 }, { 1200, 8040, 3615, 330 }, { 1200, 8280, 3540, 375 } } },
};

constexpr std::array<std::string_view, 7> kCars { "Image3", "Image4", "Image5", "Image6", "Image7", "Image8",
    "Image9" };

// The layout's "ONLY ONE CAR = WIN" stays the instruction.
constexpr MissionStep kChoice { .timer = "Timer1", .pictures = kCars, .instruction = "" };

MissionScreen mission(Runtime& rt) { return { rt, kScreen }; }

void mise3_Image1_Click(Runtime& rt) { mission(rt).start(kChoice); }

void mise3_Image4_Click(Runtime& rt) { mission(rt).won(kChoice); }

// The six other cars (Image3, Image5 to Image9).
void mise3_Image3_Click(Runtime& rt) { mission(rt).wrong_choice(kChoice); }

void mise3_Timer1_Timer(Runtime& rt) { mission(rt).count_down(kChoice); }

void mise3_Command1_Click(Runtime& rt)
{
    rt.show("win");
    rt.unload(kScreen);
}

// Only now does the hub learn of the loss: the mission pictures go (hidden,
// not disabled), last first.
void mise3_Image2_Click(Runtime& rt)
{
    rt.unload(kScreen);
    rt.widget("vyber", "Image4").set_visible(false);
    rt.widget("vyber", "Image3").set_visible(false);
    rt.widget("vyber", "Image2").set_visible(false);
    rt.show("Failed");
}

// MMControl1 is never played here; it is closed all the same.
void mise3_Form_Unload(Runtime& rt) { mission(rt).close_players(); }

} // namespace

const ScreenDefinition& mise3()
{
    static const ScreenDefinition definition = mission_definition(kLayout, {
        { "Image1", Event::Click, &mise3_Image1_Click },
        { "Image2", Event::Click, &mise3_Image2_Click },
        { "Image3", Event::Click, &mise3_Image3_Click },
        { "Image4", Event::Click, &mise3_Image4_Click },
        { "Image5", Event::Click, &mise3_Image3_Click },
        { "Image6", Event::Click, &mise3_Image3_Click },
        { "Image7", Event::Click, &mise3_Image3_Click },
        { "Image8", Event::Click, &mise3_Image3_Click },
        { "Image9", Event::Click, &mise3_Image3_Click },
        { "Timer1", Event::Timer, &mise3_Timer1_Timer },
        { "Command1", Event::Click, &mise3_Command1_Click },
        { kForm, Event::Unload, &mise3_Form_Unload },
    });
    return definition;
}

} // namespace valdrin::screens
